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
#include "../common/tool_options.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
  std::string settingsPath;
  std::string wordsPath;
  fs::path output;
  bool complete = false;
  const auto options = plloquen2::tools::ReadOptionPairs(argc, argv, {"--settings", "--words", "--output"}, complete);
  if (options.count("--settings")) settingsPath = options.at("--settings");
  if (options.count("--words")) wordsPath = options.at("--words");
  if (options.count("--output")) output = options.at("--output");
  if (settingsPath.empty() || wordsPath.empty() || output.empty() || !complete) {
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
