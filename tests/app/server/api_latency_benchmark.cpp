// Latency under load: wrk -t2 -c32 -d10s --latency on GET /languages with
// Basic credentials against the standalone processor's server (settings
// from its config store, the check remembered after a first request made
// before wrk starts), and
// the same wrk run against the bare HTTP server answering the same body with
// no authentication and no routing, as the reference of this machine at
// this moment. Counters: p99_ms (goal ≤ 5 ms), reference_p99_ms and ratio.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>
#include <regex>

#include "app/support/app_test_support.h"
#include "app/server/support/server_test_support.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "support/test_support.h"

namespace loquen {
namespace {

constexpr const char* kLanguages = R"({"items":[{"language":"ja_JP"},{"language":"en_US"}]})";

// The same answer with nothing in front of it.
class BareServer : public HttpServer {
 public:
  BareServer() : HttpServer("Bare/1.0") {}
  ~BareServer() { stop(); }

 protected:
  Response handleRequest(Request&& request) override {
    StringResponse answer{boost::beast::http::status::ok, request.version()};
    answer.keep_alive(request.keep_alive());
    answer.set(boost::beast::http::field::content_type, "application/json");
    answer.body() = kLanguages;
    answer.prepare_payload();
    return answer;
  }
};

bool setUpEnvironment() {
  static const bool ready = [] {
    test::setUpBenchmarkHome("api-latency");
    return true;
  }();
  return ready && test::haveProgram("wrk");
}

// wrk's 99th percentile in milliseconds; negative when the run had errors.
double wrkP99(unsigned short port, std::string& output) {
  // "user@example.org:bench-pass" in Base64.
  output = test::runCommand("timeout 60 wrk -t2 -c32 -d10s --latency -H 'Authorization: Basic "
                            "dXNlckBleGFtcGxlLm9yZzpiZW5jaC1wYXNz' 'http://127.0.0.1:" +
                            std::to_string(port) + "/api/loqua/v1/languages'")
               .output;
  if (output.find("Socket errors") != std::string::npos || output.find("Non-2xx") != std::string::npos) return -1;
  std::smatch match;
  if (!std::regex_search(output, match, std::regex(R"(99%\s+([0-9.]+)(us|ms|s)\b)"))) return -1;
  const double value = std::atof(match[1].str().c_str());
  return match[2] == "us" ? value / 1000.0 : match[2] == "s" ? value * 1000.0 : value;
}

void BM_LanguagesP99UnderWrk(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("wrk is missing: run scripts/setup.sh");
    return;
  }
  LoquenConfig config;
  const unsigned short port = test::freeLoopbackPort();
  config.setMail("user@example.org");
  config.setApiPassword("bench-pass");
  config.setApiEnabled(true);
  config.setApiListenPort(port);
  LoquenStandaloneProcessor processor(&config, nullptr, nullptr);
  if (!processor.startServer()) {
    state.SkipWithError("the server did not start");
    return;
  }
  BareServer bare;
  const unsigned short barePort = test::freeLoopbackPort();
  bare.start("", barePort, "127.0.0.1");
  // The first check of the password pays its hash (tens of milliseconds on
  // the only server thread); the goal is for the remembered credentials.
  const auto first = test::runCommand("curl -s -o /dev/null -w '%{http_code}' -u user@example.org:bench-pass "
                                      "'http://127.0.0.1:" + std::to_string(port) + "/api/loqua/v1/languages'");
  if (first.output != "200") {
    state.SkipWithError(("the first request answered " + first.output).c_str());
    return;
  }

  for (auto _ : state) {
    std::string output;
    const double p99 = wrkP99(port, output);
    std::string referenceOutput;
    const double reference = wrkP99(barePort, referenceOutput);
    if (p99 < 0 || reference < 0) {
      state.SkipWithError(("wrk failed: " + (p99 < 0 ? output : referenceOutput).substr(0, 400)).c_str());
      break;
    }
    std::cerr << "-- wrk against the API server:\n" << output << "-- wrk against the bare server:\n" << referenceOutput;
    state.SetIterationTime(p99 / 1000.0);
    state.counters["p99_ms"] = p99;
    state.counters["reference_p99_ms"] = reference;
    state.counters["ratio"] = p99 / reference;
  }
  processor.stopServer();
}
BENCHMARK(BM_LanguagesP99UnderWrk)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen
