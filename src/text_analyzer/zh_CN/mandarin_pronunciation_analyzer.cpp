#include "text_analyzer/zh_CN/mandarin_pronunciation_analyzer.h"

#include <algorithm>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "math/wfst/wfst_decoder.h"
#include "text_analyzer/zh_CN/mandarin_number_text.h"

namespace plloquen2 {
namespace {

constexpr const char* kPronunciation = "pronunciation";
constexpr const char* kToneAttribute = "_lang_dependent_flag";
constexpr const char* kLengthTag = "length";

// The id of a text; 0 (which the decoder refuses) for one the symbols do
// not know.
uint64_t IdOf(const IStringIdMapper& symbols, const std::string& text) { return symbols.GetId(text); }

}  // namespace

void MandarinPronunciationAnalyzer::DecodedWordList::Close() {
  if (pending_.characters.empty() && pending_.syllables.empty() && pending_.tags.empty()) return;
  words_.push_back(std::make_unique<DecodedWord>(std::move(pending_)));
  pending_ = DecodedWord();
}

void MandarinPronunciationAnalyzer::DecodedWordList::Clear() {
  words_.clear();
  pending_ = DecodedWord();
}

MandarinPronunciationAnalyzer::MandarinPronunciationAnalyzer(const IStringIdMapper& characterSymbols,
                                                             const IStringIdMapper& pronunciationSymbols,
                                                             const WfstNetwork& transducer,
                                                             const SyllableToPhonemesTable& table,
                                                             MandarinSyllableToPhoneme& estimator)
    : characterSymbols_(characterSymbols),
      pronunciationSymbols_(pronunciationSymbols),
      transducer_(transducer),
      table_(table),
      estimator_(estimator) {}

bool MandarinPronunciationAnalyzer::Load(const Configuration& configuration) {
  const auto replace = [&configuration](const char* key, std::string& symbol) {
    std::string value = configuration.Get(key);
    if (!value.empty()) symbol = std::move(value);
  };
  replace("WORD_BOUNDARY_SYMBOL", wordBoundarySymbol_);
  replace("BEGIN_SYMBOL", beginSymbol_);
  replace("END_SYMBOL", endSymbol_);
  const std::string width = configuration.Get("DICT_SEARCH_BAND_WIDTH");
  if (!width.empty()) {
    const uint64_t value = ParseLeadingUnsigned(width, "MandarinPronunciationAnalyzer::Load()");
    if (value == 0) return false;
    searchBandWidth_ = value;
  }
  return true;
}

std::vector<std::string> MandarinPronunciationAnalyzer::CutCharacters(const std::string& text) const {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    const size_t length = std::min(charRange_.GetCharSize(static_cast<unsigned char>(text[i])), text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

bool MandarinPronunciationAnalyzer::Analyze(StructuredText& text) {
  size_t i = 0;
  while (i < text.GetWordCount()) {
    StructuredText::Word& word = text.GetWord(i);
    if (word.IsMark()) {
      ++i;
      continue;
    }
    const std::string given = word.GetAttribute(kPronunciation);
    if (!given.empty()) {
      const size_t syllablesBefore = word.GetSyllableCount();
      if (PronounceGiven(given, word)) {
        ++i;
        continue;
      }
      // Take back the syllables the failed pronunciation appended, so the
      // decoded ones are the word's only syllables.
      while (word.GetSyllableCount() > syllablesBefore) word.DeleteSyllable(word.GetSyllableCount() - 1);
      word.SetAttribute(kPronunciation, "");
    }
    const std::vector<std::string> characters = CutCharacters(word.GetText());
    DecodedWordList list;
    if (!DecodeWhole(characters, list) || list.GetWords().empty()) {
      list.Clear();
      if (!DecodePerCharacter(characters, list)) return false;
    }
    auto& words = list.GetWords();
    if (words.empty()) {
      // Nothing to write (no character gave any output): the word stays as
      // it is, unpronounced.
      ++i;
      continue;
    }
    if (word.IsExplicit() && words.size() > 1) {
      DecodedWord& first = *words.front();
      for (size_t j = 1; j < words.size(); ++j) {
        first.characters.insert(first.characters.end(), words[j]->characters.begin(), words[j]->characters.end());
        first.syllables.insert(first.syllables.end(), words[j]->syllables.begin(), words[j]->syllables.end());
      }
      first.tags.clear();
      words.resize(1);
    }
    size_t index = i;
    for (size_t j = 0; j < words.size(); ++j) {
      if (!WriteDecodedWord(*words[j], text, index, j + 1 == words.size())) return false;
    }
    i += words.size();
  }
  return true;
}

bool MandarinPronunciationAnalyzer::PronounceGiven(const std::string& pronunciation, StructuredText::Word& word) {
  const StringTokenizer pieces(pronunciation, "0123456789", true);
  std::vector<std::string> syllables;
  for (size_t k = 0; k < pieces.GetSize(); ++k) syllables.push_back(pieces.GetToken(k) + pieces.GetSeparator(k));
  return AddSyllables(syllables, word);
}

bool MandarinPronunciationAnalyzer::DecodeWhole(const std::vector<std::string>& characters, DecodedWordList& list) {
  if (characters.size() <= kWindowCharacters) return DecodeSpan(characters, list);
  // A decoder path carries its whole history, so one decoding costs the
  // square of the run's length. Long runs are decoded window by window:
  // the words that end in the last kWindowOverlap characters of a window
  // are decoded again at the start of the next one, so every word kept was
  // chosen with at least that many characters of context after it (enough
  // for the best paths of a unigram cut to have met again).
  size_t start = 0;
  while (start < characters.size()) {
    const size_t end = std::min(characters.size(), start + kWindowCharacters);
    const std::vector<std::string> window(characters.begin() + static_cast<std::ptrdiff_t>(start),
                                          characters.begin() + static_cast<std::ptrdiff_t>(end));
    DecodedWordList part;
    if (!DecodeSpan(window, part)) return false;
    auto& words = part.GetWords();
    size_t kept = words.size();
    size_t covered = 0;
    if (end < characters.size()) {
      kept = 0;
      for (; kept < words.size(); ++kept) {
        const size_t after = covered + words[kept]->characters.size();
        if (kept > 0 && after + kWindowOverlap > window.size()) break;
        covered = after;
      }
      // No character taken (words without a length tag): move on past the
      // window rather than decode it again.
      if (covered == 0) {
        kept = words.size();
        covered = window.size();
      }
    } else {
      covered = window.size();
    }
    for (size_t k = 0; k < kept; ++k) list.GetWords().push_back(std::move(words[k]));
    start += covered;
  }
  return true;
}

bool MandarinPronunciationAnalyzer::DecodeSpan(const std::vector<std::string>& characters, DecodedWordList& list) {
  WfstDecoder decoder(&transducer_);
  decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
  decoder.SetSearchBandWidth(searchBandWidth_);
  decoder.Reset();
  if (!decoder.Step(IdOf(characterSymbols_, beginSymbol_))) return false;
  for (const std::string& character : characters) {
    if (!decoder.Step(IdOf(characterSymbols_, character))) return false;
  }
  if (!decoder.Step(IdOf(characterSymbols_, endSymbol_))) return false;
  if (!decoder.Finish() || decoder.GetHypothesisCount() == 0) return false;
  std::vector<uint64_t> outputs;
  decoder.GetResult(0, outputs);
  size_t cursor = 0;
  return WalkOutputs(outputs, characters, cursor, WalkMode::kWhole, list);
}

bool MandarinPronunciationAnalyzer::DecodePerCharacter(const std::vector<std::string>& characters,
                                                       DecodedWordList& list) {
  WfstDecoder decoder(&transducer_);
  decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
  decoder.SetSearchBandWidth(searchBandWidth_);
  std::vector<uint64_t> outputs;
  for (size_t c = 0; c < characters.size(); ++c) {
    decoder.Reset();
    if (!decoder.Step(IdOf(characterSymbols_, characters[c])) || !decoder.Finish() ||
        decoder.GetHypothesisCount() == 0) {
      list.GetPending().characters.push_back(characters[c]);
      continue;
    }
    outputs.clear();
    decoder.GetResult(0, outputs);
    size_t cursor = c;
    if (!WalkOutputs(outputs, characters, cursor, WalkMode::kSingleCharacter, list)) return false;
  }
  decoder.Reset();
  list.Close();
  return true;
}

bool MandarinPronunciationAnalyzer::WalkOutputs(const std::vector<uint64_t>& outputs,
                                                const std::vector<std::string>& characters, size_t& cursor,
                                                WalkMode mode, DecodedWordList& list) const {
  for (const uint64_t label : outputs) {
    const std::string output = pronunciationSymbols_.GetString(label);
    if (output == wordBoundarySymbol_) {
      list.Close();
      continue;
    }
    if (!output.empty() && output.front() == '<') {
      std::string name, value;
      if (!ParseTag(output, name, value)) return false;
      if (name != kLengthTag) {
        list.GetPending().tags.emplace_back(std::move(name), std::move(value));
        continue;
      }
      const uint64_t length = ParseLeadingUnsigned(value, "MandarinPronunciationAnalyzer::Analyze()");
      if (length == 0) return false;
      if (mode == WalkMode::kSingleCharacter) {
        // Read alone, the character is the only one a length tag can take.
        if (length != 1) return false;
        list.GetPending().characters.push_back(characters[cursor]);
        continue;
      }
      if (length > characters.size() - std::min(cursor, characters.size())) return false;
      for (uint64_t k = 0; k < length; ++k) list.GetPending().characters.push_back(characters[cursor++]);
      continue;
    }
    list.GetPending().syllables.push_back(output);
  }
  return true;
}

bool MandarinPronunciationAnalyzer::ParseTag(const std::string& text, std::string& name, std::string& value) {
  if (text.size() <= 2) return false;
  const StringTokenizer pieces(text, ":", true);
  if (pieces.GetSize() != 2) return false;
  std::string first = pieces.GetToken(0);
  std::string second = pieces.GetToken(1);
  if (!first.empty()) first.erase(0, 1);
  if (!second.empty()) second.pop_back();
  Trim(first);
  Trim(second);
  ToLowerAscii(first);
  if (first.empty() || second.empty()) return false;
  name = std::move(first);
  value = std::move(second);
  return true;
}

bool MandarinPronunciationAnalyzer::WriteDecodedWord(const DecodedWord& decoded, StructuredText& text, size_t& index,
                                                     bool last) {
  std::string surface, pronunciation;
  for (const std::string& character : decoded.characters) surface += character;
  for (const std::string& syllable : decoded.syllables) pronunciation += syllable;
  if (last) {
    text.GetWord(index).SetText(surface);
  } else {
    StructuredText::Word& inserted = text.InsertWord(index, surface, false, true);
    inserted.MergeAttributes(text.GetWord(index + 1), true);
  }
  StructuredText::Word& word = text.GetWord(index);
  word.SetAttribute(kPronunciation, pronunciation);
  if (!AddSyllables(decoded.syllables, word)) return false;
  for (const auto& [name, value] : decoded.tags) {
    std::string lowered = name;
    ToLowerAscii(lowered);
    word.SetAttribute(lowered, value);
  }
  ++index;
  return true;
}

bool MandarinPronunciationAnalyzer::AddSyllables(const std::vector<std::string>& syllables,
                                                 StructuredText::Word& word) {
  std::vector<std::string> phonemes;
  for (std::string syllable : syllables) {
    int tone = 0;
    if (!syllable.empty() && IsDigit(syllable.back())) {
      tone = syllable.back() - '0';
      syllable.pop_back();
    }
    phonemes.clear();
    if (!table_.Get(syllable, phonemes)) {
      phonemes.clear();
      if (!estimator_.Convert(syllable, phonemes)) return false;
    }
    StructuredText::Syllable added;
    for (size_t p = 0; p < phonemes.size(); ++p) {
      added.PushBackPhoneme(StructuredText::Phoneme(phonemes[p], p + 1 == phonemes.size() ? "v" : "c"));
    }
    added.SetAttribute(kToneAttribute, std::to_string(tone));
    if (!phonemes.empty()) word.PushBackSyllable(added);
  }
  return true;
}

}  // namespace plloquen2
