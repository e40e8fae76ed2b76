// A 100 MiB file from the loopback stand-in: the application's HTTP client
// streaming it into a file against the curl tool fetching the same file in
// the same run. The client should reach at least 0.8 of curl's throughput.

#include <benchmark/benchmark.h>

#include "app/voices/web_service_standin.h"
#include "app/platform/http_client.h"

#include <cstdlib>

namespace loquen::test {
namespace {

constexpr std::int64_t kFileBytes = std::int64_t{100} << 20;

WebServiceStandin& server() {
  static WebServiceStandin instance;
  static const bool served = [] {
    juce::MemoryBlock data(static_cast<size_t>(kFileBytes));
    juce::Random::getSystemRandom().fillBitsRandomly(data.getData(), data.getSize());
    return instance.filesFolder.getChildFile("big.dat").replaceWithData(data.getData(), data.getSize());
  }();
  (void)served;
  return instance;
}

juce::File target() { return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("loquen-bench.dat"); }

void HttpClientDownload(benchmark::State& state) {
  HttpRequest request;
  request.url = server().origin() + "/files/big.dat";
  for (auto _ : state) {
    HttpProgress progress;
    const auto reply = HttpClient::download(request, target(), progress);
    if (reply.outcome != HttpOutcome::ok || progress.downloaded.load() != kFileBytes) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  target().deleteFile();
}
BENCHMARK(HttpClientDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void CurlToolDownload(benchmark::State& state) {
  const auto command = "curl -s -o '" + target().getFullPathName() + "' " + server().origin() + "/files/big.dat";
  for (auto _ : state)
    if (std::system(command.toRawUTF8()) != 0) state.SkipWithError("curl failed (scripts/setup.sh installs it)");
  state.SetBytesProcessed(state.iterations() * kFileBytes);
  target().deleteFile();
}
BENCHMARK(CurlToolDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace loquen::test
