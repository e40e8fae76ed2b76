#pragma once

// Trains the English letter-to-sound models from the pronunciation
// lexicon: letter syllable ends from a letter-phone alignment, a one-column
// CRF over the letters (an averaged perceptron) and three decision trees
// (greedy, by entropy, with text-equality questions) over the letter
// syllables' feature rows. A fixed set of words is held out for the tests.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "lexicon.h"
#include "text_analyzer/en_US/english_unknown_word_analyzer.h"

namespace plloquen2::english_data {

// One lexicon word: lower-case letters and its phone syllables (no stress
// digits).
struct LtsWord {
  std::string letters;
  std::vector<std::vector<std::string>> syllables;
};

// The words of letters only (lower-cased; the first entry of a homograph).
std::vector<LtsWord> LtsWords(const std::vector<LexiconEntry>& lexicon);

// Phones per letter (each an empty, one- or two-phone list) by dynamic
// programming over the plausible correspondences; false when the word does
// not align.
bool AlignLetters(const std::string& letters, const std::vector<std::string>& phones,
                  std::vector<std::vector<std::string>>& perLetter);

// The labels "0"/"1" per letter (1: a syllable ends after it) and the
// phones of each letter syllable; false when the word does not align.
bool LetterSyllables(const LtsWord& word, std::vector<std::string>& labels,
                     std::vector<std::vector<std::string>>& syllablePhones);

struct LtsModels {
  std::string ssep;                        // the CRF model block
  EnglishUnknownWordAnalyzer trees;        // onset, nucleus, coda
  std::vector<std::string> heldOut;        // words left out of training
  size_t trainingWords = 0;
  size_t skippedWords = 0;                 // did not align
};

// kHeldOut words chosen by a fixed seed are held out.
constexpr size_t kHeldOut = 2000;
void TrainLetterToSound(const std::vector<LexiconEntry>& lexicon, LtsModels& models);

}  // namespace plloquen2::english_data
