// The documents under "/docs/" on a live server: curl reads them without
// credentials (HEAD with the decompressed length), other paths and methods
// get the plain answers, and headless chromium renders the reference page
// with every operation of the description.

#include "app/server/support/server_test_support.h"
#include "app/support/app_test_support.h"

#include "server/api_documents.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <unistd.h>

namespace loquen::test {
namespace {

// Runs a live server whose plain hook hands requests to answerDocumentRequest, and reads it
// through real clients. No API password is set and curl sends no credentials, so a document that
// began to ask for them would fail these tests. The curl tests compare exact bytes, types and
// lengths with the sources or the embedded documents, while the chromium test checks what the
// page's script makes of them.
class Docs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
    // Installed before start, so the hook is in place when the first request arrives.
    server.plain = [](HttpServer& s, HttpServer::Request&& request) { return answerDocumentRequest(s, request); };
    port = freeLoopbackPort();
    // Both loopback addresses are passed here, but url() asks over IPv4 only.
    server.start("::1", port, "127.0.0.1");
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port) + target; }

  // The address stands in single quotes, so the shell leaves ? and % alone; a target must not
  // contain a single quote itself. The options are not quoted and may hold several words.
  ClientResult curl(const std::string& options, const std::string& target) const {
    return runCommand("curl -s --max-time 10 " + options + " '" + url(target) + "'");
  }

  MemoryApiSettings settings;
  TestApiServer server{settings};
  unsigned short port = 0;
};

TEST_F(Docs, DocumentsAreServedWithoutCredentialsAndOtherPathsAndMethodsGetThePlainAnswers) {
  const auto yaml = juce::File(juce::String(PLLOQUEN2_SOURCE_DIR_FOR_TESTS))
                        .getChildFile("resources/api/loqua_api.yaml")
                        .loadFileAsString()
                        .toStdString();
  // A query is ignored and %5F is decoded to an underscore, so all three spellings name the same
  // document.
  for (const char* target : {"/docs/loqua_api.yaml", "/docs/loqua_api.yaml?x=1", "/docs/loqua%5Fapi.yaml"}) {
    // curl writes the status and type on a line after the body, so one comparison covers all
    // three.
    const auto answer = curl("-w '\\n%{http_code} %{content_type}'", target);
    EXPECT_EQ(answer.output, yaml + "\n200 application/yaml") << target;
  }
  const auto page = decompressApiDocument(*findApiDocument("loqua_api.html"));
  const auto head = curl("-I", "/docs/loqua_api.html");
  EXPECT_NE(head.output.find("HTTP/1.1 200 OK"), std::string::npos) << head.output;
  // The line end is part of the search, so a longer number that merely starts with these digits
  // does not match.
  EXPECT_NE(head.output.find("Content-Length: " + std::to_string(page.size()) + "\r\n"), std::string::npos) << head.output;
  EXPECT_NE(head.output.find("Content-Type: text/html;charset=UTF-8"), std::string::npos) << head.output;
  EXPECT_NE(head.output.find("Server: TestServer/1.0"), std::string::npos) << head.output;
  // The script's body is thrown away; size_download still counts the bytes received, which must
  // equal the size before compression.
  const auto script = curl("-o /dev/null -w '%{http_code} %{content_type} %{size_download}'", "/docs/redoc.standalone.js");
  EXPECT_EQ(script.output, "200 text/javascript " +
                               std::to_string(findApiDocument("redoc.standalone.js")->originalSize));

  struct Case {
    std::string options, target, expected;
  };
  // A broken escape such as %zz gives 404 like any unknown path. The method is judged before the
  // path: DELETE on a path that does not exist gives 405, not 404.
  const std::vector<Case> table = {
      {"", "/docs/other.txt", "404 Not Found"},
      {"", "/docs/", "404 Not Found"},
      {"", "/docs/x/loqua_api.yaml", "404 Not Found"},
      {"", "/doc/loqua_api.yaml", "404 Not Found"},
      {"", "/docs/loqua_api.yaml%zz", "404 Not Found"},
      {"-X POST", "/docs/loqua_api.yaml", "405 Method Not Allowed"},
      {"-X DELETE", "/elsewhere", "405 Method Not Allowed"},
  };
  for (const auto& c : table) {
    const auto answer = curl(c.options + " -w ' %{http_code} %{content_type}'", c.target);
    // From "404 Not Found", the text after the fourth character is the body and the first three
    // characters are the status, so curl has to print "Not Found 404 text/plain".
    const auto body = c.expected.substr(4);
    EXPECT_EQ(answer.output, body + " " + c.expected.substr(0, 3) + " text/plain") << c.options << " " << c.target;
  }
}

TEST_F(Docs, HeadlessChromiumRendersEveryOperationOfTheDescription) {
  ASSERT_TRUE(haveProgram("chromium")) << "chromium is missing: run scripts/setup.sh";
  const auto profile = testHome().getChildFile("chromium-profile");
  const auto snapshots = juce::File(juce::String(PLLOQUEN2_BINARY_DIR_FOR_TESTS)).getChildFile("gui-snapshots");
  snapshots.createDirectory();
  // The virtual time budget lets the page's scripts and timers run on before the result is taken;
  // without it the dump could come before the reference is rendered. Chromium refuses to start as
  // root with its sandbox on, hence the switch for user id 0.
  const std::string flags = std::string("--headless --disable-gpu --no-first-run --disable-background-networking "
                                        "--disable-component-update --disable-sync --virtual-time-budget=15000 ") +
                            (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
                            profile.getFullPathName().toStdString() + "' ";
  // Error output is dropped, so that only the rendered document is searched.
  const auto dom = runCommand("timeout 90 chromium " + flags + "--dump-dom '" + url("/docs/loqua_api.html") + "' 2>/dev/null");
  // Redoc links each operation under "operation/" and its operationId, so finding that text shows
  // that the operation was rendered.
  for (const char* operation :
       {"getDefaultAudioDevice", "listLanguages", "listSpeechSynthesisRequests", "requestSpeechSynthesis",
        "getSpeechSynthesisRequest", "deleteSpeechSynthesisRequest", "getSynthesizedWav", "listTextAnalysisRequests",
        "requestTextAnalysis", "getTextAnalysisRequest", "deleteTextAnalysisRequest", "listVoices",
        "getVoiceInformation"})
    EXPECT_NE(dom.output.find(std::string("operation/") + operation), std::string::npos) << operation;
  EXPECT_NE(dom.output.find("Kavenor Loqua API"), std::string::npos) << dom.output.substr(0, 2000);

  // A picture of the page for a person to look at.
  const auto picture = snapshots.getChildFile("api_reference_page.png");
  runCommand("timeout 90 chromium " + flags + "--window-size=1280,1600 --screenshot='" +
             picture.getFullPathName().toStdString() + "' '" + url("/docs/loqua_api.html") + "' 2>/dev/null");
  EXPECT_TRUE(picture.existsAsFile());
}

}  // namespace
}  // namespace loquen::test
