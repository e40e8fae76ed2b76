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

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
  std::string settingsPath, lexiconPath, graphemesPath;
  fs::path output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--settings")
      settingsPath = argv[i + 1];
    else if (option == "--lexicon")
      lexiconPath = argv[i + 1];
    else if (option == "--graphemes")
      graphemesPath = argv[i + 1];
    else if (option == "--output")
      output = argv[i + 1];
    else
      throw std::invalid_argument("unknown option " + option);
  }
  if (settingsPath.empty() || lexiconPath.empty() || graphemesPath.empty() || output.empty() || argc % 2 == 0) {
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
