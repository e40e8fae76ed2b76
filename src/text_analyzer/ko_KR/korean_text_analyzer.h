#pragma once

// The Korean front end (ko_KR): cuts a sentence into vocabulary words and
// punctuation, reads digit strings as Korean numbers, ends acoustic phrases
// after sentence punctuation and pronounces every word from its Hangul
// spelling by the standard sound-change rules. All tables come from the
// locale's "dict.bin" and an optional user dictionary.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/char_replacer.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/ko_KR/korean_number_normalizer.h"
#include "text_analyzer/ko_KR/korean_phrase_analyzer.h"
#include "text_analyzer/ko_KR/korean_pronunciation_analyzer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"

namespace plloquen2 {

class KoreanTextAnalyzer : public IStructuredTextAnalyzer, public ISyllableSeparator {
 public:
  static constexpr int kLanguage = 5;
  static constexpr uint16_t kDictMajorVersion = 1;
  static constexpr uint16_t kDictMinorVersion = 0;

  KoreanTextAnalyzer();
  ~KoreanTextAnalyzer() override;
  KoreanTextAnalyzer(const KoreanTextAnalyzer&) = delete;
  KoreanTextAnalyzer& operator=(const KoreanTextAnalyzer&) = delete;

  // Analyses one sentence in place; false for an empty sentence or a
  // failed step. A phoneme sequence to fit is not used by this front end.
  bool Analyze(StructuredText& text, const std::vector<std::string>* phonemes) override;
  std::string ReplaceChar(const std::string& text) const override;
  int GetLanguage() const override { return kLanguage; }
  const ICharRange& GetCharRange() const override { return charRange_; }
  bool Reset() { return true; }

  // One syllable per UTF-8 character: boundaries gets one entry per byte,
  // 1 at the last byte of each character, 0 elsewhere. False for an empty
  // word (boundaries unchanged).
  bool Separate(const std::string& word, std::vector<uint64_t>& boundaries) override;

  // The entries "ko_KR/dict.bin" and the optional "ko_KR/user.dict". False
  // for missing or bad data.
  bool Load(StreamDictionary& data);
  // The same from directory/ko_KR/dict.bin and a user dictionary file
  // (empty path for none).
  bool LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath);
  // The dict.bin container: version, configuration, vocabulary, system
  // dictionary. Throws StreamException for a wrong version or a bad stream.
  void LoadCompiledDictFromStream(IInputStream& stream);
  void Clear();

  const Configuration& GetConfiguration() const { return configuration_; }
  const StringIdTree& GetVocabulary() const { return vocabulary_; }
  const KoreanInfo& GetInfo() const { return pronunciation_.GetInfo(); }
  const KoreanPronunciationAnalyzer& GetPronunciationAnalyzer() const { return pronunciation_; }

 private:
  Configuration configuration_;
  StringIdTree vocabulary_;
  CharReplacer replacer_;
  WordDictionary systemDictionary_;
  WordDictionary userDictionary_;
  KoreanNumberNormalizer numberNormalizer_;
  KoreanPronunciationAnalyzer pronunciation_;
  KoreanPhraseAnalyzer phraseAnalyzer_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
