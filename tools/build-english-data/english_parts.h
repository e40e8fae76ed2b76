#pragma once

// The parts of the English language data that come from the tag lexicon,
// the tag trigram, festival's part-of-speech script and rules written
// here: the word-id table, the three attribute tables, the number
// normalizer, the tagger, the two id converters and the phrase-break
// analyzer.

#include <filesystem>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/table/id_converter.h"
#include "foundation/table/string_id_map.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "text_analyzer/en_US/english_phrase_analyzer.h"
#include "text_analyzer/en_US/english_pos_analyzer.h"
#include "text_analyzer/en_US/english_text_normalizer.h"
#include "text_analyzer/en_US/english_unknown_word_analyzer.h"

namespace plloquen2::english_data {

struct EnglishParts {
  StringIdTree wordIds;
  StringIdMap detailedPosTable;
  StringIdMap posTable;
  StringIdMap wordClassTable;
  EnglishTextNormalizer normalizer;
  EnglishPosAnalyzer posAnalyzer;
  IdConverter posConverter;
  IdConverter wordClassConverter;
  EnglishPhraseAnalyzer phraseAnalyzer;
  WordDictionary lexicon;  // keyed by word id
  EnglishUnknownWordAnalyzer unknownWords;  // the letter-to-sound trees
  std::string numberGrammarText;
  std::string syllableModel;               // ssep.bin, the letter syllable CRF block
  std::vector<std::string> heldOutWords;   // left out of the letter-to-sound training
};

// The file names of the parts inside the parts folder, in the order above
// (the number grammar text last).
constexpr size_t kStreamPartCount = 11;
extern const char* const kPartFiles[kStreamPartCount + 1];
// The held-out words of the letter-to-sound training, one a line.
constexpr const char* kHeldOutFile = "lts-held-out.txt";
// The ToBI model block and the syllable CRF block, beside the parts folder.
constexpr const char* kTobiFile = "tobi.bin";
constexpr const char* kDictFile = "dict.bin";
constexpr const char* kSyllableFile = "ssep.bin";

struct FestivalFiles {
  std::string tagLexicon;   // wsj.wp39.poslexR
  std::string tagTrigram;   // wsj.wp39.tri.ngrambin
  std::string posScript;    // pos.scm
  std::string cmuLexicon;   // dicts/cmu/cmudict-0.4.out
  std::string cmuScript;    // dicts/cmu/cmulex.scm
};

FestivalFiles ReadFestivalFiles(const std::filesystem::path& festivalDir);
// Without letterToSound the trees, ssep.bin and the held-out list stay empty.
void BuildEnglishParts(const FestivalFiles& files, EnglishParts& parts, bool letterToSound = true);
// Writes every part into the folder, each through a temporary file.
void WriteEnglishParts(const EnglishParts& parts, const std::filesystem::path& folder);
// dict.bin: the version header, the settings and the parts in the
// analyzer's reading order (an empty fourth id table among them).
void WriteDictionaryContainer(const EnglishParts& parts, const Configuration& settings, IOutputStream& stream);
// All parts, dict.bin, tobi.bin and ssep.bin of one locale folder.
void WriteEnglishLocale(const EnglishParts& parts, const Configuration& settings,
                        const std::filesystem::path& localeFolder);

// The detailed tag's part of speech: nn* n, vb* v, jj* j, others as they are.
std::string PosOfDetailedTag(const std::string& tag);
// The probability of a break at the juncture between two units with these
// parts of speech (empty: no unit), by the rules documented in docs/.
double BreakProbability(const std::string& previous, const std::string& current);

}  // namespace plloquen2::english_data
