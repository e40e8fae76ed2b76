/*
 * Turns a lower-cased word into syllables by feeding its bytes through a transducer and parsing
 * the joined output labels. The symbol table serves both ends, giving ids for the input bytes and
 * strings for the output labels, so it must belong to the same network. Two helpers count and step
 * over UTF-8 characters.
 */
#include "text_analyzer/fr_FR/french_unknown_word_analyzer.h"

#include <stdexcept>
#include <vector>

#include "math/wfst/wfst_decoder.h"
#include "text_analyzer/fr_FR/french_pronunciation_text.h"

namespace plloquen2 {

void FrenchUnknownWordAnalyzer::FromStream(IInputStream& stream) {
  network_.Clear();
  symbols_.FromStream(stream);
  network_.FromStream(stream);
}

void FrenchUnknownWordAnalyzer::ToStream(IOutputStream& stream) const {
  symbols_.ToStream(stream);
  network_.ToStream(stream);
}

bool FrenchUnknownWordAnalyzer::Pronounce(const std::string& text, const StringConverter& lower, bool liaison,
                                          StructuredTextWord& word, uint64_t bandWidth) const {
  std::string input = lower.Convert(text);
  // The marker is added after lower-casing, so the conversion rules never see it.
  if (liaison) input += "<l>";
  return Decode(input, bandWidth, word);
}

bool FrenchUnknownWordAnalyzer::Decode(const std::string& input, uint64_t bandWidth, StructuredTextWord& word) const {
  WfstDecoder decoder(&network_);
  decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
  decoder.SetSearchBandWidth(bandWidth);
  for (char byte : input) {
    const uint64_t id = symbols_.GetId(std::string(1, byte));
    // A byte without a symbol, or one the network cannot follow, ends the attempt before anything
    // is appended to the word.
    if (id == 0 || !decoder.Step(id)) return false;
  }
  if (!decoder.Finish() || decoder.GetHypothesisCount() == 0) return false;
  std::vector<uint64_t> labels;
  // Lower scores rank first under the policy set above, so result 0 is the best one.
  decoder.GetResult(0, labels);
  std::string pronunciation;
  // The labels are joined before parsing, so a separator may come from within a label.
  for (uint64_t label : labels) pronunciation += symbols_.GetString(label);
  return AppendPronunciationSyllables(pronunciation, word, [](const std::string&) { return std::string("xx"); });
}

uint64_t GetUtf8CharCount(const std::string& text, const ICharRange& range) {
  uint64_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const size_t length = range.GetCharSize(static_cast<unsigned char>(text[i]));
    i += length == 0 ? 1 : length;
  }
  return count;
}

// On "été", two characters from 0 lead to byte 3. A count of 0 returns start unchecked, and ending
// exactly at the text's size is allowed.
uint64_t GetUtf8ByteIdx(const std::string& text, uint64_t count, uint64_t start, const ICharRange& range) {
  uint64_t position = start;
  for (uint64_t i = 0; i < count; ++i) {
    if (position >= text.size()) {
      throw std::out_of_range("GetUtf8ByteIdx() Failed to get UTF8 byte index. Index is larger than string size.");
    }
    const size_t length = range.GetCharSize(static_cast<unsigned char>(text[position]));
    position += length == 0 ? 1 : length;
    if (position > text.size()) {
      throw std::runtime_error("GetUtf8ByteIdx() Failed to get UTF8 byte index. Number of characters is too large.");
    }
  }
  return position;
}

}  // namespace plloquen2
