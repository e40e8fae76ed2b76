/*
 * Reads a tag lexicon, a binary trigram table and a Scheme script into plain structs. The two text
 * readers let ReadScheme build a value tree and then check and copy what they need from it,
 * sharing ToEntry for lexicon entries. The trigram reader strips three header lines from its byte
 * view, decodes the doubles behind them and expands the repeats. Input of the wrong shape ends in
 * std::runtime_error, while script forms that are not recognised are merely walked through. No
 * state is kept between calls.
 */
#include "festival_sources.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "scheme_reader.h"

namespace plloquen2::english_data {
namespace {

double ParseNumber(const std::string& text) {
  double value = 0.0;
  // from_chars may stop early and still succeed, so the end pointer is compared too: "1.5x" parses
  // as 1.5 but is rejected. Empty text fails with an error code.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("not a number in the tag lexicon: " + text);
  }
  return value;
}

// ("word" ((tag score) ...) ...) as a lexicon entry.
TagLexiconEntry ToEntry(const SchemeValue& value) {
  // Items after the second are not looked at, so ("the" ((dt 0)) ()) gives the word "the" with the
  // single candidate dt, score 0.
  if (value.kind != SchemeValue::LIST || value.items.size() < 2 || value.items[0].kind != SchemeValue::STRING ||
      value.items[1].kind != SchemeValue::LIST) {
    throw std::runtime_error("malformed tag lexicon entry");
  }
  TagLexiconEntry entry;
  entry.word = value.items[0].text;
  for (const SchemeValue& pair : value.items[1].items) {
    if (pair.kind != SchemeValue::LIST || pair.items.size() != 2 || pair.items[0].kind != SchemeValue::ATOM) {
      throw std::runtime_error("malformed tag candidate of " + entry.word);
    }
    entry.candidates.push_back(TagCandidate{pair.items[0].text, ParseNumber(pair.items[1].text)});
  }
  return entry;
}

// Depth-first search, so a wanted form is also found inside other forms. A recognised form ends
// the descent there, which keeps its quoted data from being searched as code.
void FindForms(const SchemeValue& value, PosScript& script) {
  if (value.kind != SchemeValue::LIST || value.items.empty()) return;
  const SchemeValue& head = value.items[0];
  const auto quoted = [](const SchemeValue& v) -> const SchemeValue* {
    if (v.kind == SchemeValue::LIST && v.items.size() == 2 && v.items[0].IsAtom("quote")) return &v.items[1];
    return nullptr;
  };
  if (head.IsAtom("lex.add.entry") && value.items.size() == 2) {
    // Only a quoted argument is literal data. Any other argument is passed over without an error,
    // since nothing here evaluates Scheme.
    if (const SchemeValue* entry = quoted(value.items[1])) script.addedEntries.push_back(ToEntry(*entry));
    return;
  }
  if (head.IsAtom("set!") && value.items.size() == 3 && value.items[1].IsAtom("english_guess_pos")) {
    const SchemeValue* classes = quoted(value.items[2]);
    if (classes == nullptr || classes->kind != SchemeValue::LIST) throw std::runtime_error("malformed english_guess_pos");
    for (const SchemeValue& wordClass : classes->items) {
      if (wordClass.kind != SchemeValue::LIST || wordClass.items.empty()) continue;
      std::vector<std::string> words;
      for (size_t i = 1; i < wordClass.items.size(); ++i) words.push_back(wordClass.items[i].text);
      script.wordClasses.emplace_back(wordClass.items[0].text, std::move(words));
    }
    return;
  }
  for (const SchemeValue& item : value.items) FindForms(item, script);
}

}  // namespace

std::vector<TagLexiconEntry> ReadTagLexicon(std::string_view text) {
  std::vector<TagLexiconEntry> entries;
  for (const SchemeValue& value : ReadScheme(text)) {
    if (value.kind == SchemeValue::ATOM) continue;  // the compiled-lexicon header "MNCL"
    entries.push_back(ToEntry(value));
  }
  return entries;
}

TagTrigram ReadTagTrigram(std::string_view bytes) {
  // The returned view points into the caller's buffer. Each call also shortens bytes, so after
  // three calls it starts exactly at the value block; the calls must stay in this order.
  const auto takeLine = [&bytes]() {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) throw std::runtime_error("tag trigram: missing header line");
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    return line;
  };
  const auto splitWords = [](std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;
      if (j > i) words.emplace_back(line.substr(i, j - i));
      i = j;
    }
    return words;
  };
  if (takeLine() != "NgramBin_2 3") throw std::runtime_error("tag trigram: not a binary trigram (NgramBin_2 3)");
  TagTrigram trigram;
  trigram.tags = splitWords(takeLine());
  // Equal lists let a single T serve all three axes of the frequency index.
  if (splitWords(takeLine()) != trigram.tags) throw std::runtime_error("tag trigram: predicted tags differ from history tags");
  if (bytes.size() % 8 != 0) throw std::runtime_error("tag trigram: value block is not a whole number of doubles");
  std::vector<double> values(bytes.size() / 8);
  for (size_t i = 0; i < values.size(); ++i) {
    uint64_t bits = 0;
    // The first byte ends up on top. The cast to unsigned char prevents sign extension, which
    // would overwrite the higher bits for bytes of 0x80 and above.
    for (int b = 0; b < 8; ++b) bits = (bits << 8) | static_cast<unsigned char>(bytes[i * 8 + b]);
    values[i] = std::bit_cast<double>(bits);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // A negative number belongs to the value before it: 0.5, -3, 0.25 expands to 0.5, 0.5, 0.5,
    // 0.25. The extra ++i consumes the count. A negative number with no value before it is stored
    // as it is and rejected by the positivity check below.
    if (i + 1 < values.size() && values[i + 1] < 0) {
      const double repeat = -values[i + 1];
      if (repeat != std::floor(repeat) || repeat > 1e7) throw std::runtime_error("tag trigram: bad repeat count");
      trigram.frequencies.insert(trigram.frequencies.end(), static_cast<size_t>(repeat), values[i]);
      ++i;
    } else {
      trigram.frequencies.push_back(values[i]);
    }
  }
  const size_t t = trigram.tags.size();
  // Checked after expansion, since the byte count alone says nothing about the table size. Two
  // tags need 8 frequencies.
  if (trigram.frequencies.size() != t * t * t) {
    throw std::runtime_error("tag trigram: " + std::to_string(trigram.frequencies.size()) + " frequencies, expected " +
                             std::to_string(t * t * t));
  }
  for (double f : trigram.frequencies) {
    // Written as a negated comparison so that NaN fails as well.
    if (!(f > 0.0) || !std::isfinite(f)) throw std::runtime_error("tag trigram: a frequency is not positive");
  }
  return trigram;
}

PosScript ReadPosScript(std::string_view text) {
  PosScript script;
  for (const SchemeValue& value : ReadScheme(text)) FindForms(value, script);
  return script;
}

}  // namespace plloquen2::english_data
