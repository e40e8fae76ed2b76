// Bounded load on loopback: wrk on GET /languages with Basic credentials,
// and sixteen asyncio clients posting, reading and deleting text analyses.

#include "app/server/support/endpoint_test_server.h"

#include <gtest/gtest.h>

#include <regex>

namespace loquen::test {
namespace {

// Puts load on an API server that runs inside the test process, while the clients are separate
// programs that reach it over loopback. SetUp stores the password before it starts the server on a
// free port, since both tests send credentials. One test reads wrk's printed report, the other
// relies on the exit code of its client script.
class ApiLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings.setApiPassword("secret"));
    port = freeLoopbackPort();
    server.start("", port, "127.0.0.1");
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  // Must stay above server, which is constructed from it.
  MemoryApiSettings settings;
  EndpointTestServer server{settings};
  unsigned short port = 0;
};

TEST_F(ApiLoad, WrkOnTheLanguagesGetsOnlySuccessesAndNoSocketErrors) {
  ASSERT_TRUE(haveProgram("wrk")) << "wrk is missing: run scripts/setup.sh";
  // "user@example.org:secret" in Base64.
  const auto result = runCommand("timeout 60 wrk -t2 -c32 -d10s --latency -H 'Authorization: Basic "
                                 "dXNlckBleGFtcGxlLm9yZzpzZWNyZXQ=' 'http://127.0.0.1:" +
                                 std::to_string(port) + "/api/loqua/v1/languages'");
  // timeout ends a hanging wrk after 60 seconds with status 124, which fails here.
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::cout << result.output;
  EXPECT_EQ(result.output.find("Socket errors"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Non-2xx"), std::string::npos) << result.output;
  std::smatch requests;
  ASSERT_TRUE(std::regex_search(result.output, requests, std::regex(R"((\d+) requests in)"))) << result.output;
  // A report line such as "48210 requests in 10.00s" yields 48210. The bound is low, about 100
  // requests a second.
  EXPECT_GT(std::stol(requests[1]), 1000);
}

TEST_F(ApiLoad, SixteenClientsPostingReadingAndDeletingLeaveExactlyTheirRequests) {
  const auto result = runClient("text_analysis_clients.py", std::to_string(port) + " 'user@example.org:secret' 10");
  std::cout << result.output;
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
}  // namespace loquen::test
