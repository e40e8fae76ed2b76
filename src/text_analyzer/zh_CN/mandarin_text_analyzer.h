#pragma once

// The Mandarin front end (zh_CN): spells out numbers, cuts the sentence into
// runs of word characters and of marks, segments the runs into words with
// pinyin, tones, phonemes and tags through the pronunciation transducer (the
// user's words compiled into it at load), ends acoustic phrases at pause
// marks or where a given phoneme sequence pauses, and tags every acoustic
// phrase with the phrase types of the marks that close it. Data: the
// locale's "dict.bin", "initial.bin", "final.bin" and an optional
// "user.dict".

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"
#include "text_analyzer/zh_CN/mandarin_phrase_analyzer.h"
#include "text_analyzer/zh_CN/mandarin_pronunciation_analyzer.h"
#include "text_analyzer/zh_CN/mandarin_syllable_to_phoneme.h"
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2 {

class MandarinTextAnalyzer : public IStructuredTextAnalyzer {
 public:
  static constexpr int kLanguage = 3;
  static constexpr uint16_t kDictMajorVersion = 1;
  static constexpr uint16_t kDictMinorVersion = 0;

  MandarinTextAnalyzer();
  ~MandarinTextAnalyzer() override;
  MandarinTextAnalyzer(const MandarinTextAnalyzer&) = delete;
  MandarinTextAnalyzer& operator=(const MandarinTextAnalyzer&) = delete;

  // Analyses one sentence in place. With phonemes, the acoustic phrases
  // follow the pauses of that sequence instead of the pause marks. False
  // for an empty sentence or a failed stage; the text stays as far as the
  // analysis got.
  bool Analyze(StructuredText& text, const std::vector<std::string>* phonemes) override;
  int GetLanguage() const override { return kLanguage; }
  const ICharRange& GetCharRange() const override { return charRange_; }
  // Nothing to reset between texts; always true.
  virtual bool Reset() { return true; }

  // The entries "zh_CN/dict.bin", "zh_CN/initial.bin", "zh_CN/final.bin"
  // and the optional "zh_CN/user.dict". False for missing or bad data or a
  // user dictionary that cannot be compiled; a component's exception (a
  // band width that is not a number, a priority cost that is not a number)
  // leaves it.
  bool Load(StreamDictionary& data);
  // The same from directory/zh_CN/ and a user dictionary file (empty path
  // for none).
  bool LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath);
  // The dict.bin container: version, configuration, number input symbols,
  // character symbols, mark symbols, pronunciation symbols, number
  // transducer, pronunciation transducer, syllable table. Throws
  // StreamException for a wrong version or a bad stream.
  void LoadCompiledDictFromStream(IInputStream& stream);
  void Clear();

  // Fills the phrase types from "PHRASE_TYPES": rows at ";", mark texts of a
  // row at runs of ",".
  void LoadPhraseTypes();
  // Gives every acoustic phrase "_lang_dependent_attr1": the bit set of the
  // phrase types one of whose marks occurs in the mark words that close it
  // (an empty mark text always matches).
  void SetPhraseTypeAttributes(StructuredText& text) const;
  // Copies "pos" into "_word_class" on words that are not marks and have no
  // word class yet.
  static void SetWordClassFromPos(StructuredText& text);

  const Configuration& GetConfiguration() const { return configuration_; }
  const StringIdTree& GetNumberInputSymbols() const { return numberInputSymbols_; }
  const StringIdTree& GetCharacterSymbols() const { return characterSymbols_; }
  const StringIdTree& GetMarkSymbols() const { return markSymbols_; }
  const StringIdTree& GetPronunciationSymbols() const { return pronunciationSymbols_; }
  const WfstNetwork& GetNumberTransducer() const { return numberTransducer_; }
  const WfstNetwork& GetPronunciationTransducer() const { return pronunciationTransducer_; }
  const SyllableToPhonemesTable& GetSyllableTable() const { return syllableTable_; }
  const std::vector<std::vector<std::string>>& GetPhraseTypes() const { return phraseTypes_; }

 private:
  bool EstimatePhrases(StructuredText& text, const std::vector<std::string>& phonemes) const;

  Configuration configuration_;
  StringIdTree numberInputSymbols_;
  StringIdTree characterSymbols_;
  StringIdTree markSymbols_;
  StringIdTree pronunciationSymbols_;
  WfstNetwork numberTransducer_;
  WfstNetwork pronunciationTransducer_;
  SyllableToPhonemesTable syllableTable_;
  MandarinSyllableToPhoneme syllableEstimator_;
  WordDictionary userDictionary_;
  MandarinTextNormalizer normalizer_;
  MandarinPronunciationAnalyzer pronunciation_;
  MandarinPhraseAnalyzer phraseAnalyzer_;
  std::vector<std::vector<std::string>> phraseTypes_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2
