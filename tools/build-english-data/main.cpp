// Writes the English language data parts from Debian's festlex-poslex and
// festival files and the rules written here:
//   build-english-data --festival DIR --output DIR --settings FILE [--output DIR --settings FILE ...]
// DIR of --festival is festival's library folder (/usr/share/festival);
// every --output folder (one per English locale) receives the same parts
// in parts/, dict.bin with the settings FILE given after it (the locale's
// readable settings), tobi.bin, ssep.bin and a notice that the data is
// derived and changed. Every file
// is written through a temporary file and renamed into place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "english_parts.h"
#include "foundation/stream/output_file.h"

namespace fs = std::filesystem;

namespace plloquen2::english_data {
namespace {

constexpr const char* kNotice =
    "This folder holds data derived from the English part-of-speech lexicon and\n"
    "tag trigram of Debian's festlex-poslex (wsj.wp39.poslexR, wsj.wp39.tri.ngrambin),\n"
    "from the CMU pronunciation lexicon of Debian's festlex-cmu (cmudict-0.4.out and\n"
    "the addenda of cmulex.scm) and from festival's pos.scm, Copyright (c) 1996,1997\n"
    "Centre for Speech Technology Research, University of Edinburgh, UK, used under\n"
    "its licence (free use and distribution; modifications must be marked as such).\n"
    "\n"
    "MODIFIED: the data is not the original. The lexicon and the script's added\n"
    "entries were merged and converted to binary tables keyed by word id; the\n"
    "trigram frequencies were normalised to conditional probabilities (with\n"
    "bigram and unigram tables summed from them); the tags were mapped to a\n"
    "smaller part-of-speech set. The pronunciations were rewritten into this\n"
    "system's notation (er as axr, stress digits on the vowels) and merged with\n"
    "the addenda and a few entries of this project. The number reading, the\n"
    "phrase-break models and the ToBI model were written by this project and are\n"
    "not part of those packages.\n";

int Run(int argc, char** argv) {
  fs::path festival;
  std::vector<fs::path> outputs;
  std::vector<fs::path> settingsFiles;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--festival") festival = argv[i + 1];
    else if (option == "--output") outputs.emplace_back(argv[i + 1]);
    else if (option == "--settings") settingsFiles.emplace_back(argv[i + 1]);
    else throw std::invalid_argument("unknown option " + option);
  }
  if (festival.empty() || outputs.empty() || settingsFiles.size() != outputs.size() || argc % 2 == 0) {
    std::fprintf(stderr,
                 "usage: build-english-data --festival DIR --output DIR --settings FILE "
                 "[--output DIR --settings FILE ...]\n");
    return 2;
  }
  std::vector<Configuration> settings(outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!settings[i].LoadFile(settingsFiles[i].string())) {
      throw std::invalid_argument("cannot read the settings " + settingsFiles[i].string());
    }
  }
  EnglishParts parts;
  BuildEnglishParts(ReadFestivalFiles(festival), parts);
  for (size_t i = 0; i < outputs.size(); ++i) {
    WriteEnglishLocale(parts, settings[i], outputs[i]);
    WriteFileAtomically((outputs[i] / "NOTICE.txt").string(), kNotice);
  }
  return 0;
}

}  // namespace
}  // namespace plloquen2::english_data

int main(int argc, char** argv) {
  try {
    return plloquen2::english_data::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-english-data: %s\n", error.what());
    return 1;
  }
}
