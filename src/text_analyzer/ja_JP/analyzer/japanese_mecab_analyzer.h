#pragma once

// The morphological step of the Japanese analysis: runs the morphological
// analyzer over the text of a document and produces the feature lines the
// NJD steps read. Every word start is a morpheme boundary, the
// part-of-speech attributes of a word constrain its morpheme, and an
// explicit word (given by word markup) becomes one merged feature line.

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/trie_tree.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/ja_JP/mecab/mecab.h"

namespace plloquen2 {

class StreamDictionary;

// Word attributes that correspond, by index, to the thirteen fields of a
// feature line (surface, pos, three groups, ctype, cform, base form,
// reading, pronunciation, accent text, chain rule, chain flag).
extern const char* const kNjdAttributeNames[13];

class JapaneseMecabAnalyzer {
 public:
  JapaneseMecabAnalyzer();
  virtual ~JapaneseMecabAnalyzer();
  JapaneseMecabAnalyzer(const JapaneseMecabAnalyzer&) = delete;
  JapaneseMecabAnalyzer& operator=(const JapaneseMecabAnalyzer&) = delete;

  // Reads "MORA_LIST", "UNKNOWN_COMPOUND_POS" (exactly four items) and the
  // part-of-speech lists, the trie from the stream, then the morphological
  // analyzer from the dictionary entries and the user-dictionary source
  // (null or empty for none). False when a read fails; the analyzer is
  // then cleared.
  bool Load(const Configuration& configuration, const StreamDictionary& dictionary, const char* userDictionary,
            IInputStream& stream);
  void Clear();

  // One analysis of the whole text without word constraints.
  bool AnalyzeText(const StructuredText& text);
  // The constrained analysis and the merging of explicit words.
  bool AnalyzeWithConstraints(const StructuredText& text);
  // "_user_pron_accent" and "_user_pron_chain_rule" of explicit words with a
  // pronunciation of their own, over the current feature lines.
  bool SetUserPronunciationAttributes(StructuredText& text);

  const std::vector<std::string>& GetFeatureLines() const { return featureLines_; }
  // Frees the lines of the last analysis (they grow with the text); the
  // next analysis makes its own.
  void ReleaseLines();
  bool IsLoaded() const { return mecab_.model != nullptr && mecab_.tagger != nullptr; }

 private:
  bool AnalyzeConstrained(const StructuredText& text, std::vector<std::string>& lines);
  bool CheckResult(const StructuredText& text);
  bool BuildFeatureLines(const StructuredText& text);
  bool IsNumeralRun(const StructuredTextWord& word, size_t lineIndex) const;
  std::string MergeExplicitWord(const StructuredTextWord& word, size_t& lineIndex) const;
  bool LookUpUserPronunciation(const StructuredTextWord& word, const std::string& pronunciation,
                               std::string& accent, std::string& chainRule);
  size_t CountMorae(const std::string& pronunciation) const;

  Mecab mecab_;
  Utf8CharRange charRange_;
  std::vector<bool> retryMarks_;
  std::vector<std::string> rawLines_;
  std::vector<std::string> featureLines_;
  TrieTree<const unsigned char*> trie_;
  std::vector<std::string> moraList_;
  std::vector<std::string> compoundPos_;
  std::vector<std::string> posList_;
  std::vector<std::string> posGroup1List_;
  std::vector<std::string> posGroup2List_;
  std::vector<std::string> posGroup3List_;
};

// Splits a feature line at "," keeping empty fields; an empty line has no
// field.
std::vector<std::string> SplitFeatureFields(const std::string& line);
// Removes every devoicing mark "’" (U+2019).
std::string RemoveDevoicingMarks(const std::string& text);
// A line of a numeral: group 1 "数" or group 2 "助数詞".
bool IsNumeralLine(const std::vector<std::string>& fields);

}  // namespace plloquen2
