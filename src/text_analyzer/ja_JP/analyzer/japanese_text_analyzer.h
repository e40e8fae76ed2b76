#pragma once

// The Japanese language analyzer: loads its steps from the data entries
// under "ja_JP.UTF-8" and runs them over a document in a fixed order (word
// preparation, morphological analysis, NJD passes, transfer of the nodes
// into the words, word and phrase steps, morae and phonemes, neural accent
// estimation, style marks).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/language/language.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer.h"
#include "text_analyzer/ja_JP/analyzer/japanese_mecab_analyzer.h"
#include "text_analyzer/ja_JP/mora_phoneme/japanese_mora_phoneme_analyzer.h"
#include "text_analyzer/ja_JP/open_jtalk/open_jtalk_analyzer.h"
#include "text_analyzer/ja_JP/phrase/japanese_phrase_analyzer.h"
#include "text_analyzer/ja_JP/phrase/japanese_word_analyzer.h"
#include "text_analyzer/ja_JP/style/japanese_style_analyzer_interface.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"

namespace plloquen2 {

class JapaneseTextAnalyzer : public IStructuredTextAnalyzer {
 public:
  // One record of "NJD_POS_CONVERT_LIST": a part of speech, its three
  // subdivisions ("*" matches any) and the key of "LABEL_POS_TABLE".
  struct PosConversion {
    std::string pos;
    std::string group1;
    std::string group2;
    std::string group3;
    std::string labelKey;
  };

  // The factory hands every analyzer its language; the Japanese one has
  // only one.
  explicit JapaneseTextAnalyzer(Language language = LANGUAGE_JA_JP);
  ~JapaneseTextAnalyzer() override;
  JapaneseTextAnalyzer(const JapaneseTextAnalyzer&) = delete;
  JapaneseTextAnalyzer& operator=(const JapaneseTextAnalyzer&) = delete;

  // Loads every step from the entries under "ja_JP.UTF-8". False for bad
  // data (the analyzer is then cleared); a missing required entry throws
  // std::out_of_range.
  bool Load(const StreamDictionary& data);
  // The entries as files of directory/ja_JP.UTF-8/, the user dictionary
  // from its own path (empty for none).
  bool LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath);
  void Clear();
  bool Reset() { return true; }

  bool Analyze(StructuredText& text, const std::vector<std::string>* phonemes) override;
  int GetLanguage() const override { return LANGUAGE_JA_JP; }
  const ICharRange& GetCharRange() const override { return charRange_; }

  // The morphological analysis and the NJD steps of prepared words, which
  // leave the node list that TransferNodes reads. Analyze frees that list
  // once the nodes are transferred.
  bool RunMorphologicalAndNjdSteps(StructuredText& text);
  // Makes words and NJD nodes correspond one to one and copies the node
  // data into the words. False when the node spans do not fit the words.
  bool TransferNodes(const std::string& inputText, StructuredText& text);
  // The label word class of a part of speech through the conversion list
  // and "LABEL_POS_TABLE"; "xx" when none applies.
  std::string GetWordClass(const std::string& pos, const std::string& group1, const std::string& group2,
                           const std::string& group3) const;

  bool IsNeuralAccentLoaded() const { return neuralAccentAnalyzer_.IsLoaded(); }
  // The completion of user-dictionary entries, as loaded from dict.bin.
  const JapaneseWordInfoComplementer& GetComplementer() const { return complementer_; }

 private:
  bool LoadEntries(const StreamDictionary& data);
  // Every step but the neural accent model, from the settings and dict.bin
  // read on from where the settings end.
  bool LoadSteps(const StreamDictionary& data, const Configuration& settings, IInputStream& dict);
  // The part of the language data LoadEntries is reading, named in the
  // diagnostic of a failed load.
  const char* loadingPart_ = "";
  bool LoadNeuralAccent(const StreamDictionary& data, const Configuration& settings);
  void PrepareWords(StructuredText& text) const;
  bool NormalisePronunciations(StructuredText& text) const;
  void WriteLabelAttributes(StructuredText& text) const;

  Utf8CharRange charRange_;
  JapaneseWordInfoComplementer complementer_;
  JapaneseMecabAnalyzer mecabAnalyzer_;
  OpenJTalkAnalyzer openJTalkAnalyzer_;
  JapaneseWordAnalyzer wordAnalyzer_;
  JapanesePhraseAnalyzer phraseAnalyzer_;
  std::unique_ptr<IJapaneseStyleAnalyzer> styleAnalyzer_;
  JapaneseMoraPhonemeAnalyzer moraPhonemeAnalyzer_;
  JapaneseNeuralAccentAnalyzer neuralAccentAnalyzer_;
  std::vector<PosConversion> posConversions_;
  std::map<std::string, std::string> ctypeConversions_;
  std::map<std::string, std::string> cformConversions_;
  std::map<std::string, std::string> labelPosTable_;
  std::map<std::string, std::string> labelCtypeTable_;
  std::map<std::string, std::string> labelCformTable_;
  std::map<std::string, std::string> specialPronTable_;
};

// The high/low letters of a word of n morae with accent a (a > n counts as
// 0): lhh..h for 0, hll..l for 1, l, a-1 times h, then l otherwise. False,
// out unchanged, for n = 0.
bool MakeHighLowPattern(size_t n, int a, std::string& out);

// Sets the attribute unless the name or value is null or the value is "*".
void SetAttributeUnlessAsterisk(StructuredTextWord& word, const char* name, const std::string* value);

// The first bytes of text up to limit, cut where a UTF-8 character starts
// so that no character is split.
std::string CutAtCharacterBoundary(const std::string& text, size_t limit);

// A pronunciation in katakana only: hiragana become katakana; katakana,
// "ー" and "’" stay; every other character is dropped. False when the last
// character is cut short. Results of 1024 bytes or more keep 1023.
bool NormalisePronunciation(const std::string& value, const ICharRange& range, std::string& out);

}  // namespace plloquen2
