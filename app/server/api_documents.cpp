/*
 * Looks up, unpacks and serves the embedded documents. answerDocumentRequest checks the method,
 * splits the target into path segments, finds the table entry by name and sends the text that
 * decompressApiDocument returns. The table is constant and nothing unpacked is kept between
 * requests.
 */
#include "server/api_documents.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/url/parse.hpp>
#include <juce_core/juce_core.h>

#include <array>
#include <stdexcept>

namespace loquen {

namespace ApiDocumentsData {
// For each document, Size counts the packed bytes of the array and OriginalSize the bytes after
// unpacking.
extern const unsigned char loquaApiYaml[];
extern const std::size_t loquaApiYamlSize;
extern const std::size_t loquaApiYamlOriginalSize;
extern const unsigned char loquaApiHtml[];
extern const std::size_t loquaApiHtmlSize;
extern const std::size_t loquaApiHtmlOriginalSize;
extern const unsigned char redocStandaloneJs[];
extern const std::size_t redocStandaloneJsSize;
extern const std::size_t redocStandaloneJsOriginalSize;
}  // namespace ApiDocumentsData

const ApiDocument* findApiDocument(std::string_view name) {
  using namespace ApiDocumentsData;
  // Built on the first call and kept until the program ends, so the returned pointers stay valid.
  static const std::array<ApiDocument, 3> documents = {{
      {"redoc.standalone.js", "text/javascript", redocStandaloneJs, redocStandaloneJsSize,
       redocStandaloneJsOriginalSize},
      {"loqua_api.html", "text/html;charset=UTF-8", loquaApiHtml, loquaApiHtmlSize, loquaApiHtmlOriginalSize},
      {"loqua_api.yaml", "application/yaml", loquaApiYaml, loquaApiYamlSize, loquaApiYamlOriginalSize},
  }};
  for (const auto& document : documents)
    if (document.name == name) return &document;
  return nullptr;
}

std::string decompressApiDocument(const ApiDocument& document) {
  // The false means that the stream reads the embedded bytes in place and makes no copy.
  juce::MemoryInputStream packed(document.data, document.size, false);
  // The false here leaves ownership with `packed`, which is a local object and must not be deleted
  // by the decompressor.
  juce::GZIPDecompressorInputStream unpacked(&packed, false, juce::GZIPDecompressorInputStream::zlibFormat,
                                             static_cast<juce::int64>(document.originalSize));
  std::string text(document.originalSize, '\0');
  const int read = unpacked.read(text.data(), static_cast<int>(text.size()));
  char extra = 0;
  // The stream must yield exactly originalSize bytes: a short read, one extra byte or a stream
  // that has not reached its end all count as damage.
  if (read != static_cast<int>(text.size()) || unpacked.read(&extra, 1) != 0 || unpacked.isExhausted() == false)
    throw std::runtime_error("decompressApiDocument() The embedded document is damaged.");
  return text;
}

HttpServer::Response answerDocumentRequest(const HttpServer& server, const HttpServer::Request& request) {
  namespace http = boost::beast::http;
  const auto method = request.method();
  if (method != http::verb::get && method != http::verb::head) return server.methodNotAllowed(request);
  const auto target = request.target();
  const auto url = boost::urls::parse_origin_form(std::string_view(target.data(), target.size()));
  if (!url) return server.notFound(request);
  const auto segments = url->encoded_segments();
  // Exactly two segments are accepted, so "/docs" and "/docs/a/b" both give 404.
  if (segments.size() != 2 || (*segments.begin()).decode() != "docs") return server.notFound(request);
  const auto* document = findApiDocument((*std::next(segments.begin())).decode());
  if (document == nullptr) return server.notFound(request);

  // HEAD unpacks the document too, so a damaged one throws for either method.
  auto text = decompressApiDocument(*document);
  if (method == http::verb::head) {
    http::response<http::empty_body> answer{http::status::ok, request.version()};
    answer.keep_alive(request.keep_alive());
    answer.set(http::field::server, server.serverName());
    answer.set(http::field::content_type, document->contentType);
    // Set by hand because an empty_body knows nothing of the length that GET would send.
    answer.content_length(text.size());
    return answer;
  }
  HttpServer::StringResponse answer{http::status::ok, request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::server, server.serverName());
  answer.set(http::field::content_type, document->contentType);
  answer.body() = std::move(text);
  answer.prepare_payload();
  return answer;
}

}  // namespace loquen
