#pragma once

// The English front end: normalises a sentence, cuts it into words and
// marks, tags parts of speech and word classes, pronounces every word
// (dictionaries, then letter-to-sound), applies the connected-speech rules
// ("the" before a vowel, "'s", phrase breaks, non-rhotic linking, linking,
// flapping), predicts ToBI and writes the "pronunciation" and "phoneme"
// attributes. en_US and en_AU run the same code on their own data.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/table/id_converter.h"
#include "foundation/table/string_id_map.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/char_replacer.h"
#include "foundation/text/utf8_char_range.h"
#include "math/crfpp/crf_classifier.h"
#include "text_analyzer/en_US/english_connected_speech.h"
#include "text_analyzer/en_US/english_phrase_analyzer.h"
#include "text_analyzer/en_US/english_pos_analyzer.h"
#include "text_analyzer/en_US/english_text_normalizer.h"
#include "text_analyzer/en_US/english_tobi_analyzer.h"
#include "text_analyzer/en_US/english_unknown_word_analyzer.h"
#include "text_analyzer/en_US/linking_converter.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"

namespace plloquen2 {

class EnglishPosInfo;

class EnglishTextAnalyzer : public IStructuredTextAnalyzer, public ISyllableSeparator {
 public:
  // The minor version of the dict.bin layout written and read here.
  static constexpr uint16_t kDictMajorVersion = 1;
  static constexpr uint16_t kDictMinorVersion = 0;
  // The break scale every load leaves.
  static constexpr double kLoadedBreakScale = 2.5;

  explicit EnglishTextAnalyzer(int language);
  ~EnglishTextAnalyzer() override;
  EnglishTextAnalyzer(const EnglishTextAnalyzer&) = delete;
  EnglishTextAnalyzer& operator=(const EnglishTextAnalyzer&) = delete;

  bool Analyze(StructuredText& text, const std::vector<std::string>* phonemes) override;
  std::string ReplaceChar(const std::string& text) const override;
  int GetLanguage() const override { return language_; }
  const ICharRange& GetCharRange() const override { return charRange_; }
  virtual void Reset();

  // One word's syllable ends (byte offsets after each syllable).
  bool Separate(const std::string& word, std::vector<uint64_t>& boundaries) override;

  // The entries "<locale>/dict.bin", "tobi.bin", "ssep.bin" and the
  // optional "user.dict". False for bad data; a missing tobi.bin or
  // ssep.bin entry throws the dictionary's std::out_of_range.
  bool Load(StreamDictionary& data);
  // The same entries from directory/<locale>/; an empty user-dictionary
  // path means none.
  bool LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath);
  // The dict.bin container; throws StreamException (and the objects' own
  // errors) for a bad one.
  void LoadCompiledDictFromStream(IInputStream& stream);
  bool LoadNonRhoticLinkingRules();

  // "ENGLISH_LINKING", "ENGLISH_FLAPPING" (true/false texts) and
  // "PHRASE_BREAK_SCALE", in that order. False for an unknown switch text.
  bool SetAdditionalConfiguration(const Configuration& additional);

  bool IsLinkingOn() const { return linking_; }
  bool IsFlappingOn() const { return flapping_; }
  double GetBreakScale() const { return phraseAnalyzer_.GetBreakScale(); }
  const Configuration& GetConfiguration() const { return configuration_; }
  const NonRhoticLinkingRules& GetNonRhoticLinkingRules() const { return nonRhoticRules_; }

  // The analyzer's own steps, public for their tests.
  static void EnsureSentenceEndMark(StructuredText& text);
  void ConvertPos(EnglishPosInfo& info) const;
  void AssignWordClasses(EnglishPosInfo& info) const;
  static void ReflectTheBeforeVowel(StructuredText& text);
  static void MergePossessiveS(StructuredText& text);
  static void DeleteEmptyWords(StructuredText& text);
  static void BuildPronunciationAttributes(StructuredText& text);

 private:
  int language_;
  Configuration configuration_;
  StringIdTree wordIds_;
  StringIdMap detailedPosTable_;
  StringIdMap posTable_;
  StringIdMap wordClassTable_;
  StringIdMap fourthTable_;
  CharReplacer replacer_;
  EnglishTextNormalizer normalizer_;
  WordDictionary systemDictionary_;
  WordDictionary userDictionary_;
  EnglishPosAnalyzer posAnalyzer_;
  IdConverter posConverter_;
  IdConverter wordClassConverter_;
  EnglishPhraseAnalyzer phraseAnalyzer_;
  EnglishTobiAnalyzer tobiAnalyzer_;
  LinkingConverter linkingConverter_;
  CrfClassifier syllableClassifier_;
  EnglishUnknownWordAnalyzer unknownWords_;
  bool flapping_ = true;
  bool linking_ = true;
  NonRhoticLinkingRules nonRhoticRules_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
