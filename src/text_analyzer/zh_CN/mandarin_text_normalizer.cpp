/*
 * Replaces single characters by table and then rewrites the numbers in a word, leaving the
 * remaining text as it is. Load fills the tables that decide both which characters count as number
 * characters and how they are read. For each word, ConvertNumbers classifies the characters,
 * gathers number runs and chooses a reading for each run from the text behind it. The readings and
 * the plain text between them come back as segments in text order, which Normalize joins into the
 * new word text.
 */
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"

#include "math/wfst/wfst_decoder.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kSearchBandWidth = 1000;

// substr clamps the length, so a text shorter than the prefix simply compares unequal. An empty
// prefix matches any text, which callers have to rule out where that is unwanted.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// Only stores the references, so the symbols and the network may still be empty here and be filled
// later.
MandarinTextNormalizer::MandarinTextNormalizer(const IStringIdMapper& inputSymbols,
                                               const IStringIdMapper& outputSymbols, const WfstNetwork& network)
    : inputSymbols_(inputSymbols), outputSymbols_(outputSymbols), network_(network) {}

bool MandarinTextNormalizer::Load(const Configuration& configuration) {
  characterConversions_.clear();
  Configuration::TableGetter conversions(characterConversions_);
  if (!configuration.GetTable("MULTI_CHAR_CONVERSION_RULES", conversions)) return false;
  percentWord_ = configuration.Get("PERCENT_KANJI");
  percentMark_ = configuration.Get("PERCENT_MARK");
  Configuration::TableGetter digits(digitReadings_);
  if (!configuration.GetTable("CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER", digits)) return false;
  Configuration::TableGetter years(yearReadings_);
  if (!configuration.GetTable("CONVERSION_RULES_FOR_YEAR_NUMBER", years)) return false;
  Configuration::TableGetter marks(markReadings_);
  if (!configuration.GetTable("CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS", marks)) return false;
  Configuration::ListGetter triggers(digitTriggers_);
  if (!configuration.GetList("STRS_AFTER_ONE_BY_ONE_NUMBERS", triggers)) return false;
  yearWord_ = configuration.Get("STR_YEAR");
  return true;
}

void MandarinTextNormalizer::Clear() {
  characterConversions_.clear();
  percentMark_.clear();
  percentWord_.clear();
  digitReadings_.clear();
  yearReadings_.clear();
  markReadings_.clear();
  digitTriggers_.clear();
  yearWord_.clear();
}

bool MandarinTextNormalizer::Normalize(StructuredText& text) const {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    std::string wordText = word.GetText();
    std::vector<std::string> segments;
    // Both steps work on local copies, and the word is written only after they succeed.
    if (!ConvertCharacters(wordText) || !ConvertNumbers(wordText, segments)) return false;
    std::string result;
    for (const std::string& segment : segments) result += segment;
    word.SetText(result);
  }
  return true;
}

bool MandarinTextNormalizer::CutCharacters(std::string_view text, std::vector<Character>& characters) const {
  characters.clear();
  for (size_t pos = 0; pos < text.size();) {
    const size_t size = charRange_.GetCharSize(static_cast<unsigned char>(text[pos]));
    // The size comes from the first byte alone, so this catches a character cut off at the end of
    // the text. pos is below text.size() here, so the subtraction cannot wrap.
    if (size > text.size() - pos) return false;
    characters.push_back({pos, size});
    pos += size;
  }
  return true;
}

bool MandarinTextNormalizer::ConvertCharacters(std::string& text) const {
  std::vector<Character> characters;
  // Cutting comes before the check for an empty table, so a truncated text fails even when there
  // is nothing to convert.
  if (!CutCharacters(text, characters)) return false;
  if (characterConversions_.empty()) return true;
  std::string out;
  out.reserve(text.size());
  for (const Character& c : characters) {
    const std::string character = text.substr(c.offset, c.size);
    // The lookup uses one character at a time, so a longer key never matches. Replacements are not
    // looked up again.
    const auto found = characterConversions_.find(character);
    out += found != characterConversions_.end() ? found->second : character;
  }
  text = std::move(out);
  return true;
}

// Turns the ids back into characters to search the tables. On failure out keeps the readings
// appended so far, and ConvertNumbers then gives up on the whole word.
bool MandarinTextNormalizer::ReadByTable(const std::vector<uint64_t>& run, const Table& table,
                                         std::string& out) const {
  for (uint64_t id : run) {
    const std::string character = inputSymbols_.GetString(id);
    auto found = table.find(character);
    if (found == table.end()) {
      found = markReadings_.find(character);
      if (found == markReadings_.end()) return false;
    }
    out += found->second;
  }
  return true;
}

bool MandarinTextNormalizer::ConvertNumbers(const std::string& text, std::vector<std::string>& segments) const {
  segments.clear();
  std::vector<Character> characters;
  if (!CutCharacters(text, characters)) return false;
  const size_t count = characters.size();
  auto characterText = [&](size_t index) {
    return std::string_view(text).substr(characters[index].offset, characters[index].size);
  };

  std::vector<CharacterClass> classes(count, CharacterClass::kPlain);
  for (size_t i = 0; i < count; ++i) {
    const std::string character(characterText(i));
    // The keys of the digit table define what a number character is, and a character found in both
    // tables counts as a number.
    if (digitReadings_.contains(character)) {
      classes[i] = CharacterClass::kNumber;
    } else if (markReadings_.contains(character)) {
      classes[i] = CharacterClass::kMark;
    }
  }
  // A mark stays a mark only between two number characters.
  for (size_t i = 0; i < count; ++i) {
    if (classes[i] != CharacterClass::kMark) continue;
    // In "1.2" the mark stays; in "1..2" neither mark has numbers on both sides, so both become
    // plain and "1" and "2" are separate runs. Number classes never change here, so updating in
    // place does not affect later checks.
    const bool between = i > 0 && i + 1 < count && classes[i - 1] == CharacterClass::kNumber &&
                         classes[i + 1] == CharacterClass::kNumber;
    if (!between) classes[i] = CharacterClass::kPlain;
  }

  WfstDecoder decoder(&network_);
  // A lower score is better, so result 0 below is the reading with the lowest score.
  decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
  decoder.SetSearchBandWidth(kSearchBandWidth);

  std::string pending;
  std::vector<uint64_t> run;
  bool runHasMark = false;
  std::vector<uint64_t> labels;
  for (size_t i = 0; i < count; ++i) {
    if (classes[i] == CharacterClass::kPlain) {
      pending.append(characterText(i));
      continue;
    }
    const uint64_t id = inputSymbols_.GetId(characterText(i));
    // Id 0 stands for a character the input symbols lack; it fails the word and is never given to
    // the decoder.
    if (id == 0) return false;
    run.push_back(id);
    if (classes[i] == CharacterClass::kMark) runHasMark = true;
    // Keep collecting until a plain character or the end of the text follows. Marks survive only
    // between numbers, so a run starts and ends with a number character.
    if (i + 1 < count && classes[i + 1] != CharacterClass::kPlain) continue;

    // The run is complete: read it by what follows it.
    if (!pending.empty()) {
      // The plain text before the run goes out first to keep the segments in order. A moved-from
      // string has an unspecified value, hence the explicit clear.
      segments.push_back(std::move(pending));
      pending.clear();
    }
    // When the run ends the text, the offset equals its size, which substr allows, and the view is
    // empty.
    const std::string_view after = std::string_view(text).substr(characters[i].offset + characters[i].size);
    std::string reading;
    bool byTable = false;
    const Table* table = nullptr;
    // The year check comes before the triggers and wins over them. If "年" is the year word,
    // "1998年" is read through the year table, while "199年" goes on to the triggers. An empty year
    // word disables the check.
    if (!runHasMark && run.size() == 4 && !yearWord_.empty() && StartsWith(after, yearWord_)) {
      table = &yearReadings_;
    } else {
      for (const std::string& trigger : digitTriggers_) {
        if (StartsWith(after, trigger)) {
          table = &digitReadings_;
          break;
        }
      }
    }
    if (table != nullptr) {
      byTable = true;
      if (!ReadByTable(run, *table, reading)) return false;
    }
    if (!byTable) {
      // Each run starts from a fresh decoder state, so labels of an earlier number cannot
      // influence this one.
      decoder.Reset();
      bool accepted = true;
      for (uint64_t label : run) {
        if (!decoder.Step(label)) {
          accepted = false;
          break;
        }
      }
      accepted = accepted && decoder.Finish() && decoder.GetHypothesisCount() > 0;
      if (!accepted) {
        // A rejected run is written back character by character. i has not moved, so a percent
        // mark behind it stays in the text too.
        for (uint64_t label : run) reading += inputSymbols_.GetString(label);
      } else {
        decoder.GetResult(0, labels);
        // An empty percent mark would match every text, so it never does.
        if (!percentMark_.empty() && StartsWith(after, percentMark_)) {
          // The percent word goes ahead of the number: with "%" as the mark and "百分之" as the word,
          // "50%" becomes "百分之" plus the reading of 50. This applies only to decoded runs, not to
          // those read by table.
          reading += percentWord_;
          // Skip the mark's characters; the walk resumes behind it.
          size_t skipped = 0;
          // Sizes are counted in bytes while i moves by whole characters: a three-byte mark such
          // as "％" takes one step. Advancing the outer index keeps the mark out of pending.
          while (i + 1 < count && skipped < percentMark_.size()) {
            ++i;
            skipped += characters[i].size;
          }
        }
        for (uint64_t label : labels) reading += outputSymbols_.GetString(label);
      }
    }
    segments.push_back(std::move(reading));
    decoder.Reset();
    run.clear();
    runHasMark = false;
  }
  // Text after the last number has no later run to flush it, so it is added here. A word without
  // numbers comes back as this single segment, an empty word as none.
  if (!pending.empty()) segments.push_back(std::move(pending));
  return true;
}

}  // namespace plloquen2
