#pragma once

// The parts of the English language data that come from the tag lexicon,
// the tag trigram, festival's part-of-speech script and rules written
// here: the word-id table, the three attribute tables, the number
// normalizer, the tagger, the two id converters and the phrase-break
// analyzer.

#include <filesystem>
#include <string>

#include "foundation/table/id_converter.h"
#include "foundation/table/string_id_map.h"
#include "foundation/table/string_id_tree.h"
#include "text_analyzer/en_US/english_phrase_analyzer.h"
#include "text_analyzer/en_US/english_pos_analyzer.h"
#include "text_analyzer/en_US/english_text_normalizer.h"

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
  std::string numberGrammarText;
};

// The file names of the parts inside the parts folder, in the order above
// (the number grammar text last).
extern const char* const kPartFiles[10];

struct FestivalFiles {
  std::string tagLexicon;   // wsj.wp39.poslexR
  std::string tagTrigram;   // wsj.wp39.tri.ngrambin
  std::string posScript;    // pos.scm
};

FestivalFiles ReadFestivalFiles(const std::filesystem::path& festivalDir);
void BuildEnglishParts(const FestivalFiles& files, EnglishParts& parts);
// Writes every part into the folder, each through a temporary file.
void WriteEnglishParts(const EnglishParts& parts, const std::filesystem::path& folder);

// The detailed tag's part of speech: nn* n, vb* v, jj* j, others as they are.
std::string PosOfDetailedTag(const std::string& tag);
// The probability of a break at the juncture between two units with these
// parts of speech (empty: no unit), by the rules documented in docs/.
double BreakProbability(const std::string& previous, const std::string& current);

}  // namespace plloquen2::english_data
