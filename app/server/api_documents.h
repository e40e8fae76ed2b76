#pragma once

// The three documents served under "/docs/": the OpenAPI description of the
// API, its reference page and the rendering script the page loads. They are
// embedded as zlib streams and decompressed for each request.

#include "server/http_server.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace loquen {

struct ApiDocument {
  std::string_view name;         // the last path segment under "/docs/"
  std::string_view contentType;
  const unsigned char* data;     // the zlib stream
  std::size_t size;
  std::size_t originalSize;
};

// The document of that name, or nullptr.
const ApiDocument* findApiDocument(std::string_view name);

// The whole document, decompressed. Throws std::runtime_error when the
// embedded stream is damaged.
std::string decompressApiDocument(const ApiDocument& document);

// Answers a request whose target is outside the API: GET or HEAD of
// "/docs/" + a document name (percent-decoded, query ignored) gives the
// document (HEAD: the same headers, no body); any other path 404, any other
// method 405. No credentials are asked.
HttpServer::Response answerDocumentRequest(const HttpServer& server, const HttpServer::Request& request);

}  // namespace loquen
