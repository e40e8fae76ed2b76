// The password record and Basic credentials: records made and verified,
// records of the older form taken over once, refused record forms, the
// lenient Base64 decoder against python's base64, and Basic headers sent by
// python's http.client, with the wait after repeated failures.

#include "app/server/support/server_test_support.h"

#include "app/support/app_test_support.h"

#include "settings/loquen_config.h"
#include "server/basic_authorization.h"

#include <gtest/gtest.h>

#include <sstream>

namespace loquen::test {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string olderRecord(const std::string& mail, const std::string& password, int bytes = 0) {
  const auto result = runClient("older_record.py",
                                "'" + mail + "' '" + password + "'" + (bytes > 0 ? " " + std::to_string(bytes) : ""));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return trimmed(result.output);
}

TEST(ApiPasswordRecord, EachRecordHasItsOwnSaltAndVerifiesOnlyForItsMailAndPassword) {
  MemoryApiSettings settings;
  EXPECT_FALSE(settings.hasApiPassword());
  EXPECT_FALSE(settings.checkApiCredentials(settings.mail, ""));

  ASSERT_TRUE(settings.setApiPassword("secret"));
  const auto first = settings.record;
  ASSERT_TRUE(settings.setApiPassword("secret"));
  const auto second = settings.record;
  EXPECT_NE(first, second);
  for (const auto& record : {first, second}) {
    MemoryApiSettings fresh;  // nothing remembered
    fresh.record = record;
    EXPECT_TRUE(record.starts_with("$argon2id$")) << record;
    EXPECT_TRUE(fresh.hasApiPassword());
    EXPECT_TRUE(fresh.checkApiCredentials(fresh.mail, "secret"));
    EXPECT_FALSE(fresh.checkApiCredentials(fresh.mail, "secreT"));
    EXPECT_FALSE(fresh.checkApiCredentials("User@example.org", "secret"));
  }

  // A remembered success ends when "mail" changes: the record holds it.
  EXPECT_TRUE(settings.checkApiCredentials(settings.mail, "secret"));
  settings.mail = "other@example.org";
  EXPECT_FALSE(settings.checkApiCredentials("other@example.org", "secret"));
  EXPECT_FALSE(settings.checkApiCredentials("user@example.org", "secret"));

  settings.storeSucceeds = false;
  EXPECT_FALSE(settings.setApiPassword("new"));
}

TEST(ApiPasswordRecord, ARecordOfTheOlderFormVerifiesOnceAndIsReplacedByAnArgon2idRecord) {
  MemoryApiSettings settings;
  settings.record = olderRecord(settings.mail, "pa:ss");
  ASSERT_EQ(settings.record.size(), 88u);
  EXPECT_TRUE(settings.hasApiPassword());
  EXPECT_FALSE(settings.checkApiCredentials(settings.mail, "pa:sS"));
  EXPECT_FALSE(settings.record.starts_with("$argon2id$")) << "a failed check changes nothing";

  EXPECT_TRUE(settings.checkApiCredentials(settings.mail, "pa:ss"));
  EXPECT_TRUE(settings.record.starts_with("$argon2id$")) << settings.record;
  MemoryApiSettings fresh;
  fresh.record = settings.record;
  EXPECT_TRUE(fresh.checkApiCredentials(fresh.mail, "pa:ss"));
}

TEST(ApiPasswordRecord, RecordsOfAnotherFormAreNoPassword) {
  MemoryApiSettings settings;
  const std::vector<std::string> refused = {
      "",
      olderRecord(settings.mail, "x", 63),
      olderRecord(settings.mail, "x", 65),
      "not base64 at all!",
      "$argon2id$v=19$m=65536,t=2,p=1$broken",
      "$argon2i$v=19$m=4096,t=3,p=1$c29tZXNhbHQ$RdescudvJCsgt3ub+b+dWRWJTmaaJObG",
  };
  for (const auto& record : refused) {
    settings.record = record;
    EXPECT_FALSE(settings.hasApiPassword()) << record;
    EXPECT_FALSE(settings.checkApiCredentials(settings.mail, "x")) << record;
  }
}

TEST(BasicDecoder, AgreesWithPythonsBase64OnTextsCutAtPaddingOrAForeignCharacter) {
  const auto cases = runClient("base64_cases.py", "400 7");
  ASSERT_EQ(cases.exitCode, 0) << cases.output;
  std::istringstream lines(cases.output);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    const auto tab = line.rfind('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const auto decoded = decodeBase64Lenient(std::string_view(line).substr(0, tab));
    std::string hex;
    for (const unsigned char byte : decoded) {
      static constexpr char digits[] = "0123456789abcdef";
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
    EXPECT_EQ(hex, line.substr(tab + 1)) << line.substr(0, tab);
    ++count;
  }
  EXPECT_EQ(count, 400);
}

class BasicOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.setApiPassword(password));
    port = freeLoopbackPort();
    server.start("::1", port, "127.0.0.1");
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  ClientResult client(const std::string& scenario, const std::string& host) {
    return runClient("basic_auth.py",
                     scenario + " " + host + " " + std::to_string(port) + " '" + settings.mail + "' '" + password + "'");
  }

  MemoryApiSettings settings;
  TestApiServer server{settings};
  unsigned short port = 0;
  const std::string password = "pa:ss word";
};

TEST_F(BasicOverHttp, SchemeWordInAnyCaseUnpaddedBase64AndColonsInThePasswordAreAccepted) {
  for (const char* host : {"127.0.0.1", "::1"}) {
    const auto result = client("schemes", host);
    EXPECT_EQ(result.exitCode, 0) << host << "\n" << result.output;
  }
}

TEST_F(BasicOverHttp, AfterFiveFailuresTheNextRefusalWaitsWhileOtherClientsAreServed) {
  const auto result = client("delay", "127.0.0.1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(BasicOverHttp, AGuesserOnFortyConnectionsGetsTheDelaysRateAndAPollingClientKeepsItsLatency) {
  const auto result = client("guesser", "127.0.0.1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(ApiPasswordInConfigJson, AnOlderRecordIsReplacedInTheFileAtTheFirstLoginAndMailChangesInvalidateIt) {
  ASSERT_TRUE(haveProgram("jq")) << "jq is missing: run scripts/setup.sh";
  const auto folder = testHome().getChildFile("settings");
  LoquenConfig config(folder, {});
  ASSERT_TRUE(config.setMail("user@example.org"));
  ASSERT_TRUE(config.setApiPasswordRecord(olderRecord("user@example.org", "pa:ss")));
  EXPECT_TRUE(config.hasApiPassword());

  TestApiServer server(config);
  const auto port = freeLoopbackPort();
  server.start("::1", port, "");
  ASSERT_EQ(server.status(), HttpServer::running);
  const auto login = [port](const std::string& credentials) {
    return runCommand("curl -s -g --max-time 10 -o /dev/null -w '%{http_code}' -u '" + credentials +
                      "' 'http://[::1]:" + std::to_string(port) + "/api/loqua/v1/languages'")
        .output;
  };
  const auto stored = [&folder] {
    return trimmed(runCommand("jq -r .http_server_password '" +
                              folder.getChildFile("config.json").getFullPathName().toStdString() + "'")
                       .output);
  };
  EXPECT_FALSE(stored().starts_with("$argon2id$"));
  EXPECT_EQ(login("user@example.org:pa:ss"), "200");
  const auto replaced = stored();
  EXPECT_TRUE(replaced.starts_with("$argon2id$")) << replaced;
  EXPECT_EQ(login("user@example.org:pa:ss"), "200");
  EXPECT_EQ(stored(), replaced) << "an Argon2id record is kept";

  LoquenConfig another(folder, {});  // nothing remembered
  EXPECT_TRUE(another.checkApiCredentials("user@example.org", "pa:ss"));
  ASSERT_TRUE(config.setApiPassword("new"));
  EXPECT_EQ(login("user@example.org:pa:ss"), "401");
  EXPECT_EQ(login("user@example.org:new"), "200");
  ASSERT_TRUE(config.setMail("other@example.org"));
  EXPECT_EQ(login("other@example.org:new"), "401");
  EXPECT_EQ(login("user@example.org:new"), "401");
  server.stop();
}

TEST(BasicFailureDelay, DoublesFromAQuarterSecondUpToEightSeconds) {
  using LoquenProcessorImpl::HttpServerImplBase;
  const std::vector<std::pair<int, int>> table = {{1, 0},   {5, 0},    {6, 250},  {7, 500},  {8, 1000},
                                                  {10, 4000}, {11, 8000}, {12, 8000}, {1000, 8000}};
  for (const auto& [failures, milliseconds] : table)
    EXPECT_EQ(HttpServerImplBase::failureDelay(failures).count(), milliseconds) << failures;
}

}  // namespace
}  // namespace loquen::test
