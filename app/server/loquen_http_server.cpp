#include "server/loquen_http_server.h"

#include "server/api_endpoints.h"

namespace loquen::LoquenProcessorImpl {

HttpServer::Response LoquenHttpServer::handleRequest(Request&& request) {
  auto* target = owner.load();
  if (target == nullptr) return serviceUnavailable(request);
  return target->handleRequest(*this, std::move(request));
}

}  // namespace loquen::LoquenProcessorImpl
