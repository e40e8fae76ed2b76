// The HTTP server on loopback, driven by raw python sockets: pipelining,
// the request limits and the refusals of malformed requests, the 30 s
// deadline, the connection close rules, start and stop, one family running
// alone, the connection limit and running out of descriptors.

#include "app/server/support/server_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace loquen::test {
namespace {

namespace http = boost::beast::http;

// Starts the server on loopback and lets a python client speak to it through raw sockets, with the
// client's exit code as the verdict. The fixture picks a free port and installs a handler that
// echoes the target and the body size. Starting is a separate step, so a test can first look at
// the stopped server, occupy the port or leave the start to a child process. Server and port are
// shared by the helpers, so the client reaches the server only after a start on that port.
class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port = freeLoopbackPort();
    // The target chooses the answer: the prefixes "/404" and "/503" give the server's own error
    // answers, and others are echoed. A request for "/a" with a body of 3 bytes gets "target:/a
    // body:3".
    server.plain = [](HttpServer& s, HttpServer::Request&& request) -> HttpServer::Response {
      const std::string target(request.target());
      if (target.starts_with("/404")) return s.notFound(request);
      if (target.starts_with("/503")) return s.serviceUnavailable(request);
      HttpServer::StringResponse answer{http::status::ok, request.version()};
      // The answer follows the request's wish to keep the connection. prepare_payload must come
      // after the body is set, as it takes Content-Length from it, and a pipelining client finds
      // the end of each answer by that length.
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

TEST_F(HttpServerTest, BodyAndHeaderOverTheirLimitsAndMalformedRequestsAreRefusedWithTheirReason) {
  start();
  // The three scenarios run against one server, so a refusal in one must leave it able to serve
  // the next.
  for (const char* scenario : {"body_limit", "header_limit", "malformed"}) {
    const auto result = raw(scenario);
    EXPECT_EQ(result.exitCode, 0) << scenario << "\n" << result.output;
  }
}

TEST_F(HttpServerTest, AFieldTooLongForTheParserInATrailerDoesNotStopTheServer) {
  start();
  const auto result = raw("huge_trailer");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The client's verdict covers its own connections; this checks that the server object still
  // counts as running.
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
  // The second start names another port, and the client then still gets its answers on the first
  // one.
  server.start("::1", freeLoopbackPort(), "127.0.0.1");  // ignored while running
  EXPECT_EQ(raw("answers").exitCode, 0);
  server.stop();
  EXPECT_EQ(server.status(), HttpServer::stopped);
  EXPECT_NE(raw("answers").exitCode, 0) << "nothing listens after stop";
  // The restart uses the same port, so stop must have released it.
  start();
  const auto result = raw("answers", "::1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST_F(HttpServerTest, AFamilyWhosePortIsTakenIsLeftOutAndWithBothNothingRuns) {
  juce::ChildProcess holder;
  ASSERT_TRUE(holder.start(juce::StringArray{"python3", PLLOQUEN2_SERVER_CLIENTS_DIR "/hold_port.py", "127.0.0.1",
                                              juce::String(port), "60"}));
  char ready[8] = {};
  // Waits for the holder's first output before the server starts, so that the two do not race for
  // the port. At most 6 of the 8 bytes are filled, which leaves the text terminated.
  ASSERT_GT(holder.readProcessOutput(ready, 6), 0) << "the port holder did not start";
  server.start("::1", port, "127.0.0.1");
  EXPECT_EQ(server.status(), HttpServer::running);
  EXPECT_EQ(raw("answers", "::1").exitCode, 0);
  EXPECT_NE(raw("answers", "127.0.0.1").exitCode, 0) << "the IPv4 port belongs to the other program";
  server.stop();

  // The holder still has the IPv4 port, so this start is left with no family to run and the status
  // stays stopped.
  server.start("", port, "127.0.0.1");
  EXPECT_EQ(server.status(), HttpServer::stopped);
  // The holder must live until the last check; killed earlier, it would free the port and the
  // start above could succeed.
  holder.kill();
}

TEST_F(HttpServerTest, ConnectionsOverTheLimitAreClosedAndTheOthersServed) {
  start();
  const auto result = raw("connection_limit");
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

// The server runs in a child process whose descriptor limit leaves it room
// for a few connections only; the test runner's own limit is untouched.
TEST_F(HttpServerTest, RunningOutOfDescriptorsNeitherSpinsNorStopsServing) {
  // One pipe tells the child when to end, the other brings back whether its server started.
  // O_CLOEXEC keeps programs started later from holding copies of these ends open.
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
  // Counted after the pipes exist, so they are part of the number. With 10 descriptors open the
  // child's limit becomes 34.
  const int openNow = juce::File("/proc/self/fd").getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child closes the ends it does not use; if it kept the write end of toChild, its own read
  // could never see the pipe close. It leaves through _exit, so the rest of the test and the exit
  // handlers do not run a second time in it.
  if (child == 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    const rlim_t count = static_cast<rlim_t>(openNow + 24);
    const rlimit limit{count, count};
    // Stays 'x' when the limit cannot be set or the server does not reach running, so the parent
    // learns of either.
    char byte = 'x';
    if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) {
      // A server of its own: the parent's shares its event queue.
      MemoryApiSettings childSettings;
      auto* limited = new TestApiServer(childSettings);
      limited->plain = server.plain;
      limited->start("", port, "127.0.0.1");
      if (limited->status() == HttpServer::running) byte = 'r';
    }
    [[maybe_unused]] auto written = ::write(fromChild[1], &byte, 1);
    [[maybe_unused]] auto got = ::read(toChild[0], &byte, 1);  // until the parent closes its end
    ::_exit(0);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  char byte = 0;
  // Blocks until the child reports. If the child dies first, the read returns 0, because the
  // parent has closed its own copy of the write end.
  const auto got = ::read(fromChild[0], &byte, 1);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(byte, 'r') << "the server did not start under the lowered limit";
  // From the fork's check on, failures are only noted and not fatal: an early return would skip
  // the kill and the wait below and leave the child running.
  if (byte == 'r') {
    const auto result =
        runClient("raw_http.py", "fd_exhaustion 127.0.0.1 " + std::to_string(port) + " " + std::to_string(child));
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
  ::close(toChild[1]);
  ::close(fromChild[0]);
  ::kill(child, SIGKILL);  // done with it, whether or not it saw its pipe close
  // Filled by waitpid but not examined, since the child ends by the kill or by its plain exit. The
  // wait is there to collect the child, so that no zombie is left.
  int status = 0;
  ::waitpid(child, &status, 0);
}

}  // namespace
}  // namespace loquen::test
