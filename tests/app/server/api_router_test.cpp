// The router on a live server, driven by curl: authentication first, then
// the target table with its 404 and 405 answers, ids in their accepted
// forms, and the records the ids find.

#include "app/server/support/server_test_support.h"

#include "server/api_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace loquen::test {
namespace {

using LoquenProcessorImpl::HttpServerImplBase;

// Runs curl as a separate program against a live server and compares what comes back with exact
// texts. The fixture sets the password, starts the server on a free loopback port and enqueues one
// record of each kind; the tests build targets from the ids of these two. The helper splits curl's
// output into status, a few headers and body, and the tests read only that result. A 200 body
// names the handler that was reached, followed by the record's id where the target has one, which
// shows both the route and the lookup.
struct Answer {
  int status = 0;
  std::string contentType;
  bool hasServer = false;
  std::string wwwAuthenticate;
  std::string body;
};

class ApiRouter : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so a missing curl shows up as one
  // clear failure.
  void SetUp() override {
    ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
    ASSERT_TRUE(settings.setApiPassword("secret"));
    port = freeLoopbackPort();
    server.start("::1", port, "127.0.0.1");
    // Running does not prove that both families listen, since the server also runs with one; the
    // credentials test below asks both addresses.
    ASSERT_EQ(server.status(), HttpServer::running);

    speech = std::make_shared<HttpServerImplBase::UtteranceRequest>();
    speech->id = newRequestId();
    text = std::make_shared<HttpServerImplBase::TextAnalysisRequest>();
    text->id = newRequestId();
    ASSERT_TRUE(server.enqueueRequest(text, false));
    ASSERT_TRUE(server.enqueueRequest(speech, false));
  }

  // The -D - option prints the headers ahead of the body on the same output, which the parsing
  // below relies on. The -g option turns off curl's own reading of brackets and braces, so "[::1]"
  // and "{id}" go out as written.
  Answer curl(const std::string& method, const std::string& target, bool credentials = true,
              const std::string& host = "127.0.0.1") {
    // An IPv6 address holds colons itself, so it needs brackets to set it apart from the port:
    // "::1" becomes "[::1]".
    const std::string address = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // The single quotes keep the shell from reading "?" and braces in the target; a target with a
    // single quote in it would end them early.
    const auto result = runCommand("curl -s -g --max-time 10 -D - -X " + method + (credentials ? " -u 'user@example.org:secret'" : "") +
                                   " 'http://" + address + ":" + std::to_string(port) + target + "'");
    // Without -f curl exits with 0 for a 404 as well, so this fails for transport errors and not
    // for error statuses.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    Answer answer;
    std::istringstream lines(result.output);
    std::string line;
    // "HTTP/1.1 404 Not Found" gives the version and then 404. With no output the extraction fails
    // and the status stays 0, which no test expects.
    std::getline(lines, line);
    std::istringstream statusLine(line);
    std::string version;
    statusLine >> version >> answer.status;
    // getline removes the line feed only, so the blank line that ends the headers reads as a lone
    // carriage return.
    while (std::getline(lines, line) && line != "\r") {
      const auto colon = line.find(':');
      auto name = line.substr(0, colon);
      // Header names are case-insensitive in HTTP, so they are compared in lower case:
      // "Content-Type: text/plain" is stored under "content-type" with the value "text/plain".
      std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      auto value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      if (!value.empty() && value.back() == '\r') value.pop_back();
      if (name == "content-type") answer.contentType = value;
      if (name == "server") answer.hasServer = true;
      if (name == "www-authenticate") answer.wwwAuthenticate = value;
    }
    // The stream now stands just past the blank line, so the rest is the body with its line
    // breaks. An empty body leaves an empty string.
    std::ostringstream rest;
    rest << lines.rdbuf();
    answer.body = rest.str();
    return answer;
  }

  MemoryApiSettings settings;
  TestApiServer server{settings};
  unsigned short port = 0;
  // The same objects are in the server's list; these pointers give the tests their ids.
  std::shared_ptr<HttpServerImplBase::UtteranceRequest> speech;
  std::shared_ptr<HttpServerImplBase::TextAnalysisRequest> text;
};

// The router's 404 problem with its detail (JSON-escaped).
std::string notFound(const std::string& detail) {
  // The detail goes in as it is, so callers must pass quotes already escaped for JSON.
  return "{\"status\":404,\"title\":\"Not Found\",\"detail\":\"" + detail + "\"}";
}
const std::string notAnId = "The path does not end in a request id (a UUID).";

TEST_F(ApiRouter, WithoutCredentialsEveryTargetAnswers401OnBothFamilies) {
  for (const char* host : {"127.0.0.1", "::1"}) {
    // The first target has no route and would be a 404 with credentials; its 401 here shows that
    // authentication comes before routing.
    for (const char* target : {"/api/loqua/v1/nothing", "/api/loqua/v1/languages"}) {
      const auto answer = curl("GET", target, false, host);
      EXPECT_EQ(answer.status, 401) << host << target;
      EXPECT_EQ(answer.body, "Unauthorized");
      EXPECT_EQ(answer.contentType, "text/plain");
      EXPECT_EQ(answer.wwwAuthenticate, "Basic realm=\"Protected Area\"");
      EXPECT_FALSE(answer.hasServer);
    }
  }
}

TEST_F(ApiRouter, TargetsAndMethodsReachTheirHandlersOrThePlainAndProblemAnswers) {
  const auto speechId = requestIdText(speech->id);
  const auto textId = requestIdText(text->id);
  const std::string ss = "/api/loqua/v1/speech-syntheses";
  const std::string ta = "/api/loqua/v1/text-analyses";
  struct Case {
    std::string method, target;
    int status;
    std::string contentType, body;
  };
  const std::string plain = "text/plain";
  const std::string problem = "application/problem+json";
  // The target is matched whole: a query or a slash after "languages" gives the plain 404. A slash
  // after a collection of requests starts an id instead, so an empty id gives the problem answer.
  // An id of the other kind counts as not found. The rows share the fixture's two records, and
  // rows after a DELETE still expect the record, so the order works only while the test server's
  // delete handler leaves it in the list.
  const std::vector<Case> cases = {
      {"GET", "/api/loqua/v1/nothing", 404, plain, "Not Found"},
      {"GET", "/api/loqua/v1/audio-devices/default", 200, plain, "getDefaultAudioDevice"},
      {"POST", "/api/loqua/v1/audio-devices/default", 405, plain, "Method Not Allowed"},
      {"GET", "/api/loqua/v1/languages", 200, plain, "listLanguages"},
      {"DELETE", "/api/loqua/v1/languages", 405, plain, "Method Not Allowed"},
      {"GET", "/api/loqua/v1/languages/", 404, plain, "Not Found"},
      {"GET", "/api/loqua/v1/voices?x=1", 404, plain, "Not Found"},
      {"GET", "/api/loqua/v1/voices", 200, plain, "listVoices"},
      {"GET", "/api/loqua/v1/voices/a/1.0", 200, plain, "getVoiceInformation"},
      {"PUT", "/api/loqua/v1/voices/a/1.0", 405, plain, "Method Not Allowed"},
      {"GET", ss, 200, plain, "listSpeechSynthesisRequests"},
      {"POST", ss, 200, plain, "requestSpeechSynthesis"},
      {"PUT", ss, 405, plain, "Method Not Allowed"},
      {"GET", ss + "?x=1", 404, plain, "Not Found"},
      {"GET", ss + "/" + speechId, 200, plain, "getSpeechSynthesisRequest " + speechId},
      {"DELETE", ss + "/" + speechId, 200, plain, "deleteSpeechSynthesisRequest " + speechId},
      {"PUT", ss + "/" + speechId, 405, plain, "Method Not Allowed"},
      {"GET", ss + "/" + speechId + "/wav", 200, plain, "getSynthesizedWav " + speechId},
      {"POST", ss + "/" + speechId + "/wav", 405, plain, "Method Not Allowed"},
      {"GET", ss + "/" + textId, 404, problem, notFound("Speech synthesis request \\\"" + textId + "\\\" was not found.")},
      {"GET", ta + "/" + textId, 200, plain, "getTextAnalysisRequest " + textId},
      {"DELETE", ta + "/" + textId, 200, plain, "deleteTextAnalysisRequest " + textId},
      {"POST", ta + "/" + textId, 405, plain, "Method Not Allowed"},
      {"GET", ta + "/" + speechId, 404, problem, notFound("Text analysis request \\\"" + speechId + "\\\" was not found.")},
      {"GET", ta, 200, plain, "listTextAnalysisRequests"},
      {"POST", ta, 200, plain, "requestTextAnalysis"},
      {"GET", ta + "/", 404, problem, notFound(notAnId)},
      {"GET", ta + "/" + textId + "/", 404, problem, notFound(notAnId)},
  };
  for (const auto& c : cases) {
    const auto answer = curl(c.method, c.target);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(answer.contentType, c.contentType) << c.method << " " << c.target;
    EXPECT_EQ(answer.body, c.body) << c.method << " " << c.target;
  }
}

TEST_F(ApiRouter, UnknownOrMalformedIdsAnswerTheProblemForEveryMethod) {
  const std::string ss = "/api/loqua/v1/speech-syntheses/";
  // A well-formed id that was never enqueued, so the lookup fails and not the parsing.
  const auto unknown = requestIdText(newRequestId());
  const auto unknownId = notFound("Speech synthesis request \\\"" + unknown + "\\\" was not found.");
  const auto unknownWav = notFound("Speech synthesis request \\\"" + unknown + "\\\" or its WAV endpoint was not found.");
  for (const auto& [target, body] : std::vector<std::pair<std::string, std::string>>{{ss, notFound(notAnId)},
                                                                                     {ss + unknown, unknownId},
                                                                                     {ss + unknown + "/wav", unknownWav},
                                                                                     {ss + "nothing", notFound(notAnId)},
                                                                                     {ss + "x/wav", notFound(notAnId)}}) {
    // The id is resolved before the method is judged: PUT on a known id gives 405 in the table
    // above, but 404 here.
    for (const char* method : {"GET", "POST", "DELETE", "PUT"}) {
      const auto answer = curl(method, target);
      EXPECT_EQ(answer.status, 404) << method << " " << target;
      EXPECT_EQ(answer.contentType, "application/problem+json") << method << " " << target;
      EXPECT_EQ(answer.body, body) << method << " " << target;
      EXPECT_FALSE(answer.hasServer);
    }
  }
}

TEST_F(ApiRouter, IdsInUpperCaseInBracesOrWithoutHyphensFindTheSameRecord) {
  const auto id = requestIdText(speech->id);
  std::string upper = id;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  std::string bare = id;
  // Removes all four hyphens, from 36 characters down to 32.
  std::erase(bare, '-');
  std::string partial = id;
  partial.erase(8, 1);  // the first hyphen gone, the other three kept
  const std::string ss = "/api/loqua/v1/speech-syntheses/";
  for (const auto& form : {upper, "{" + id + "}", bare, "{" + bare + "}"}) {
    const auto answer = curl("GET", ss + form);
    // The answer carries the id in its usual lower-case form, whichever spelling was asked for.
    EXPECT_EQ(answer.body, "getSpeechSynthesisRequest " + id) << form;
  }
  // Hyphens must be complete or absent, and braces must come in pairs. The last two forms are one
  // character too long, 37, and one too short, 35.
  for (const auto& form : {partial, "{" + id, id + "}", id + "0", id.substr(0, 35)}) {
    const auto answer = curl("GET", ss + form);
    EXPECT_EQ(answer.status, 404) << form;
    EXPECT_EQ(answer.body, notFound(notAnId)) << form;
  }
}

}  // namespace
}  // namespace loquen::test
