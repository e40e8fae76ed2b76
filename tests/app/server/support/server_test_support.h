#pragma once

// A live REST server for tests: the HTTP server and the API router over an
// in-memory password store, on a free loopback port, with endpoint handlers
// that answer which handler ran. Clients run as child processes.

#include "settings/api_password.h"
#include "server/http_server.h"
#include "server/http_server_impl_base.h"

#include <functional>
#include <string>

namespace loquen::test {

// The settings behind the password record, kept in memory.
class MemoryApiSettings : public ApiPasswordStore {
 public:
  std::string mail = "user@example.org";
  std::string record;
  bool storeSucceeds = true;

 protected:
  juce::String readApiUserName() override { return juce::String(mail); }
  juce::String readApiPasswordRecord() override { return juce::String(record); }
  bool storeApiPasswordRecord(const juce::String& newRecord) override {
    if (!storeSucceeds) return false;
    record = newRecord.toStdString();
    return true;
  }
};

// Targets below apiPrefix go to the router, whose handlers answer
// 200 text/plain "<handler name>[ <id>]". Other targets go to `plain`,
// which answers notFound unless a test replaces it.
class TestApiServer : public HttpServer, public LoquenProcessorImpl::HttpServerImplBase {
 public:
  using Request = HttpServer::Request;
  using Response = HttpServer::Response;

  explicit TestApiServer(ApiPasswordStore& settings);
  ~TestApiServer();

  std::function<Response(HttpServer&, Request&&)> plain;

 protected:
  Response handleRequest(Request&& request) override;
  std::chrono::milliseconds holdBeforeHandling(const Request& request) override {
    return holdApiRequest(*this, request);
  }

  Response getDefaultAudioDevice(HttpServer&, const Request& r) override { return named(r, "getDefaultAudioDevice"); }
  Response listLanguages(HttpServer&, const Request& r) override { return named(r, "listLanguages"); }
  Response listSpeechSynthesisRequests(HttpServer&, const Request& r) override {
    return named(r, "listSpeechSynthesisRequests");
  }
  Response requestSpeechSynthesis(HttpServer&, const Request& r) override { return named(r, "requestSpeechSynthesis"); }
  Response getSynthesizedWav(HttpServer&, const Request& r, const RequestId& id,
                             std::shared_ptr<UtteranceRequest>) override {
    return named(r, "getSynthesizedWav", &id);
  }
  Response getSpeechSynthesisRequest(HttpServer&, const Request& r, const RequestId& id,
                                     std::shared_ptr<UtteranceRequest>) override {
    return named(r, "getSpeechSynthesisRequest", &id);
  }
  Response deleteSpeechSynthesisRequest(HttpServer&, const Request& r, const RequestId& id,
                                        std::shared_ptr<UtteranceRequest>) override {
    return named(r, "deleteSpeechSynthesisRequest", &id);
  }
  Response listTextAnalysisRequests(HttpServer&, const Request& r) override {
    return named(r, "listTextAnalysisRequests");
  }
  Response requestTextAnalysis(HttpServer&, const Request& r) override { return named(r, "requestTextAnalysis"); }
  Response getTextAnalysisRequest(HttpServer&, const Request& r, const RequestId& id,
                                  std::shared_ptr<TextAnalysisRequest>) override {
    return named(r, "getTextAnalysisRequest", &id);
  }
  Response deleteTextAnalysisRequest(HttpServer&, const Request& r, const RequestId& id,
                                     std::shared_ptr<TextAnalysisRequest>) override {
    return named(r, "deleteTextAnalysisRequest", &id);
  }
  Response listVoices(HttpServer&, const Request& r) override { return named(r, "listVoices"); }
  Response getVoiceInformation(HttpServer&, const Request& r) override { return named(r, "getVoiceInformation"); }

 private:
  Response named(const Request& request, const char* handler, const RequestId* id = nullptr);
};

// A TCP port free on both 127.0.0.1 and ::1 at the time of the call.
unsigned short freeLoopbackPort();

struct ClientResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs a shell command line and collects its output.
ClientResult runCommand(const std::string& commandLine);

// Runs python3 on one of the scripts in tests/app/server/clients/.
ClientResult runClient(const std::string& script, const std::string& arguments);

// True when the program is on PATH; tests print a clear message otherwise.
bool haveProgram(const std::string& name);

}  // namespace loquen::test
