/*
 * Runs the API router inside the test process and drives it with child-process clients. A request
 * that reaches handleRequest goes either through routeApiRequest to an endpoint override, which
 * answers through named, or to the replaceable plain handler. runClient and haveProgram both rest
 * on runCommand, whose exit code stays -1 unless the shell ended normally.
 */
#include "app/server/support/server_test_support.h"

#include "server/request_id.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>

namespace loquen::test {

namespace http = boost::beast::http;

TestApiServer::TestApiServer(ApiPasswordStore& settings)
    : HttpServer("TestServer/1.0"), HttpServerImplBase(settings) {
  plain = [](HttpServer& server, Request&& request) -> Response { return server.notFound(request); };
}

// Stops here, while plain and the endpoint overrides still exist; both are gone by the time a base
// class destructor runs.
TestApiServer::~TestApiServer() { stop(); }

HttpServer::Response TestApiServer::handleRequest(Request&& request) {
  const auto target = request.target();
  if (std::string_view(target.data(), target.size()).starts_with(apiPrefix))
    return routeApiRequest(*this, std::move(request));
  return plain(*this, std::move(request));
}

HttpServer::Response TestApiServer::named(const Request& request, const char* handler, const RequestId* id) {
  StringResponse answer{http::status::ok, request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::content_type, "text/plain");
  answer.body() = handler;
  if (id != nullptr) answer.body() += " " + requestIdText(*id);
  // Sets Content-Length from the body, so it has to follow the last change to the body.
  answer.prepare_payload();
  return answer;
}

unsigned short freeLoopbackPort() {
  namespace asio = boost::asio;
  using tcp = asio::ip::tcp;
  asio::io_context context;
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Port 0 lets the system choose. This socket stays open while the same number is tried on
    // IPv6.
    tcp::acceptor v4(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const auto port = v4.local_endpoint().port();
    tcp::acceptor v6(context);
    boost::system::error_code error;
    v6.open(tcp::v6(), error);
    // Has to come before bind, as a bound socket no longer accepts this option. On a host without
    // IPv6 open already fails, so all 50 attempts are used up and the function throws.
    if (!error) v6.set_option(asio::ip::v6_only(true), error);
    if (!error) v6.bind(tcp::endpoint(asio::ip::make_address("::1"), port), error);
    if (!error) return port;
  }
  throw std::runtime_error("no loopback port is free on both families");
}

ClientResult runCommand(const std::string& commandLine) {
  ClientResult result;
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk{};
  std::size_t count = 0;
  while ((count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.output.append(chunk.data(), count);
  const int status = pclose(pipe);
  // A shell killed by a signal has no exit code and gives -1; a command that the shell cannot find
  // gives 127.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ClientResult runClient(const std::string& script, const std::string& arguments) {
  return runCommand("python3 '" PLLOQUEN2_SERVER_CLIENTS_DIR "/" + script + "' " + arguments);
}

bool haveProgram(const std::string& name) {
  return runCommand("command -v '" + name + "' >/dev/null").exitCode == 0;
}

}  // namespace loquen::test
