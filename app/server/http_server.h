#pragma once

// A small HTTP/1.1 server on boost.asio and boost.beast: one I/O context, one
// IPv6 and one IPv4 listening socket and one worker thread. Every accepted
// connection reads requests one after another and hands each to
// handleRequest, whose answer is written back. At most connectionLimit
// connections are open at once, and a process out of descriptors waits
// before accepting again rather than spinning. The server knows nothing of
// the API above it; it offers the plain-text answers the layers above use for
// HTTP-level failures.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/message_generator.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace loquen {

class HttpServer {
 public:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using StringResponse = boost::beast::http::response<boost::beast::http::string_body>;
  // The complete answer to one request; it carries its own keep-alive flag.
  using Response = boost::beast::http::message_generator;

  // Limits of one request: those of beast's request parser, kept unchanged.
  static constexpr std::size_t headerLimit = 8 * 1024;
  static constexpr std::size_t bodyLimit = 1024 * 1024;
  // Deadline of reading one request and writing its answer.
  static constexpr std::chrono::seconds requestDeadline{30};
  // Open connections at most; more are closed as soon as they are accepted.
  static constexpr std::size_t connectionLimit = 256;
  // Wait before accepting again once the process has no descriptor left.
  static constexpr std::chrono::milliseconds acceptRetryDelay{100};

  enum Status { stopped = 0, starting = 1, running = 2 };

  explicit HttpServer(std::string serverName);
  // Behaves like stop and then releases the sockets and the I/O context. Not
  // virtual: the owner destroys the concrete server itself.
  ~HttpServer();

  // Listens on the numeric addresses given (an empty one leaves its family
  // unused) and the port, and starts the worker thread. A family whose
  // socket cannot be opened, bound or put to listening is closed and the
  // server runs on the other one; with neither, nothing runs. Does nothing
  // while the worker thread exists. Throws std::system_error when the worker
  // thread cannot be created, and boost::system::system_error when an
  // address is not a numeric address of its family.
  void start(const std::string& ipv6Address, unsigned short port, const std::string& ipv4Address);
  // Closes the listening sockets and the open connections, stops the I/O
  // context and joins the worker thread. Must not be called while holding a
  // lock a running handler may wait for.
  void stop();
  // running while the worker thread exists, else starting while start runs,
  // else stopped. Any thread.
  int status() const;

  // The ready-made plain-text answers, each for the given request.
  StringResponse internalServerError(const Request& request) const;
  StringResponse serviceUnavailable(const Request& request) const;
  StringResponse methodNotAllowed(const Request& request) const;
  StringResponse notFound(const Request& request) const;

  const std::string& serverName() const { return name; }

  // Called from inside handleRequest: the answer being made is written only
  // after this delay. Only that connection waits; the others are served.
  void delayCurrentAnswer(std::chrono::milliseconds delay);
  // Called from inside holdBeforeHandling and handleRequest: the address the
  // request came from (unspecified when the connection is already gone).
  const boost::asio::ip::address& currentClientAddress() const { return currentClient; }
  // Called from inside handleRequest: whether holdBeforeHandling held this
  // request.
  bool currentRequestWasHeld() const { return currentHeld; }

 protected:
  // Turns one request into its answer. Called on the worker thread only, for
  // one request at a time.
  virtual Response handleRequest(Request&& request) = 0;
  // How long the request waits before handleRequest sees it; zero hands it
  // on at once. Only that connection waits. Worker thread.
  virtual std::chrono::milliseconds holdBeforeHandling(const Request&) { return std::chrono::milliseconds(0); }

 private:
  class Session;
  friend class Session;

  StringResponse plainAnswer(const Request& request, unsigned status, const char* body) const;
  bool openAcceptor(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::tcp& family,
                    const boost::asio::ip::address& address, unsigned short port, bool v6Only);
  void accept(boost::asio::ip::tcp::acceptor& acceptor);
  void closeEverything();

  boost::asio::io_context ioContext;
  boost::asio::ip::tcp::acceptor ipv6Acceptor;
  boost::asio::ip::tcp::acceptor ipv4Acceptor;
  boost::asio::steady_timer ipv6AcceptRetry;
  boost::asio::steady_timer ipv4AcceptRetry;
  const std::string name;
  std::thread worker;
  std::atomic<int> startingFlag{0};
  std::atomic<bool> workerExists{false};

  // Worker thread only.
  std::vector<std::weak_ptr<Session>> sessions;
  std::chrono::milliseconds pendingAnswerDelay{0};
  boost::asio::ip::address currentClient;
  bool currentHeld = false;
};

}  // namespace loquen
