// Writes the Korean language data folder from the readable sources of
// resources/language/ko_KR/:
//   build-korean-data --settings FILE --words FILE --output DIR
// The settings (tables of the Korean front end, text form) and the word
// list (headword, tab, reading) become DIR/dict.bin, written through a
// temporary file and renamed into place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/stream/output_file.h"
#include "korean_dict_writer.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
  std::string settingsPath;
  std::string wordsPath;
  fs::path output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--settings")
      settingsPath = argv[i + 1];
    else if (option == "--words")
      wordsPath = argv[i + 1];
    else if (option == "--output")
      output = argv[i + 1];
    else
      throw std::invalid_argument("unknown option " + option);
  }
  if (settingsPath.empty() || wordsPath.empty() || output.empty() || argc % 2 == 0) {
    std::fprintf(stderr, "usage: build-korean-data --settings FILE --words FILE --output DIR\n");
    return 2;
  }
  plloquen2::Configuration settings;
  if (!settings.LoadFile(settingsPath)) throw std::runtime_error("cannot read the settings " + settingsPath);
  const auto words = plloquen2::korean_data::ReadWordList(wordsPath);
  fs::create_directories(output);
  plloquen2::WriteFileAtomically((output / "dict.bin").string(), [&](plloquen2::IOutputStream& stream) {
    plloquen2::korean_data::WriteKoreanDict(stream, settings, words);
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-korean-data: %s\n", error.what());
    return 1;
  }
}
