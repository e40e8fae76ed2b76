#pragma once

// Segments the runs of Mandarin word characters into words and pronounces
// them through the pronunciation transducer. The transducer reads one
// character per input label and writes, per word, its syllables (pinyin
// with a tone digit), tags "<name:value>" (the tag "<length:N>" says how
// many input characters the word covers, any other gives the word an
// attribute such as "pos") and the word-boundary symbol. Each word gets
// "pronunciation", its tags and one syllable per pinyin syllable, with the
// phonemes from the syllable table or, failing that, from the syllable
// estimator and the tone in "_lang_dependent_flag". A word given a
// "pronunciation" on input is pronounced from that text.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/table/wfst_network.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/zh_CN/mandarin_syllable_to_phoneme.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2 {

class MandarinPronunciationAnalyzer {
 public:
  static constexpr uint64_t kDefaultSearchBandWidth = 128;
  // Runs longer than this are decoded in overlapping windows.
  static constexpr size_t kWindowCharacters = 256;
  static constexpr size_t kWindowOverlap = 32;

  // One word read off the transducer's best path.
  struct DecodedWord {
    std::vector<std::string> characters;  // one UTF-8 character each
    std::vector<std::string> syllables;
    std::vector<std::pair<std::string, std::string>> tags;  // (name, value)
  };

  // The completed words of one decoding and the parts of the word being
  // read.
  class DecodedWordList {
   public:
    // Moves the pending parts into a new completed word when any of them is
    // not empty.
    void Close();
    void Clear();

    std::vector<std::unique_ptr<DecodedWord>>& GetWords() { return words_; }
    const std::vector<std::unique_ptr<DecodedWord>>& GetWords() const { return words_; }
    DecodedWord& GetPending() { return pending_; }

   private:
    std::vector<std::unique_ptr<DecodedWord>> words_;
    DecodedWord pending_;
  };

  // Every reference is borrowed and must outlive the analyzer.
  MandarinPronunciationAnalyzer(const IStringIdMapper& characterSymbols, const IStringIdMapper& pronunciationSymbols,
                                const WfstNetwork& transducer, const SyllableToPhonemesTable& table,
                                MandarinSyllableToPhoneme& estimator);
  virtual ~MandarinPronunciationAnalyzer() = default;
  MandarinPronunciationAnalyzer(const MandarinPronunciationAnalyzer&) = delete;
  MandarinPronunciationAnalyzer& operator=(const MandarinPronunciationAnalyzer&) = delete;

  // "WORD_BOUNDARY_SYMBOL", "BEGIN_SYMBOL" and "END_SYMBOL" replace the
  // symbols when not empty; "DICT_SEARCH_BAND_WIDTH", when not empty, is
  // read with std::stoull (its std::invalid_argument / std::out_of_range
  // leave Load). False, with the width unchanged, for a width of 0.
  bool Load(const Configuration& configuration);

  // Pronounces every word that is not a mark. False when neither the whole
  // run nor its characters one by one can be decoded, or when a decoded
  // syllable has no phonemes; the words before are already written.
  bool Analyze(StructuredText& text);

  const std::string& GetWordBoundarySymbol() const { return wordBoundarySymbol_; }
  const std::string& GetBeginSymbol() const { return beginSymbol_; }
  const std::string& GetEndSymbol() const { return endSymbol_; }
  uint64_t GetSearchBandWidth() const { return searchBandWidth_; }

  // "<name:value>" cut at runs of ":" into exactly two trimmed, non-empty
  // pieces; the name lower-cased. False for anything else.
  static bool ParseTag(const std::string& text, std::string& name, std::string& value);

 private:
  enum class WalkMode { kWhole, kSingleCharacter };

  bool PronounceGiven(const std::string& pronunciation, StructuredText::Word& word);
  bool DecodeWhole(const std::vector<std::string>& characters, DecodedWordList& list);
  // One decoding of the characters between the begin and the end symbol.
  bool DecodeSpan(const std::vector<std::string>& characters, DecodedWordList& list);
  bool DecodePerCharacter(const std::vector<std::string>& characters, DecodedWordList& list);
  // Reads the output labels of one best path into the list; cursor is the
  // index of the next input character a "length" tag takes.
  bool WalkOutputs(const std::vector<uint64_t>& outputs, const std::vector<std::string>& characters, size_t& cursor,
                   WalkMode mode, DecodedWordList& list) const;
  bool WriteDecodedWord(const DecodedWord& decoded, StructuredText& text, size_t& index, bool last);
  bool AddSyllables(const std::vector<std::string>& syllables, StructuredText::Word& word);
  std::vector<std::string> CutCharacters(const std::string& text) const;

  const IStringIdMapper& characterSymbols_;
  const IStringIdMapper& pronunciationSymbols_;
  const WfstNetwork& transducer_;
  const SyllableToPhonemesTable& table_;
  MandarinSyllableToPhoneme& estimator_;
  Utf8CharRange charRange_;
  std::string wordBoundarySymbol_ = "<wb>";
  std::string beginSymbol_ = "<s>";
  std::string endSymbol_ = "</s>";
  uint64_t searchBandWidth_ = kDefaultSearchBandWidth;
};

}  // namespace plloquen2
