/*
 * Loads the French tables and runs the sentence analysis and the syllable lookup on them. The
 * compiled dictionary comes first on loading, because the configuration and word ids inside it
 * feed the later tables. A sentence then passes through character replacement, word separation,
 * phrase analysis and pronunciation, each step working on the same structured text and a failure
 * ending the run. Given spoken phonemes, the phrase step is left out and the pauses are taken from
 * that list after pronunciation. Syllable lookup is a separate path that shares the dictionaries,
 * the replacer and the lower-case rules.
 */
#include "text_analyzer/fr_FR/french_text_analyzer.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "foundation/language/phoneme_names.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/stream_io.h"
#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/common/language_data_folder.h"
#include "text_analyzer/fr_FR/french_word_separator.h"

namespace plloquen2 {
namespace {

constexpr const char* kLocale = "fr_FR";

// Maps per-byte entries of the replaced text back to the bytes of the word:
// each replaced character's last entry lands on the last byte of the
// character it came from.
std::vector<uint64_t> MapBack(const std::vector<uint64_t>& replaced, const CharReplacer::PositionRecord& positions,
                              size_t wordSize) {
  // With the pairs (1,1) and (2,1), entries {0,1} become {0,0,1} for a word of three bytes: the
  // second pair ends at input byte 3 and output byte 2, so result[2] takes replaced[1].
  std::vector<uint64_t> result(wordSize, 0);
  size_t inputEnd = 0, outputEnd = 0;
  for (const auto& [inputLength, outputLength] : positions) {
    inputEnd += inputLength;
    outputEnd += outputLength;
    // An end of 0 has no byte before it to write to, and an end past the word has no slot.
    if (inputEnd == 0 || inputEnd > wordSize) continue;
    if (outputEnd > 0 && outputEnd <= replaced.size()) result[inputEnd - 1] = replaced[outputEnd - 1];
  }
  return result;
}

size_t CharSizeAt(const ICharRange& range, const std::string& text, size_t position) {
  // A byte that starts no known character counts as one byte, so the walks over a text always
  // advance.
  const size_t length = range.GetCharSize(static_cast<unsigned char>(text[position]));
  return length == 0 ? 1 : length;
}

}  // namespace

// The pronunciation analyzer keeps the addresses of these members, so the object must stay where
// it was built; the deleted copy operations guard this.
FrenchTextAnalyzer::FrenchTextAnalyzer()
    : pronunciation_(systemDictionary_, userDictionary_, unknownWords_), phraseAnalyzer_(lower_) {}

FrenchTextAnalyzer::~FrenchTextAnalyzer() { Clear(); }

// Loading appends to the multi-byte letters, so without the clearing here a second load would add
// its letters to the old ones.
void FrenchTextAnalyzer::Clear() {
  configuration_.Clear();
  wordIds_.Clear();
  replacer_.Clear();
  systemDictionary_.Clear();
  userDictionary_.Clear();
  syllableClassifier_.Clear();
  unknownWords_.Clear();
  pronunciation_.Clear();
  lower_.Clear();
  multibyteLetters_.clear();
}

// The order matters: the user dictionary needs the word ids, and the pronunciation tables,
// lower-case rules, replacer and letter list need the configuration, all read from "dict.bin".
// After a false return the tables read so far stay filled until the next load or clear.
bool FrenchTextAnalyzer::Load(StreamDictionary& data) {
  Clear();
  try {
    LoadCompiledDictFromStream(*data.GetByPath(kLocale, "/dict.bin"));
  } catch (const std::exception&) {
    return false;
  }
  const std::string userKey = std::string(kLocale) + "/user.dict";
  if (data.Contains(userKey) && !userDictionary_.LoadText(*data.Get(userKey), wordIds_)) return false;
  if (!syllableClassifier_.LoadFromStream(*data.GetByPath(kLocale, "/ssep.bin"))) return false;
  if (!pronunciation_.Load(configuration_)) return false;
  if (!lower_.Load(configuration_.Get("LOWER_RULES"))) return false;
  if (!replacer_.Load(configuration_)) return false;
  const StringTokenizer letters(configuration_.Get("MULTIBYTE_CHARS"), ",");
  if (letters.IsEmpty()) return false;
  for (std::string letter : letters.GetTokens()) {
    Trim(letter);
    multibyteLetters_.push_back(std::move(letter));
  }
  return true;
}

bool FrenchTextAnalyzer::LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath) {
  return LoadLanguageDataFolder(directory, kLocale, {"dict.bin", "ssep.bin"}, userDictionaryPath,
                                [this](StreamDictionary& data) { return Load(data); });
}

void FrenchTextAnalyzer::LoadCompiledDictFromStream(IInputStream& stream) {
  ReadDictionaryVersion(stream, "FrenchTextInfoAnalyzer", kDictMajorVersion, kDictMinorVersion);
  configuration_.FromStream(stream);
  wordIds_.FromStream(stream);
  systemDictionary_.FromStream(stream);
  unknownWords_.FromStream(stream);
}

// Pronunciation must precede the pause matching, which compares the list with the phonemes it
// produces.
bool FrenchTextAnalyzer::Analyze(StructuredText& text, const std::vector<std::string>* phonemes) {
  if (text.GetText().empty()) return false;
  if (!replacer_.ReplaceWords(text)) return false;
  FrenchWordSeparator separator(wordIds_, lower_, multibyteLetters_);
  if (!separator.Separate(text)) return false;
  if (phonemes == nullptr && !phraseAnalyzer_.Analyze(text)) return false;
  if (!pronunciation_.Analyze(text, lower_)) return false;
  if (phonemes == nullptr) return true;
  return ReflectPauses(*phonemes, text);
}

// Walks the list and the analysed phonemes side by side. For silence, a, pause, b, silence and two
// words a and b, the range without the silences is 1 to 4; the pause at 2 is met at the first
// phoneme of b and ends the phrase after a, and p reaches 4, so the result is true.
bool FrenchTextAnalyzer::ReflectPauses(const std::vector<std::string>& phonemes, StructuredText& text) const {
  const std::string& silence = GetSilencePhonemeName();
  const std::string& pause = GetPausePhonemeName();
  size_t p = 0;
  size_t e = phonemes.size();
  if (e > 0 && phonemes[0] == silence) {
    p = 1;
    // A closing silence is dropped only when the list also opens with one.
    if (phonemes[e - 1] == silence) --e;
  }
  const StructuredTextWord* previous = nullptr;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark()) continue;
    // No pause is waiting before this word, so a phrase end set earlier after the previous word is
    // taken back.
    if ((p >= e || phonemes[p] != pause) && previous != nullptr) text.SetEndOfAcousticPhrase(*previous, false);
    const auto& syllables = word.GetSyllables();
    for (size_t s = 0; s < syllables.size(); ++s) {
      const auto& names = syllables[s].GetPhonemes();
      for (size_t n = 0; n < names.size(); ++n) {
        if (p >= e) return false;
        if (phonemes[p] == pause) {
          ++p;
          // A pause in the middle of a word is stepped over without changing a phrase end.
          if (s == 0 && n == 0 && previous != nullptr) text.SetEndOfAcousticPhrase(*previous, true);
        }
        if (p >= e) return false;
        // An analysed phoneme that differs from the list leaves p in place and is passed over: a,
        // b, c fits the list a, c. The list itself must be used up by the end.
        if (phonemes[p] == names[n].GetName()) ++p;
      }
    }
    previous = &word;
  }
  return p >= e;
}

// The written form goes before the lower-cased one, so an entry with capitals wins, and for each
// form the user dictionary goes before the system one. The handler also turns number conversion
// errors into false.
bool FrenchTextAnalyzer::Separate(const std::string& word, std::vector<uint64_t>& boundaries) {
  try {
    if (GetSyllableBoundariesFromDictionary(userDictionary_, word, boundaries)) return true;
    if (GetSyllableBoundariesFromDictionary(systemDictionary_, word, boundaries)) return true;
    const std::string folded = lower_.Convert(word);
    if (GetSyllableBoundariesFromDictionary(userDictionary_, folded, boundaries)) return true;
    if (GetSyllableBoundariesFromDictionary(systemDictionary_, folded, boundaries)) return true;
    return GetSyllableBoundaries(folded, boundaries);
  } catch (const std::exception&) {
    return false;
  }
}

// "SYLLABLE" holds running character counts, not syllable lengths: "2|4" on a four-letter ASCII
// word gives {0,1,0,1}. The first candidate that has the attribute decides; if its text is
// malformed the result is false and later candidates are not tried.
bool FrenchTextAnalyzer::GetSyllableBoundariesFromDictionary(const WordDictionary& dictionary,
                                                             const std::string& word,
                                                             std::vector<uint64_t>& boundaries) const {
  CharReplacer::PositionRecord positions;
  const std::string replaced = replacer_.ReplaceChar(word, &positions);
  if (replaced.empty()) return false;
  std::vector<uint64_t> entries(replaced.size(), 0);
  const uint64_t id = wordIds_.GetId(replaced);
  if (id == 0) return false;
  const WordDictionary::CandidateList candidates = dictionary.GetCandidateList(id);
  for (uint64_t c = 0; c < candidates.GetCount(); ++c) {
    const std::string syllable = candidates.GetCandidate(c).GetAttribute("SYLLABLE");
    if (syllable.empty()) continue;
    const StringTokenizer pieces(syllable, "|");
    uint64_t characters = 0;
    size_t position = 0;
    for (const std::string& piece : pieces.GetTokens()) {
      if (!IsInteger(piece)) return false;
      const int value = std::stoi(piece, nullptr, 10);
      if (value < 1 || static_cast<uint64_t>(value) < characters) return false;
      // Counts are in characters but entries are in bytes, so "1|3" on "été" marks bytes 1 and 4.
      for (uint64_t step = characters; step < static_cast<uint64_t>(value); ++step) {
        if (position >= replaced.size()) return false;
        position += CharSizeAt(charRange_, replaced, position);
      }
      if (position == 0 || position > replaced.size()) return false;
      // A repeated count adds up, so "2|2" leaves 2 at that byte.
      entries[position - 1] += 1;
      characters = static_cast<uint64_t>(value);
    }
    // The word's end is a boundary even when the attribute stops earlier.
    if (entries.back() == 0) entries.back() = 1;
    boundaries = replaced == word ? entries : MapBack(entries, positions, word.size());
    return true;
  }
  return false;
}

// The classifier sees one row per character, and its label goes to the last byte of that
// character. A label that is not a number throws, which Separate turns into false but a direct
// caller receives.
bool FrenchTextAnalyzer::GetSyllableBoundaries(const std::string& word, std::vector<uint64_t>& boundaries) {
  if (!syllableClassifier_.IsLoaded()) return false;
  CharReplacer::PositionRecord positions;
  const std::string replaced = replacer_.ReplaceChar(word, &positions);
  if (replaced.empty()) return false;
  std::vector<std::vector<std::string>> rows;
  std::vector<size_t> lastBytes;
  for (size_t i = 0; i < replaced.size();) {
    // A character cut off at the end of the text is shortened to the bytes that are left.
    const size_t length = std::min(CharSizeAt(charRange_, replaced, i), replaced.size() - i);
    rows.push_back({replaced.substr(i, length)});
    i += length;
    lastBytes.push_back(i - 1);
  }
  std::vector<std::string> labels;
  if (!syllableClassifier_.estimate(rows, labels)) return false;
  if (labels.size() != rows.size()) {
    throw std::logic_error("FrenchTextAnalyzer::GetSyllableBoundaries() Crf classifier returned vector of invalid size.");
  }
  std::vector<uint64_t> entries(replaced.size(), 0);
  for (size_t r = 0; r < rows.size(); ++r) entries[lastBytes[r]] = labels[r].empty() ? 0 : std::stoull(labels[r], nullptr, 10);
  entries.back() = 1;
  boundaries = replaced == word ? entries : MapBack(entries, positions, word.size());
  return true;
}

}  // namespace plloquen2
