#pragma once

// A live server with the real endpoint handlers: installed speakers, the
// output folder and the default style weights come from the test.

#include "app/server/support/server_test_support.h"

#include "server/api_endpoints.h"

#include <atomic>

namespace loquen::test {

class EndpointTestServer : public HttpServer, public LoquenProcessorImpl::HttpServerImplEndpoints {
 public:
  using Request = HttpServer::Request;
  using Response = HttpServer::Response;

  explicit EndpointTestServer(ApiPasswordStore& settings)
      : HttpServer("TestServer/1.0"), HttpServerImplEndpoints(settings) {}
  ~EndpointTestServer() { stop(); }

  std::vector<SpeakerInformation_V2> speakers;  // set before start
  juce::File outputFolder;
  std::vector<double> styleWeights;             // what a load gives
  std::atomic<int> loads{0};

 protected:
  Response handleRequest(Request&& request) override {
    return HttpServerImplEndpoints::handleRequest(*this, std::move(request));
  }
  std::vector<SpeakerInformation_V2> getInstalledSpeakers() override { return speakers; }
  juce::File getApiOutputFolder() override { return outputFolder; }
  std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2&, const VoiceInformation_V2&) override {
    ++loads;
    return styleWeights;
  }
};

}  // namespace loquen::test
