#pragma once

// A live server with the real endpoint handlers: installed speakers, the
// output folder and the default style weights come from the test.

#include "app/server/support/server_test_support.h"

#include "server/api_endpoints.h"

#include <atomic>
#include <mutex>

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
  std::atomic<int> loads{0};

  // What a load gives; the server thread reads it.
  void setStyleWeights(std::vector<double> weights) {
    const std::lock_guard lock(weightsMutex);
    styleWeights = std::move(weights);
  }

 protected:
  Response handleRequest(Request&& request) override {
    return HttpServerImplEndpoints::handleRequest(*this, std::move(request));
  }
  std::vector<SpeakerInformation_V2> getInstalledSpeakers() override { return speakers; }
  juce::File getApiOutputFolder() override { return outputFolder; }
  std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2&, const VoiceInformation_V2&) override {
    ++loads;
    const std::lock_guard lock(weightsMutex);
    return styleWeights;
  }

 private:
  std::mutex weightsMutex;
  std::vector<double> styleWeights;
};

}  // namespace loquen::test
