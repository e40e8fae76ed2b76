// Writes the French language data folder from the readable sources of
// resources/language/fr_FR/:
//   build-french-data --settings FILE --lexicon FILE --graphemes FILE --output DIR
// The settings (text form), the lexicon (user-dictionary text form) and the
// grapheme rules become DIR/dict.bin; the syllable model DIR/ssep.bin. Both
// are written through a temporary file and renamed into place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/stream/output_file.h"
#include "french_data_writer.h"
#include "../common/tool_options.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
  std::string settingsPath, lexiconPath, graphemesPath;
  fs::path output;
  bool complete = false;
  const auto options = plloquen2::tools::ReadOptionPairs(argc, argv, {"--settings", "--lexicon", "--graphemes", "--output"}, complete);
  if (options.count("--settings")) settingsPath = options.at("--settings");
  if (options.count("--lexicon")) lexiconPath = options.at("--lexicon");
  if (options.count("--graphemes")) graphemesPath = options.at("--graphemes");
  if (options.count("--output")) output = options.at("--output");
  if (settingsPath.empty() || lexiconPath.empty() || graphemesPath.empty() || output.empty() || !complete) {
    std::fprintf(stderr, "usage: build-french-data --settings FILE --lexicon FILE --graphemes FILE --output DIR\n");
    return 2;
  }
  plloquen2::Configuration settings;
  if (!settings.LoadFile(settingsPath)) throw std::runtime_error("cannot read the settings " + settingsPath);
  const std::string lexicon = plloquen2::french_data::ReadTextFile(lexiconPath);
  const auto rules =
      plloquen2::french_data::ParseGraphemeRules(plloquen2::french_data::ReadTextFile(graphemesPath), graphemesPath);
  fs::create_directories(output);
  plloquen2::WriteFileAtomically((output / "dict.bin").string(), [&](plloquen2::IOutputStream& stream) {
    plloquen2::french_data::WriteFrenchDict(stream, settings, lexicon, rules);
  });
  plloquen2::WriteFileAtomically((output / "ssep.bin").string(), [&](plloquen2::IOutputStream& stream) {
    plloquen2::french_data::WriteSyllableModel(stream);
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-french-data: %s\n", error.what());
    return 1;
  }
}
