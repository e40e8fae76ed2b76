/*
 * Loads linking rules from the configuration and applies them at the boundary between a word and
 * its next word. LinkingConverter selects rules by word id and hands both words to the rule's
 * PhonemeConverter, which looks up the two edge phonemes in its own table. Load must run before
 * Apply has anything to do, and the words must already carry phonemes, since a boundary without
 * them is left unchanged.
 */
#include "text_analyzer/en_US/linking_converter.h"

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

// Cuts at the separator (runs not merged); false unless exactly two parts.
bool CutInTwo(const std::string& text, const char* separator, std::string& first, std::string& second) {
  const StringTokenizer parts(text, separator);
  if (parts.GetSize() != 2) return false;
  first = parts.GetToken(0);
  second = parts.GetToken(1);
  return true;
}

std::string Field(std::string text) {
  Trim(text);
  if (!text.empty() && text[0] == '<') {
    std::string lower = text;
    ToLowerAscii(lower);
    if (lower == "<null>") return std::string();
  }
  return text;
}

// The mere presence of the attribute protects a word, whatever its value.
bool Changeable(const StructuredTextWord& word) { return word.FindAttribute("pronunciation") == nullptr; }

// Removes a word's last (or first) phoneme: the phoneme itself when its
// syllable holds more, the syllable when it holds only that one and is not
// the word's only syllable, else nothing.
void RemoveEdgePhoneme(StructuredTextWord& word, bool last) {
  // Needs at least one syllable, or the count minus one would wrap; Convert makes sure by finding
  // a phoneme first.
  const size_t syllableIndex = last ? word.GetSyllableCount() - 1 : 0;
  StructuredTextSyllable& syllable = word.GetSyllables()[syllableIndex];
  if (syllable.GetPhonemeCount() > 1) {
    syllable.DeletePhoneme(last ? syllable.GetPhonemeCount() - 1 : 0);
  } else if (word.GetSyllableCount() > 1) {
    word.DeleteSyllable(syllableIndex);
  }
}

}  // namespace

// The entry "t,y:<null>,ch" maps the pair "t", "y" to an empty name and "ch". A failure leaves the
// pairs read before it in table_.
bool PhonemeConverter::Parse(const std::string& text) {
  table_.clear();
  const StringTokenizer entries(text, ";");
  for (const std::string& entry : entries.GetTokens()) {
    std::string from, to, left, right, newLeft, newRight;
    if (!CutInTwo(entry, ":", from, to) || !CutInTwo(from, ",", left, right) || !CutInTwo(to, ",", newLeft, newRight)) {
      return false;
    }
    left = Field(left);
    right = Field(right);
    if (left.empty() || right.empty()) return false;
    if (!table_.emplace(std::make_pair(left, right), std::make_pair(Field(newLeft), Field(newRight))).second) return false;
  }
  return true;
}

bool PhonemeConverter::Convert(StructuredTextWord& left, bool leftChangeable, StructuredTextWord& right,
                               bool rightChangeable) const {
  // Both edge phonemes are fetched before anything changes. They belong to different words, so a
  // removal on the left does not touch first.
  StructuredTextPhoneme* last = left.GetLastPhoneme();
  StructuredTextPhoneme* first = right.GetFirstPhoneme();
  if (last == nullptr || first == nullptr) return false;
  const auto found = table_.find(std::make_pair(last->GetName(), first->GetName()));
  if (found == table_.end()) return false;
  const auto& [newLeft, newRight] = found->second;
  if (leftChangeable) {
    if (newLeft.empty()) RemoveEdgePhoneme(left, true);
    else last->SetName(newLeft);
  }
  if (rightChangeable) {
    if (newRight.empty()) RemoveEdgePhoneme(right, false);
    else first->SetName(newRight);
  }
  return true;
}

bool LinkingConverter::Load(const Configuration& configuration, IStringIdMapper& wordIds) {
  Clear();
  const StringTokenizer entries(configuration.Get("LINKING_RULES"), ";");
  for (const std::string& entry : entries.GetTokens()) {
    std::string names, key, leftName, rightName;
    if (!CutInTwo(entry, ":", names, key) || !CutInTwo(names, ",", leftName, rightName)) return false;
    Trim(leftName);
    Trim(rightName);
    if (leftName.empty() || rightName.empty()) return false;
    const uint64_t leftId = leftName == "*" ? 0 : wordIds.Add(leftName);
    const uint64_t rightId = rightName == "*" ? 0 : wordIds.Add(rightName);
    // The rule names a configuration key instead of holding the table itself, because table text
    // uses the same ";", ":" and "," as separators.
    const std::string table = configuration.Get(key);
    if (table.empty()) return false;
    auto rule = std::make_unique<ConversionRule>(leftId, rightId);
    if (!rule->GetConverter().Parse(table)) return false;
    rules_.push_back(std::move(rule));
  }
  return true;
}

bool LinkingConverter::Apply(StructuredText& text) const {
  // Runs left to right, so a word changed as the right side is seen with its new phonemes when it
  // becomes the left side.
  for (size_t i = 0; i + 1 < text.GetWordCount(); ++i) {
    StructuredTextWord& left = text.GetWord(i);
    if (left.IsMark()) continue;
    StructuredTextWord* right = text.GetNextWord(i);
    if (right == nullptr) continue;
    // The tokens that touch the boundary decide: for "well-known" on the left that is "known", not
    // the whole word.
    const uint64_t leftId = left.GetTokens().empty() ? left.GetId() : left.GetTokens().back().id;
    const uint64_t rightId = right->GetTokens().empty() ? right->GetId() : right->GetTokens().front().id;
    const bool leftChangeable = Changeable(left);
    const bool rightChangeable = Changeable(*right);
    // Rules are tried in load order up to the first whose table has the phoneme pair, so a
    // specific rule must stand before a "*" rule covering the same pair. A match by id alone does
    // not stop the search.
    for (const auto& rule : rules_) {
      if (rule->GetLeftId() != 0 && rule->GetLeftId() != leftId) continue;
      if (rule->GetRightId() != 0 && rule->GetRightId() != rightId) continue;
      if (rule->GetConverter().Convert(left, leftChangeable, *right, rightChangeable)) break;
    }
  }
  return true;
}

}  // namespace plloquen2
