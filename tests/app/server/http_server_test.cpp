// The HTTP server on loopback, driven by raw python sockets: pipelining,
// the request limits, the 30 s deadline, the connection close rules, start
// and stop, and one family running alone.

#include "app/server/support/server_test_support.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace loquen::test {
namespace {

namespace http = boost::beast::http;

class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port = freeLoopbackPort();
    server.plain = [](HttpServer& s, HttpServer::Request&& request) -> HttpServer::Response {
      const std::string target(request.target());
      if (target.starts_with("/404")) return s.notFound(request);
      if (target.starts_with("/503")) return s.serviceUnavailable(request);
      HttpServer::StringResponse answer{http::status::ok, request.version()};
      answer.keep_alive(request.keep_alive());
      answer.body() = "target:" + target + " body:" + std::to_string(request.body().size());
      answer.prepare_payload();
      return answer;
    };
  }

  void start() {
    server.start("::1", port, "127.0.0.1");
    ASSERT_EQ(server.status(), HttpServer::running);
  }

  ClientResult raw(const std::string& scenario, const std::string& host = "127.0.0.1") {
    return runClient("raw_http.py", scenario + " " + host + " " + std::to_string(port));
  }

  MemoryApiSettings settings;
  TestApiServer server{settings};
  unsigned short port = 0;
};

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInOrderOnBothFamilies) {
  start();
  for (const char* host : {"127.0.0.1", "::1"}) {
    const auto result = raw("pipelined", host);
    EXPECT_EQ(result.exitCode, 0) << host << "\n" << result.output;
  }
}

TEST_F(HttpServerTest, BodyAndHeaderOverTheirLimitsCloseWithoutAnswer) {
  start();
  auto result = raw("body_limit");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  result = raw("header_limit");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(HttpServerTest, AFieldTooLongForTheParserInATrailerDoesNotStopTheServer) {
  start();
  const auto result = raw("huge_trailer");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(server.status(), HttpServer::running);
}

TEST_F(HttpServerTest, ConnectionsCloseAsTheAnswersSay) {
  start();
  const auto result = raw("close_rules");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(HttpServerTest, IdleConnectionsCloseAfterThirtySeconds) {
  start();
  const auto result = raw("idle");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(HttpServerTest, StartAndStopChangeNothingTwiceAndAStoppedServerStartsAgain) {
  EXPECT_EQ(server.status(), HttpServer::stopped);
  server.stop();
  EXPECT_EQ(server.status(), HttpServer::stopped);
  start();
  server.start("::1", freeLoopbackPort(), "127.0.0.1");  // ignored while running
  EXPECT_EQ(raw("answers").exitCode, 0);
  server.stop();
  EXPECT_EQ(server.status(), HttpServer::stopped);
  EXPECT_NE(raw("answers").exitCode, 0) << "nothing listens after stop";
  start();
  const auto result = raw("answers", "::1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(HttpServerTest, AFamilyWhosePortIsTakenIsLeftOutAndWithBothNothingRuns) {
  juce::ChildProcess holder;
  ASSERT_TRUE(holder.start(juce::StringArray{"python3", PLLOQUEN2_SERVER_CLIENTS_DIR "/hold_port.py", "127.0.0.1",
                                              juce::String(port), "60"}));
  char ready[8] = {};
  ASSERT_GT(holder.readProcessOutput(ready, 6), 0) << "the port holder did not start";
  server.start("::1", port, "127.0.0.1");
  EXPECT_EQ(server.status(), HttpServer::running);
  EXPECT_EQ(raw("answers", "::1").exitCode, 0);
  EXPECT_NE(raw("answers", "127.0.0.1").exitCode, 0) << "the IPv4 port belongs to the other program";
  server.stop();

  server.start("", port, "127.0.0.1");
  EXPECT_EQ(server.status(), HttpServer::stopped);
  holder.kill();
}

}  // namespace
}  // namespace loquen::test
