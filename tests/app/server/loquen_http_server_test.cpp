// The program's server object: without an owner every request gets 503;
// with one, the API asks for credentials and "/docs/" does not.

#include "app/server/support/endpoint_test_server.h"

#include "server/loquen_http_server.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

// The endpoint layer alone, as the owner of the program's server.
class Owner : public LoquenProcessorImpl::HttpServerImplEndpoints {
 public:
  using HttpServerImplEndpoints::HttpServerImplEndpoints;

 protected:
  // These overrides supply no speakers, no folder and no weights. The two languages expected below
  // therefore do not come from installed speakers.
  std::vector<SpeakerInformation_V2> getInstalledSpeakers() override { return {}; }
  juce::File getApiOutputFolder() override { return {}; }
  std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2&, const VoiceInformation_V2&) override {
    return {};
  }
};

TEST(LoquenHttpServer, AnswersServiceUnavailableWithoutOwnerAndServesTheApiAndDocumentsWithOne) {
  ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
  MemoryApiSettings settings;
  ASSERT_TRUE(settings.setApiPassword("secret"));
  Owner owner(settings);
  // Declared after the owner and so destroyed before it, which keeps the pointer set later valid
  // for the server's whole life.
  LoquenProcessorImpl::LoquenHttpServer server(nullptr);
  const auto port = freeLoopbackPort();
  server.start("::1", port, "127.0.0.1");
  ASSERT_EQ(server.status(), HttpServer::running);
  // Returns headers and body as one text, so the checks look at its start for the status line and
  // at its end for the body. The exit code is not looked at; a failed curl shows as a text that
  // does not match.
  const auto curl = [port](const std::string& options, const std::string& target) {
    return runCommand("curl -s --max-time 10 -D - " + options + " 'http://127.0.0.1:" + std::to_string(port) +
                      target + "'")
        .output;
  };

  // One API target and one document, both without credentials: the missing owner is answered
  // before either path's own rules apply.
  for (const char* target : {"/api/loqua/v1/languages", "/docs/loqua_api.yaml"}) {
    const auto answer = curl("", target);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 503 Service Unavailable\r\n")) << answer;
    EXPECT_NE(answer.find("Server: Kavenor_Loqua/1.3.10.0\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\nService Unavailable")) << answer;
  }

  // Set while the server runs; the next requests already reach the owner without a restart.
  server.setOwner(&owner);
  EXPECT_TRUE(curl("", "/api/loqua/v1/languages").starts_with("HTTP/1.1 401 ")) << "the API asks for credentials";
  EXPECT_TRUE(curl("-u user@example.org:secret", "/api/loqua/v1/languages")
                  .ends_with(R"({"items":[{"language":"ja_JP"},{"language":"en_US"}]})"));
  EXPECT_TRUE(curl("", "/docs/loqua_api.yaml").starts_with("HTTP/1.1 200 OK\r\n")) << "documents need none";
  EXPECT_TRUE(curl("", "/other").starts_with("HTTP/1.1 404 ")) << "other paths";
  server.stop();
}

}  // namespace
}  // namespace loquen::test
