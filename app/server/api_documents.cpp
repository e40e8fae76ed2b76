#include "server/api_documents.h"

#include <juce_core/juce_core.h>

#include <array>
#include <stdexcept>

namespace loquen {

namespace ApiDocumentsData {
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
  juce::MemoryInputStream packed(document.data, document.size, false);
  juce::GZIPDecompressorInputStream unpacked(&packed, false, juce::GZIPDecompressorInputStream::zlibFormat,
                                             static_cast<juce::int64>(document.originalSize));
  std::string text(document.originalSize, '\0');
  const int read = unpacked.read(text.data(), static_cast<int>(text.size()));
  char extra = 0;
  if (read != static_cast<int>(text.size()) || unpacked.read(&extra, 1) != 0 || unpacked.isExhausted() == false)
    throw std::runtime_error("decompressApiDocument() The embedded document is damaged.");
  return text;
}

}  // namespace loquen
