// Writes the Mandarin language data folder from the readable settings of
// resources/language/zh_CN/:
//   build-mandarin-data --settings FILE --output DIR [--syllables FILE]
//       [--readings FILE --initial-readings FILE --words FILE
//        --polyphones FILE --marks FILE --word-count N [--word-list-out FILE]]
// DIR/number.wfst.txt is the number transducer (transducer text: ASCII
// digits and "." in, one character per output label) and DIR/zh_CN.conf a
// copy of the settings, written once the settings have been checked against
// the transducer: the normalizer's tables load, and every digit and mark
// they read is a symbol of the transducer's input. With --syllables (the
// syllable table of mandarin_readings.py: "syllable<TAB>phonemes" lines),
// DIR/syllable.bin is that table in SyllableToPhonemesTable's stream form.
// DIR/initial.bin and DIR/final.bin are the CRF models that split a
// syllable the table lacks into its initial and final.
// With the word options as well, DIR/dict.bin is the analyzer's container:
// the N most frequent words of the jieba-form word list (word, frequency,
// tag) that have readings (readings.txt of mandarin_readings.py), read
// character by character (a word's first character with its toned reading
// from --initial-readings where its reading is neutral) unless the
// polyphone list gives their syllables,
// compiled into the pronunciation transducer, with the settings, the mark
// characters, the number transducer and the syllable table.
// --word-list-out writes the words taken, in the word list's form, for
// the tests that compare with a segmenter given the same list.
// Every file is written through a temporary file and renamed into place.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/output_file.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"
#include "mandarin_data_check.h"
#include "mandarin_dictionary_writer.h"
#include "mandarin_number_grammar.h"
#include "mandarin_syllable_models.h"
#include "../common/tool_options.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the settings " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The syllable table from its text form; std::runtime_error with the line
// number for a line without a tab or with an empty side.
plloquen2::SyllableToPhonemesTable ReadSyllables(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the syllable table " + path);
  plloquen2::SyllableToPhonemesTable table;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
      throw std::runtime_error(path + ":" + std::to_string(number) + ": expected syllable<TAB>phonemes");
    table.Add(std::string_view(line).substr(0, tab), std::string_view(line).substr(tab + 1));
  }
  return table;
}

void WriteDictionary(const std::map<std::string, std::string>& options, const plloquen2::Configuration& settings,
                     const std::string& numberTransducer, const plloquen2::SyllableToPhonemesTable& syllables,
                     const fs::path& output) {
  namespace data = plloquen2::mandarin_data;
  const size_t count = std::stoull(options.at("--word-count"));
  uint64_t total = 0;
  const std::vector<data::DictionaryWord> words =
      data::SelectWords(data::ReadFrequencyList(options.at("--words")), data::ReadReadings(options.at("--readings")),
                        data::ReadReadings(options.at("--initial-readings")),
                        data::ReadPolyphones(options.at("--polyphones")), syllables, count, total);
  const std::string pronunciation = data::MakePronunciationTransducerText(words, total);
  const std::set<std::string> marks = data::ReadMarks(options.at("--marks"));
  plloquen2::WriteFileAtomically((output / "dict.bin").string(), [&](plloquen2::IOutputStream& stream) {
    data::WriteMandarinDict(stream, settings, marks, numberTransducer, pronunciation, syllables);
  });
  if (options.count("--word-list-out")) {
    std::string list;
    for (const data::DictionaryWord& word : words) {
      if (word.listed)
        list += word.text + " " + std::to_string(word.frequency) + " " + word.tag + "\n";
    }
    plloquen2::WriteFileAtomically(options.at("--word-list-out"), list);
  }
}

int Run(int argc, char** argv) {
  std::string settingsPath;
  std::string syllablesPath;
  fs::path output;
  bool complete = false;
  const auto options = plloquen2::tools::ReadOptionPairs(
      argc, argv,
      {"--settings", "--syllables", "--output", "--readings", "--initial-readings", "--words", "--polyphones", "--marks",
       "--word-count", "--word-list-out"},
      complete);
  const auto option = [&](const char* name) { return options.count(name) ? options.at(name) : std::string(); };
  const bool withDictionary = !option("--words").empty();
  if (options.count("--settings")) settingsPath = options.at("--settings");
  if (options.count("--syllables")) syllablesPath = options.at("--syllables");
  if (options.count("--output")) output = options.at("--output");
  if (settingsPath.empty() || output.empty() || !complete ||
      (withDictionary && (syllablesPath.empty() || option("--readings").empty() || option("--initial-readings").empty() ||
                          option("--polyphones").empty() ||
                          option("--marks").empty() || option("--word-count").empty()))) {
    std::fprintf(stderr,
                 "usage: build-mandarin-data --settings FILE --output DIR [--syllables FILE]\n"
                 "         [--readings FILE --initial-readings FILE --words FILE --polyphones FILE --marks FILE\n"
                 "          --word-count N\n"
                 "          [--word-list-out FILE]]\n");
    return 2;
  }
  const std::string settingsText = ReadBytes(settingsPath);
  plloquen2::Configuration settings;
  if (!settings.LoadText(settingsText)) throw std::runtime_error("cannot parse the settings " + settingsPath);
  const std::string transducer = plloquen2::mandarin_data::MakeNumberTransducerText();
  plloquen2::mandarin_data::CheckSettings(settings, transducer);
  fs::create_directories(output);
  if (!syllablesPath.empty()) {
    const plloquen2::SyllableToPhonemesTable syllables = ReadSyllables(syllablesPath);
    plloquen2::WriteFileAtomically((output / "syllable.bin").string(),
                                   [&](plloquen2::IOutputStream& stream) { syllables.ToStream(stream); });
    if (withDictionary) WriteDictionary(options, settings, transducer, syllables, output);
  }
  plloquen2::WriteFileAtomically((output / "initial.bin").string(), plloquen2::mandarin_data::WriteInitialModel);
  plloquen2::WriteFileAtomically((output / "final.bin").string(), plloquen2::mandarin_data::WriteFinalModel);
  plloquen2::WriteFileAtomically((output / "number.wfst.txt").string(), transducer);
  plloquen2::WriteFileAtomically((output / "zh_CN.conf").string(), settingsText);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-mandarin-data: %s\n", error.what());
    return 1;
  }
}
