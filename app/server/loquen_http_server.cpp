/*
 * Passes each request on to the owner, loading the atomic pointer once per call so that the null
 * test and the use see the same owner even if setOwner runs in between.
 */
#include "server/loquen_http_server.h"

#include "server/api_endpoints.h"

namespace loquen::LoquenProcessorImpl {

HttpServer::Response LoquenHttpServer::handleRequest(Request&& request) {
  auto* target = owner.load();
  if (target == nullptr) return serviceUnavailable(request);
  return target->handleRequest(*this, std::move(request));
}

std::chrono::milliseconds LoquenHttpServer::holdBeforeHandling(const Request& request) {
  auto* target = owner.load();
  return target == nullptr ? std::chrono::milliseconds(0) : target->holdApiRequest(*this, request);
}

}  // namespace loquen::LoquenProcessorImpl
