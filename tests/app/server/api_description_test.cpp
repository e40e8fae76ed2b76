// The served API description and reference page: the embedded documents
// decompress to their sources, the description passes both OpenAPI
// validators, names exactly the operations the router serves (each reaching
// the handler of its operationId), and documents only statuses the server
// can answer.

#include "app/server/support/server_test_support.h"
#include "app/support/app_test_support.h"

#include "server/api_documents.h"
#include "server/api_requests.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <sstream>

namespace loquen::test {
namespace {

// The path is fixed at compile time, so these tests need that source tree, with its .deps folder
// filled, still in place when they run.
const juce::File sourceDir{juce::String(PLLOQUEN2_SOURCE_DIR_FOR_TESTS)};

juce::File npmTools() { return sourceDir.getChildFile(".deps/npm-tools/node_modules"); }

// The served description written out, so the tools read what the server serves.
juce::File servedYaml() {
  const auto file = testHome().getChildFile("served/loqua_api.yaml");
  file.getParentDirectory().createDirectory();
  // A name that is not embedded gives null, as the end of the first test shows, so this one has to
  // stay among the embedded names.
  const auto text = decompressApiDocument(*findApiDocument("loqua_api.yaml"));
  file.replaceWithData(text.data(), text.size());
  return file;
}

TEST(ApiDocuments, DecompressToTheirSourcesWithTheirContentTypes) {
  const std::vector<std::tuple<std::string, std::string, juce::File>> table = {
      {"loqua_api.yaml", "application/yaml", sourceDir.getChildFile("resources/api/loqua_api.yaml")},
      {"loqua_api.html", "text/html;charset=UTF-8", sourceDir.getChildFile("resources/api/loqua_api.html")},
      {"redoc.standalone.js", "text/javascript", sourceDir.getChildFile(".deps/redoc/redoc.standalone.js")},
  };
  for (const auto& [name, type, source] : table) {
    const auto* document = findApiDocument(name);
    ASSERT_NE(document, nullptr) << name;
    EXPECT_EQ(document->contentType, type);
    // Strictly smaller: a document that gained nothing from compression fails here too.
    EXPECT_LT(document->size, document->originalSize) << name << " is stored compressed";
    juce::MemoryBlock expected;
    ASSERT_TRUE(source.loadFileAsData(expected)) << source.getFullPathName();
    // The expected string is built with an explicit length, so the comparison covers every byte of
    // the source, even past a NUL.
    EXPECT_EQ(decompressApiDocument(*document),
              std::string(static_cast<const char*>(expected.getData()), expected.getSize()))
        << name;
  }
  // An unknown name gives null, and so does a known name in other letter case.
  EXPECT_EQ(findApiDocument("other.txt"), nullptr);
  EXPECT_EQ(findApiDocument("LOQUA_API.YAML"), nullptr);

  const auto page = decompressApiDocument(*findApiDocument("loqua_api.html"));
  EXPECT_NE(page.find("<script src=\"redoc.standalone.js\">"), std::string::npos) << "loaded by its relative name";
  EXPECT_NE(page.find("spec-url=\"loqua_api.yaml\""), std::string::npos);
  EXPECT_NE(page.find("href=\"loqua_api.yaml\" download"), std::string::npos);
  // The search is for the bare letters, so even a comment or a namespace attribute holding an
  // address in the page makes this fail.
  EXPECT_EQ(page.find("http"), std::string::npos) << "the page loads nothing from outside";
}

TEST(ApiDescription, PassesRedoclyLintAndSwaggerParserValidation) {
  const auto redocly = npmTools().getChildFile(".bin/redocly");
  const auto parser = npmTools().getChildFile("@apidevtools/swagger-parser");
  // Asserted before any command runs, so a missing tool is reported with its remedy and not as a
  // failed validation.
  ASSERT_TRUE(redocly.existsAsFile() && parser.isDirectory())
      << "the OpenAPI validators are missing: run scripts/setup.sh";
  const auto yaml = servedYaml().getFullPathName().toStdString();
  // The command runs from inside the test home. If the tool hangs, timeout ends it after 120
  // seconds and returns a nonzero code, which the exit code check reports.
  auto result = runCommand("cd '" + testHome().getFullPathName().toStdString() +
                           "' && REDOCLY_TELEMETRY=off REDOCLY_SUPPRESS_UPDATE_NOTICE=true timeout 120 '" +
                           redocly.getFullPathName().toStdString() + "' lint --format=stylish '" + yaml + "'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("valid"), std::string::npos) << result.output;
  // The clients folder macro is joined to its neighbours as adjacent literals, so it must expand
  // to a quoted string. The script takes the parser's folder first and the description second.
  result = runCommand("timeout 60 node '" PLLOQUEN2_SERVER_CLIENTS_DIR "/validate_openapi.js' '" +
                      parser.getFullPathName().toStdString() + "' '" + yaml + "'");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("valid OpenAPI 3.0.3"), std::string::npos) << result.output;
}

// Starts a live server on a free loopback port for each test, with the password that the curl
// calls below send. The test then compares three things: the description's own list of operations,
// a table of expected statuses, and the handler that really answers each documented path.
class ApiDescriptionAgainstRouter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.setApiPassword("secret"));
    port = freeLoopbackPort();
    server.start("", port, "127.0.0.1");
    // A fatal failure in SetUp keeps the test body from running, so no request is sent to a server
    // that did not start.
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  MemoryApiSettings settings;
  // Declared after settings, which it is constructed from: members are built in this order and
  // destroyed in reverse, so settings outlives the server.
  TestApiServer server{settings};
  unsigned short port = 0;
};

TEST_F(ApiDescriptionAgainstRouter, NamesTheThirteenOperationsEachReachingItsHandlerWithStatusesTheServerAnswers) {
  // The script prints one line per operation, with id, method, path, statuses and security
  // separated by blanks, and further lines that start with servers, schemes or version.
  const auto listing = runClient("openapi_operations.py", "'" + servedYaml().getFullPathName().toStdString() + "'");
  ASSERT_EQ(listing.exitCode, 0) << "python3-yaml is missing? run scripts/setup.sh\n" << listing.output;

  // The statuses each operation can answer: its own, 401 from the router,
  // 429 for a client held too long after failed logins, 500 for an
  // exception, 503 while the server has no owner.
  const std::map<std::string, std::string> answers = {
      {"getDefaultAudioDevice", "200,401,404,429,500,503"},
      {"listLanguages", "200,401,429,500,503"},
      {"listSpeechSynthesisRequests", "200,401,429,500,503"},
      {"requestSpeechSynthesis", "201,400,401,409,429,500,503"},
      {"getSpeechSynthesisRequest", "200,401,404,429,500,503"},
      {"deleteSpeechSynthesisRequest", "204,401,404,429,500,503"},
      {"getSynthesizedWav", "200,401,404,409,429,500,503"},
      {"listTextAnalysisRequests", "200,401,429,500,503"},
      {"requestTextAnalysis", "201,400,401,409,429,500,503"},
      {"getTextAnalysisRequest", "200,401,404,429,500,503"},
      {"deleteTextAnalysisRequest", "204,401,404,429,500,503"},
      {"listVoices", "200,401,429,500,503"},
      {"getVoiceInformation", "200,401,404,429,500,503"},
  };

  using LoquenProcessorImpl::HttpServerImplBase;
  // One queued request of each kind gives the paths with a uuid an id that really exists.
  auto speech = std::make_shared<HttpServerImplBase::UtteranceRequest>();
  speech->id = newRequestId();
  auto text = std::make_shared<HttpServerImplBase::TextAnalysisRequest>();
  text->id = newRequestId();
  ASSERT_TRUE(server.enqueueRequest(speech, false));
  ASSERT_TRUE(server.enqueueRequest(text, false));

  std::istringstream lines(listing.output);
  std::string line;
  std::set<std::string> seen;
  std::string servers;
  std::string schemes;
  std::string version;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string operationId, method, path, statuses, security;
    fields >> operationId;
    if (operationId == "servers" || operationId == "schemes" || operationId == "version") {
      std::string rest;
      // getline keeps the blank after the first word, which is why the values expected at the end
      // of the test begin with a space.
      std::getline(fields, rest);
      (operationId == "servers" ? servers : operationId == "schemes" ? schemes : version) = rest;
      continue;
    }
    fields >> method >> path >> statuses >> security;
    // insert reports false for an id already in the set, which catches an operationId used for two
    // operations.
    EXPECT_TRUE(seen.insert(operationId).second) << operationId << " twice";
    // Fatal, because at() on the next line would throw for an id that the table lacks.
    ASSERT_EQ(answers.count(operationId), 1u) << "undocumented operation " << operationId;
    EXPECT_EQ(statuses, answers.at(operationId)) << operationId;
    EXPECT_EQ(security, "basic") << operationId;

    // The documented path, with its parameters filled in, reaches the
    // handler of that operation.
    auto target = "/api/loqua/v1" + path;
    // Replaces one parameter together with its braces, hence the size plus 2: for uuid, six
    // characters go. A path without the parameter stays as it is, so all three fills can run on
    // every path.
    const auto fill = [&target](const std::string& name, const std::string& value) {
      const auto at = target.find("{" + name + "}");
      if (at != std::string::npos) target.replace(at, name.size() + 2, value);
    };
    // The id must be of the kind the path names; every path outside the text analyses gets the
    // speech request's id, which does nothing if the path has no uuid.
    fill("uuid", requestIdText(path.starts_with("/text-analyses") ? text->id : speech->id));
    fill("voice_name", "voice_ja_JP");
    fill("voice_version", "1.0.0");
    std::string verb = method;
    // HTTP methods are case-sensitive and curl sends the word after -X unchanged, so it has to be
    // in capitals.
    for (auto& c : verb) c = static_cast<char>(std::toupper(c));
    const auto answer = runCommand("curl -s --max-time 10 -u 'user@example.org:secret' -X " + verb + " 'http://127.0.0.1:" +
                                   std::to_string(port) + target + "'");
    // The test server's handlers begin their answer with their own operationId, so the start of
    // the body tells which handler the router chose.
    EXPECT_TRUE(answer.output.starts_with(operationId)) << verb << " " << target << " answered " << answer.output;
  }
  // Each id was found in the table and the set holds it once, so thirteen here means that none of
  // the table's thirteen operations is absent from the description.
  EXPECT_EQ(seen.size(), 13u);
  EXPECT_EQ(version, " 3.0.3");
  EXPECT_EQ(servers, " /api/loqua/v1");
  EXPECT_EQ(schemes, " basic:http:basic");
}

}  // namespace
}  // namespace loquen::test
