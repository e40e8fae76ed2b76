#pragma once

// The program's HTTP server: every request goes to its owner, the REST part
// of the processor; without an owner every request gets 503.

#include "server/http_server.h"

#include <atomic>

namespace loquen::LoquenProcessorImpl {

class HttpServerImplEndpoints;

class LoquenHttpServerBase {
 public:
  explicit LoquenHttpServerBase(HttpServerImplEndpoints* owner) : owner(owner) {}
  virtual ~LoquenHttpServerBase() = default;

  void setOwner(HttpServerImplEndpoints* newOwner) { owner = newOwner; }

 protected:
  std::atomic<HttpServerImplEndpoints*> owner;
};

class LoquenHttpServer : public LoquenHttpServerBase, public HttpServer {
 public:
  static constexpr const char* name = "Kavenor_Loqua/1.3.10.0";

  explicit LoquenHttpServer(HttpServerImplEndpoints* owner) : LoquenHttpServerBase(owner), HttpServer(name) {}
  ~LoquenHttpServer() { stop(); }

 protected:
  Response handleRequest(Request&& request) override;
  std::chrono::milliseconds holdBeforeHandling(const Request& request) override;
};

}  // namespace loquen::LoquenProcessorImpl
