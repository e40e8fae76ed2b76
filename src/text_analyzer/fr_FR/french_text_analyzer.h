#pragma once

// The French front end (fr_FR): cuts a sentence into words and elided
// forms, places pauses after punctuation and at sentence breaks, and
// pronounces every word from the dictionaries (choosing liaison forms by
// the next word) or through the letter-to-sound transducer. With a list of
// the phonemes actually spoken, the pauses follow that list instead. It
// also answers the syllable ends of one written word. All tables come from
// the locale's "dict.bin", "ssep.bin" and an optional user dictionary.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/char_replacer.h"
#include "foundation/text/string_converter.h"
#include "foundation/text/utf8_char_range.h"
#include "math/crfpp/crf_classifier.h"
#include "text_analyzer/fr_FR/french_phrase_analyzer.h"
#include "text_analyzer/fr_FR/french_pronunciation_analyzer.h"
#include "text_analyzer/fr_FR/french_unknown_word_analyzer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"

namespace plloquen2 {

class FrenchTextAnalyzer : public IStructuredTextAnalyzer, public ISyllableSeparator {
 public:
  static constexpr int kLanguage = 6;
  static constexpr uint16_t kDictMajorVersion = 1;
  static constexpr uint16_t kDictMinorVersion = 0;

  FrenchTextAnalyzer();
  ~FrenchTextAnalyzer() override;
  FrenchTextAnalyzer(const FrenchTextAnalyzer&) = delete;
  FrenchTextAnalyzer& operator=(const FrenchTextAnalyzer&) = delete;

  bool Analyze(StructuredText& text, const std::vector<std::string>* phonemes) override;
  std::string ReplaceChar(const std::string& text) const override { return replacer_.ReplaceChar(text); }
  int GetLanguage() const override { return kLanguage; }
  const ICharRange& GetCharRange() const override { return charRange_; }
  bool Reset() { return true; }

  // One entry per byte of the word, not 0 where a syllable ends after it:
  // from the dictionaries' "SYLLABLE" attribute (as written, then
  // lower-cased) or from the syllable classifier. False when no source
  // answers; no exception leaves it.
  bool Separate(const std::string& word, std::vector<uint64_t>& boundaries) override;
  bool GetSyllableBoundariesFromDictionary(const WordDictionary& dictionary, const std::string& word,
                                           std::vector<uint64_t>& boundaries) const;
  bool GetSyllableBoundaries(const std::string& word, std::vector<uint64_t>& boundaries);

  // Makes the acoustic-phrase ends between words follow the pauses ("pau")
  // of the list; false when the list does not fit the analysed phonemes.
  bool ReflectPauses(const std::vector<std::string>& phonemes, StructuredText& text) const;

  // The entries "fr_FR/dict.bin", "fr_FR/ssep.bin" and the optional
  // "fr_FR/user.dict". False for bad data; a missing "ssep.bin" entry
  // throws the stream dictionary's error.
  bool Load(StreamDictionary& data);
  bool LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath);
  // version, configuration, word ids, system dictionary, letter-to-sound
  // transducer. Throws StreamException for a wrong version or a bad stream.
  void LoadCompiledDictFromStream(IInputStream& stream);
  void Clear();

  const Configuration& GetConfiguration() const { return configuration_; }
  const StringIdTree& GetWordIds() const { return wordIds_; }
  const FrenchPronunciationAnalyzer& GetPronunciationAnalyzer() const { return pronunciation_; }
  const FrenchUnknownWordAnalyzer& GetUnknownWordAnalyzer() const { return unknownWords_; }
  const StringConverter& GetLowerConverter() const { return lower_; }
  const WordDictionary& GetSystemDictionary() const { return systemDictionary_; }

 private:
  Configuration configuration_;
  StringIdTree wordIds_;
  CharReplacer replacer_;
  WordDictionary systemDictionary_;
  WordDictionary userDictionary_;
  CrfClassifier syllableClassifier_;
  FrenchUnknownWordAnalyzer unknownWords_;
  FrenchPronunciationAnalyzer pronunciation_;
  StringConverter lower_;
  FrenchPhraseAnalyzer phraseAnalyzer_;
  std::vector<std::string> multibyteLetters_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
