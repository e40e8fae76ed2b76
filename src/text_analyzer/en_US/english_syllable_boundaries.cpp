/*
 * Finds where the syllables of a written word end by asking dictionaries first and a letter
 * classifier last. Both kinds of source work on the word after character replacement, so their
 * per-byte entries are carried back to the bytes of the word that was passed in. The caller's
 * vector is assigned only when a source succeeds, so a failed attempt leaves it as it was for the
 * next one.
 */
#include "text_analyzer/en_US/english_syllable_boundaries.h"

#include <stdexcept>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

// Maps per-byte entries of the replaced text back to the bytes of the word.
std::vector<uint64_t> MapBack(const std::vector<uint64_t>& replaced, const CharReplacer::PositionRecord& positions,
                              size_t wordSize) {
  // Walks the replacement records with running end positions in both texts and copies the entry at
  // the end of each output piece to the end of its input piece. For records (3,1) and (1,1) with
  // entries 1, 1, the four input bytes get 0, 0, 1, 1. An entry inside an output piece has no
  // counterpart and is dropped.
  std::vector<uint64_t> result(wordSize, 0);
  size_t inputEnd = 0, outputEnd = 0;
  for (const auto& [inputLength, outputLength] : positions) {
    inputEnd += inputLength;
    outputEnd += outputLength;
    // Guards the index below: while no input byte has been consumed there is no byte to mark.
    if (inputEnd == 0 || inputEnd > wordSize) continue;
    if (outputEnd > 0 && outputEnd <= replaced.size()) result[inputEnd - 1] = replaced[outputEnd - 1];
  }
  return result;
}

}  // namespace

bool GetSyllableBoundariesFromDictionary(const WordDictionary& dictionary, const CharReplacer& replacer,
                                         const IStringIdMapper& wordIds, const std::string& word,
                                         std::vector<uint64_t>& boundaries) {
  CharReplacer::PositionRecord positions;
  const std::string replaced = replacer.ReplaceChar(word, &positions);
  if (replaced.empty()) return false;
  std::vector<uint64_t> entries(replaced.size(), 0);
  const uint64_t id = wordIds.GetId(replaced);
  if (id == 0) return false;
  const WordDictionary::CandidateList candidates = dictionary.GetCandidateList(id);
  for (uint64_t i = 0; i < candidates.GetCount(); ++i) {
    const std::string syllables = candidates.GetCandidate(i).GetAttribute("SYLLABLE");
    if (syllables.empty()) continue;
    const StringTokenizer pieces(syllables, "|");
    long previous = 0;
    for (const std::string& piece : pieces.GetTokens()) {
      if (!IsInteger(piece)) return false;
      const long value = std::stoi(piece, nullptr, 10);
      // Positions count from 1, may not go backwards and must lie within the replaced word;
      // otherwise the index in the next line would leave the vector.
      if (value <= 0 || value < previous || static_cast<size_t>(value) > replaced.size()) return false;
      ++entries[static_cast<size_t>(value) - 1];
      previous = value;
    }
    // The word's end always closes a syllable, even if the attribute omits it. For a five-byte
    // word, "2" and "2|5" both give 0, 1, 0, 0, 1.
    if (entries.back() == 0) entries.back() = 1;
    // With no change by the replacer the entries already fit the word byte for byte.
    boundaries = replaced == word ? entries : MapBack(entries, positions, word.size());
    return true;
  }
  return false;
}

bool GetSyllableBoundariesFromClassifier(CrfClassifier& classifier, const CharReplacer& replacer,
                                         const std::string& word, std::vector<uint64_t>& boundaries) {
  if (!classifier.IsLoaded()) return false;
  CharReplacer::PositionRecord positions;
  const std::string replaced = replacer.ReplaceChar(word, &positions);
  if (replaced.empty()) return false;
  std::vector<std::vector<std::string>> rows;
  for (char c : replaced) rows.push_back({std::string(1, c)});
  std::vector<std::string> labels;
  if (!classifier.estimate(rows, labels)) return false;
  // The loop below writes one entry per label, so more labels than bytes would run past the end of
  // entries.
  if (labels.size() != replaced.size()) {
    throw std::logic_error(
        "EnglishTextAnalyzer::GetSyllableBoundaries() Crf classifier returned vector of invalid size.");
  }
  std::vector<uint64_t> entries(replaced.size(), 0);
  for (size_t j = 0; j < labels.size(); ++j) entries[j] = labels[j].empty() ? 0 : std::stoull(labels[j], nullptr, 10);
  // Set whatever the last label says, for the same reason as in the dictionary case.
  entries.back() = 1;
  boundaries = replaced == word ? entries : MapBack(entries, positions, word.size());
  return true;
}

bool SeparateSyllables(const WordDictionary& userDictionary, const WordDictionary& systemDictionary,
                       CrfClassifier& classifier, const CharReplacer& replacer, const IStringIdMapper& wordIds,
                       const std::string& word, std::vector<uint64_t>& boundaries) {
  try {
    if (GetSyllableBoundariesFromDictionary(userDictionary, replacer, wordIds, word, boundaries)) return true;
    if (GetSyllableBoundariesFromDictionary(systemDictionary, replacer, wordIds, word, boundaries)) return true;
    // The spelling as given goes first, so an entry with capitals wins over a lower-case one.
    // Lowering only ASCII letters keeps the byte count, so the boundaries still fit the original
    // word.
    std::string lower = word;
    ToLowerAscii(lower);
    if (GetSyllableBoundariesFromDictionary(userDictionary, replacer, wordIds, lower, boundaries)) return true;
    if (GetSyllableBoundariesFromDictionary(systemDictionary, replacer, wordIds, lower, boundaries)) return true;
    return GetSyllableBoundariesFromClassifier(classifier, replacer, lower, boundaries);
  } catch (...) {
    return false;
  }
}

}  // namespace plloquen2
