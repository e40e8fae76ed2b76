#include "server/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <array>
#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>

namespace loquen {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

// One accepted connection. The pending read, wait or write holds the only
// owning reference, so the session (and its socket) goes as soon as no
// operation is pending.
class HttpServer::Session : public std::enable_shared_from_this<HttpServer::Session> {
 public:
  Session(HttpServer& owner, tcp::socket&& socket)
      : server(owner), stream(std::move(socket)), delayTimer(stream.get_executor()) {}

  void run() {
    asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->read(); });
  }

  void close() {
    beast::error_code ignored;
    delayTimer.cancel();
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
  }

 private:
  void read() {
    request = {};
    stream.expires_after(requestDeadline);
    http::async_read(stream, buffer, request,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
  }

  void onRead(beast::error_code error) {
    if (error == http::error::end_of_stream) {
      shutdownSend();
      return;
    }
    if (error) {
      // A request the parser refuses gets its reason and then the
      // connection closes; a deadline, a reset or a client gone mid-request
      // gets nothing, as there is nobody left to read an answer.
      if (const auto refusal = refusalFor(error)) refuse(*refusal);
      return;
    }

    beast::error_code peerError;
    const auto peer = stream.socket().remote_endpoint(peerError);
    client = peerError ? asio::ip::address() : peer.address();
    server.currentClient = client;
    const auto hold = server.holdBeforeHandling(request);
    if (hold.count() > 0) {
      delayTimer.expires_after(hold);
      delayTimer.async_wait([self = shared_from_this()](beast::error_code waitError) {
        if (!waitError) self->handle(true);
      });
      return;
    }
    handle(false);
  }

  void handle(bool held) {
    server.currentClient = client;
    server.currentHeld = held;
    server.pendingAnswerDelay = std::chrono::milliseconds(0);
    Request headOnly;
    headOnly.version(request.version());
    std::optional<Response> answer;
    try {
      answer.emplace(server.handleRequest(std::move(request)));
    } catch (const std::exception&) {
      // The layers above answer their own failures; anything that still
      // escapes gets the plain 500 rather than a dropped connection.
      answer.emplace(server.internalServerError(headOnly));
    }
    keepAlive = answer->keep_alive();
    const auto delay = server.pendingAnswerDelay;
    server.pendingAnswerDelay = std::chrono::milliseconds(0);
    if (delay.count() > 0) {
      auto held = std::make_shared<Response>(std::move(*answer));
      delayTimer.expires_after(delay);
      delayTimer.async_wait([self = shared_from_this(), held](beast::error_code waitError) {
        if (waitError) return;
        self->write(std::move(*held));
      });
      return;
    }
    write(std::move(*answer));
  }

  void write(Response&& answer) {
    // The deadline of writing starts now: a delayed answer may have waited
    // longer than the one of reading.
    stream.expires_after(requestDeadline);
    beast::async_write(stream, std::move(answer),
                       [self = shared_from_this()](beast::error_code error, std::size_t) { self->onWrite(error); });
  }

  void onWrite(beast::error_code error) {
    if (error) return;
    if (keepAlive) {
      read();
      return;
    }
    shutdownSend();
  }

  struct Refusal {
    unsigned status;
    const char* title;
    const char* detail;
  };

  static std::optional<Refusal> refusalFor(beast::error_code error) {
    if (error.category() != http::make_error_code(http::error::bad_method).category()) return std::nullopt;
    switch (static_cast<http::error>(error.value())) {
      case http::error::header_limit:
        return Refusal{431, "Request Header Fields Too Large", "The request header is longer than 8192 bytes."};
      case http::error::body_limit:
        return Refusal{413, "Content Too Large", "The request body is longer than 1048576 bytes."};
      case http::error::bad_line_ending:
      case http::error::bad_method:
      case http::error::bad_target:
      case http::error::bad_version:
        return Refusal{400, "Bad Request", "The request line is malformed."};
      case http::error::bad_field:
      case http::error::bad_value:
      case http::error::bad_obs_fold:
        return Refusal{400, "Bad Request", "A header field is malformed."};
      case http::error::bad_content_length:
      case http::error::multiple_content_length:
        return Refusal{400, "Bad Request", "The Content-Length field is malformed or conflicting."};
      case http::error::bad_transfer_encoding:
        return Refusal{400, "Bad Request", "The Transfer-Encoding field is malformed or conflicting."};
      case http::error::bad_chunk:
      case http::error::bad_chunk_extension:
        return Refusal{400, "Bad Request", "The chunked body is malformed."};
      default:
        return std::nullopt;  // end of stream mid-request and the parser's own states
    }
  }

  // Answers a refused request with problem+json and closes. What the client
  // still sends (the rest of an oversized body) is read and dropped for a
  // while, so that closing does not reset the connection before the client
  // has read the answer.
  void refuse(const Refusal& refusal) {
    StringResponse answer{static_cast<http::status>(refusal.status), 11};
    answer.set(http::field::server, server.name);
    answer.set(http::field::content_type, "application/problem+json");
    answer.keep_alive(false);
    answer.body() = std::string("{\"status\":") + std::to_string(refusal.status) + ",\"title\":\"" + refusal.title +
                    "\",\"detail\":\"" + refusal.detail + "\"}";
    answer.prepare_payload();
    auto held = std::make_shared<StringResponse>(std::move(answer));
    stream.expires_after(requestDeadline);
    http::async_write(stream, *held, [self = shared_from_this(), held](beast::error_code error, std::size_t) {
      if (error) return;
      self->shutdownSend();
      self->drained = 0;
      self->drain();
    });
  }

  void drain() {
    stream.expires_after(drainDeadline);
    stream.async_read_some(asio::buffer(drainBuffer), [self = shared_from_this()](beast::error_code error,
                                                                                std::size_t size) {
      self->drained += size;
      if (error || self->drained > drainLimit) return;
      self->drain();
    });
  }

  void shutdownSend() {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  HttpServer& server;
  beast::tcp_stream stream;
  beast::flat_buffer buffer;
  Request request;
  asio::ip::address client;
  asio::steady_timer delayTimer;
  bool keepAlive = false;
  static constexpr std::chrono::seconds drainDeadline{5};
  static constexpr std::size_t drainLimit = 4 * bodyLimit;
  std::array<char, 16384> drainBuffer{};
  std::size_t drained = 0;
};

HttpServer::HttpServer(std::string serverName)
    : ipv6Acceptor(ioContext),
      ipv4Acceptor(ioContext),
      ipv6AcceptRetry(ioContext),
      ipv4AcceptRetry(ioContext),
      name(std::move(serverName)) {}

HttpServer::~HttpServer() {
  stop();
  closeEverything();
}

void HttpServer::start(const std::string& ipv6Address, unsigned short port, const std::string& ipv4Address) {
  if (workerExists.load()) return;
  startingFlag = 1;
  struct ClearStarting {
    std::atomic<int>& flag;
    ~ClearStarting() { flag = 0; }
  } clearStarting{startingFlag};

  ioContext.restart();
  if (!ipv6Address.empty()) {
    const auto address = asio::ip::make_address_v6(ipv6Address);
    openAcceptor(ipv6Acceptor, tcp::v6(), address, port, true);
  }
  if (!ipv4Address.empty()) {
    const auto address = asio::ip::make_address_v4(ipv4Address);
    openAcceptor(ipv4Acceptor, tcp::v4(), address, port, false);
  }
  if (!ipv6Acceptor.is_open() && !ipv4Acceptor.is_open()) return;
  if (ipv6Acceptor.is_open()) accept(ipv6Acceptor);
  if (ipv4Acceptor.is_open()) accept(ipv4Acceptor);

  try {
    worker = std::thread([this] {
      auto work = asio::make_work_guard(ioContext);
      // A handler that throws (the parser refusing a trailer field longer
      // than a field can hold, say) ends only its own connection: the
      // operation that threw is gone with its session, and the context runs
      // on for everyone else.
      for (;;) {
        try {
          ioContext.run();
          return;
        } catch (const std::exception&) {
        }
      }
    });
  } catch (const std::system_error&) {
    closeEverything();
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "HttpServer::start() The worker thread cannot be created.");
  }
  workerExists = true;
}

bool HttpServer::openAcceptor(tcp::acceptor& acceptor, const tcp& family, const asio::ip::address& address,
                              unsigned short port, bool v6Only) {
  beast::error_code error;
  acceptor.open(family, error);
  if (!error && v6Only) acceptor.set_option(asio::ip::v6_only(true), error);
  // Lets a restarted server bind while connections of the last run linger in
  // TIME_WAIT. On Linux this never lets a second socket listen on a port
  // that another socket listens on.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(tcp::endpoint(address, port), error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

void HttpServer::accept(tcp::acceptor& acceptor) {
  acceptor.async_accept(ioContext, [this, &acceptor](beast::error_code error, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
        error == asio::error::no_memory || error.value() == ENFILE) {
      // Out of file descriptors: the connection waits in the backlog while
      // open ones close. Trying again at once would only spin.
      auto& timer = &acceptor == &ipv6Acceptor ? ipv6AcceptRetry : ipv4AcceptRetry;
      timer.expires_after(acceptRetryDelay);
      timer.async_wait([this, &acceptor](beast::error_code waitError) {
        if (!waitError && acceptor.is_open()) accept(acceptor);
      });
      return;
    }
    if (!error) {
      std::erase_if(sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
      if (sessions.size() >= connectionLimit) {
        // Over the limit the newcomer is closed at once, so idle
        // connections cannot use up the descriptors the program needs.
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        auto session = std::make_shared<Session>(*this, std::move(socket));
        sessions.push_back(session);
        session->run();
      }
    }
    accept(acceptor);
  });
}

void HttpServer::stop() {
  if (!workerExists.load()) return;
  // The sockets belong to the worker thread: they are closed there, and the
  // I/O context stops right after.
  asio::post(ioContext, [this] {
    closeEverything();
    ioContext.stop();
  });
  worker.join();
  workerExists = false;
  // The operations cancelled above complete here with their errors and
  // release their sessions, so a later start begins with nothing pending.
  ioContext.restart();
  ioContext.poll();
}

void HttpServer::closeEverything() {
  beast::error_code ignored;
  ipv6AcceptRetry.cancel();
  ipv4AcceptRetry.cancel();
  ipv4Acceptor.close(ignored);
  ipv6Acceptor.close(ignored);
  for (auto& weak : sessions)
    if (auto session = weak.lock()) session->close();
  sessions.clear();
}

int HttpServer::status() const {
  if (workerExists.load()) return running;
  return startingFlag.load() != 0 ? starting : stopped;
}

void HttpServer::delayCurrentAnswer(std::chrono::milliseconds delay) { pendingAnswerDelay = delay; }

HttpServer::StringResponse HttpServer::plainAnswer(const Request& request, unsigned status, const char* body) const {
  StringResponse answer{static_cast<http::status>(status), request.version()};
  answer.set(http::field::server, name);
  answer.set(http::field::content_type, "text/plain");
  answer.body() = body;
  answer.prepare_payload();
  return answer;
}

// 500 and 503 do not copy the request's keep-alive wish: the connection stays
// open for HTTP/1.1 and closes for HTTP/1.0, beast's default for an answer
// without a "Connection" field.
HttpServer::StringResponse HttpServer::internalServerError(const Request& request) const {
  return plainAnswer(request, 500, "Internal Server Error");
}

HttpServer::StringResponse HttpServer::serviceUnavailable(const Request& request) const {
  return plainAnswer(request, 503, "Service Unavailable");
}

HttpServer::StringResponse HttpServer::methodNotAllowed(const Request& request) const {
  auto answer = plainAnswer(request, 405, "Method Not Allowed");
  answer.keep_alive(request.keep_alive());
  return answer;
}

HttpServer::StringResponse HttpServer::notFound(const Request& request) const {
  auto answer = plainAnswer(request, 404, "Not Found");
  answer.keep_alive(request.keep_alive());
  return answer;
}

}  // namespace loquen
