// Reading a catalogue of 1,000 speakers (two voices with a vocoder each):
// the catalogue file read into the speaker records, as the processor does
// at start-up and after each refresh, against parsing the same file's JSON
// alone (the least any reader must do) in the same run; and the whole
// refresh from the loopback stand-in (request, signature check, file
// replacement, reading) against the request alone.

#include <benchmark/benchmark.h>

#include "app/voices/web_service_standin.h"
#include "voices/voice_catalogue_cache.h"
#include "voices/voice_catalogue_reader.h"

namespace loquen::test {
namespace {

constexpr int kSpeakers = 1000;

juce::var makeCatalogue() {
  juce::Array<juce::var> speakers;
  for (int i = 0; i < kSpeakers; ++i) {
    const juce::String name = "speaker" + juce::String(i);
    juce::String voices;
    for (int v = 1; v <= 2; ++v) {
      if (v > 1) voices << ",";
      voices << R"({"name": ")" << name << R"(.voice", "version": ")" << v << R"(.0.0", "hash": "0123456789abcdef0123456789abcdef",
                   "emotions": "normal;happy;sad", "emotion_colors": "#ff0000;#00ff00;#0000ff",
                   "voicelibraries": [{"name": "voice.dll", "version": "1.0", "hash": "00112233445566778899aabbccddeeff"}],
                   "vocoderfiles": [{"name": "vocoder.bin", "version": ")" << v << R"(.0.0", "hash": "ffeeddccbbaa99887766554433221100",
                                     "vocoderlibraries": [{"name": "vocoder.dll", "version": "1.0", "hash": "0f1e2d3c4b5a69788796a5b4c3d2e1f0"}]}]})";
    }
    speakers.add(juce::JSON::parse(R"({"voices": {"name": "Product", "speaker": {"name": ")" + name +
                                   R"(", "speakerinformations": [{"language": {"name": "ja_JP"}, "name": "N", "description": "D"}]},
                                   "type": {"id": 2}, "language": {"name": "ja_JP"}, "image": "https://example.com/)" + name +
                                   R"(.png", "voicefiles": [)" + voices + "]}}"));
  }
  return speakers;
}

juce::File catalogueFile() {
  static const juce::File file = [] {
    const juce::File f = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("loquen-catalogue-bench.json");
    f.replaceWithText(juce::JSON::toString(makeCatalogue(), true));
    return f;
  }();
  return file;
}

const VoiceFileRecord folders{{}, juce::File("/tmp/voices"), {}, juce::File("/tmp/voices/vocoder")};

void ReadCatalogueFile(benchmark::State& state) {
  const juce::File file = catalogueFile();
  for (auto _ : state) {
    auto speakers = VoiceCatalogue::readCatalogueFile(file, folders);
    if (speakers.size() != static_cast<size_t>(kSpeakers)) state.SkipWithError("catalogue not read");
    benchmark::DoNotOptimize(speakers);
  }
}
BENCHMARK(ReadCatalogueFile)->Unit(benchmark::kMillisecond);

void ParseCatalogueJsonReference(benchmark::State& state) {
  const juce::File file = catalogueFile();
  for (auto _ : state) {
    juce::var parsed;
    if (juce::JSON::parse(file.loadFileAsString(), parsed).failed()) state.SkipWithError("no JSON");
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(ParseCatalogueJsonReference)->Unit(benchmark::kMillisecond);

WebServiceStandin& server() {
  static WebServiceStandin instance;
  static const bool served = [] {
    instance.set("catalogue", makeCatalogue());
    return true;
  }();
  (void)served;
  return instance;
}

void RefreshAndReadCatalogue(benchmark::State& state) {
  OstrelApiClient client;
  server().configure(client);
  const juce::File cache = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("loquen-cache-bench.json");
  for (auto _ : state) {
    if (!VoiceCatalogueCache::refresh(client, cache)) state.SkipWithError("refresh failed");
    auto speakers = VoiceCatalogue::readCatalogueFile(cache, folders);
    benchmark::DoNotOptimize(speakers);
  }
  cache.deleteFile();
}
BENCHMARK(RefreshAndReadCatalogue)->Unit(benchmark::kMillisecond);

void RequestCatalogueReference(benchmark::State& state) {
  OstrelApiClient client;
  server().configure(client);
  for (auto _ : state) {
    juce::String body;
    if (client.requestVoiceCatalogue(body) != OstrelApiClient::success) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(RequestCatalogueReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test
