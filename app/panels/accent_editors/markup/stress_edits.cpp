/*
 * Reads syllable stress from sentence markup into a flat list of items and writes stress changes
 * back as new markup text. Every edit runs through one walk, which parses the markup again and
 * hands syllables to a callback with their item number. That number indexes the item list, so the
 * list must have been built from the same markup the edit receives. Defaults take another route:
 * stress digits are stripped before the analyser sees the text, and the levels in its answer are
 * matched to words by position.
 */
#include "panels/accent_editors/markup/stress_edits.h"

#include "constants/tree_identifiers.h"
#include "panels/accent_editors/markup/stress_levels.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

// Walks the syllables with the row's item cursor (one item per syllable, one
// more after each acoustic phrase) and lets `rewrite` give each syllable a
// new text; the changed tree as text, or an empty text.
juce::String rewriteSyllables(const juce::String& markup, std::size_t itemCount,
                              const std::function<juce::String(std::size_t, const juce::String&)>& rewrite) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  std::size_t item = 0;
  bool changed = false;
  for (auto* phrase : root->getChildWithTagNameIterator(MarkupIds::acousticPhrase)) {
    for (auto* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) {
      juce::StringArray syllables = syllablesOf(word->getStringAttribute(MarkupIds::pronunciation));
      bool wordChanged = false;
      for (auto& syllable : syllables) {
        // Syllables beyond the list are left alone but still counted; the callbacks index `items`
        // with this number unchecked.
        if (item < itemCount) {
          const juce::String text = rewrite(item, syllable);
          if (text != syllable) {
            syllable = text;
            wordChanged = true;
          }
        }
        ++item;
      }
      // Words without a change keep their attribute text as it was.
      if (wordChanged) word->setAttribute(MarkupIds::pronunciation, syllables.joinIntoString("|"));
      changed = changed || wordChanged;
    }
    ++item;  // the phrase end
  }
  return changed ? PlmlUtilities::toMarkupString(*root) : juce::String();
}

// The digits of the syllable mapped from `from` to `to`, position by position.
juce::String mapDigits(const juce::String& syllable, const char* from, const char* to) {
  // Both strings need the same length, as `to` is indexed with the position found in `from`. Each
  // character is looked up once, so with "012" to "120" a 0 becomes 1 and is not carried on to 2.
  juce::String out;
  for (const auto c : syllable) {
    const int index = juce::String(from).indexOfChar(c);
    out += juce::String::charToString(index >= 0 ? static_cast<juce::juce_wchar>(to[index]) : c);
  }
  return out;
}

// False for a syllable without a stress digit, whose level is -1.
bool hasLabel(const StressItem& item) { return !item.phraseEnd && item.level >= 0; }

}  // namespace

std::vector<StressItem> stressItemsOfMarkup(const juce::XmlElement& root, const StressDefaults& defaults) {
  std::vector<StressItem> items;
  std::size_t wordNumber = 0;
  std::vector<const juce::XmlElement*> phrases;
  // Gathered first so that the loop below can tell the last phrase, whose end gets no pause label.
  for (const auto* phrase : root.getChildWithTagNameIterator(MarkupIds::acousticPhrase)) phrases.push_back(phrase);
  for (std::size_t p = 0; p < phrases.size(); ++p) {
    bool pronouncedBefore = false;
    for (const auto* word : phrases[p]->getChildWithTagNameIterator(MarkupIds::word)) {
      const juce::StringArray syllables = syllablesOf(word->getStringAttribute(MarkupIds::pronunciation));
      // The word's first item number serves as its group: a word of three syllables starting at
      // item 4 gives items 4, 5 and 6 the group 4.
      const auto first = static_cast<std::int64_t>(items.size());
      for (int i = 0; i < syllables.size(); ++i) {
        StressItem item;
        item.group = first;
        item.level = stressLevelOfSyllable(syllables[i]);
        // An analysis with fewer words or syllables leaves the default at -1, which the resets
        // skip.
        if (wordNumber < defaults.size() && static_cast<std::size_t>(i) < defaults[wordNumber].size())
          item.defaultLevel = defaults[wordNumber][static_cast<std::size_t>(i)];
        item.inserter = i == 0 && pronouncedBefore;
        items.push_back(item);
      }
      // A word without syllables does not count here but does in wordNumber, since the defaults
      // hold an empty entry for it.
      if (!syllables.isEmpty()) pronouncedBefore = true;
      ++wordNumber;
    }
    StressItem end;
    end.phraseEnd = true;
    end.group = static_cast<std::int64_t>(items.size());
    end.pauseLabel = p + 1 < phrases.size();
    items.push_back(end);
  }
  return items;
}

juce::String stressAnalysisInput(const juce::String& markup) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  for (auto* phrase : root->getChildWithTagNameIterator(MarkupIds::acousticPhrase))
    for (auto* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) {
      const juce::String pronunciation = word->getStringAttribute(MarkupIds::pronunciation);
      // Words without a pronunciation keep any "phoneme" they have.
      if (pronunciation.isEmpty()) continue;
      // "hh,ah0|l,ow1" becomes "hh,ah|l,ow", so the current stress is not passed on.
      word->setAttribute(MarkupIds::phoneme, pronunciation.removeCharacters("012"));
      word->removeAttribute(MarkupIds::pronunciation);
    }
  return PlmlUtilities::getInnerMarkup(*root);
}

StressDefaults stressDefaultsFromMarkup(const juce::String& analysedMarkup) {
  StressDefaults defaults;
  auto root = PlmlUtilities::parseMarkup(analysedMarkup);
  if (root == nullptr) return defaults;
  for (auto* phrase : root->getChildWithTagNameIterator(MarkupIds::acousticPhrase))
    for (auto* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) {
      std::vector<int> levels;
      for (const auto& syllable : syllablesOf(word->getStringAttribute(MarkupIds::pronunciation)))
        levels.push_back(stressLevelOfSyllable(syllable));
      // Pushed even when empty, so that an entry's position stays the word's number in the
      // sentence.
      defaults.push_back(std::move(levels));
    }
  return defaults;
}

juce::String makeDefaultStressMarkup(const juce::String& markup, const std::vector<StressItem>& items,
                                     std::size_t clicked, int scope) {
  if (clicked >= items.size() || !hasLabel(items[clicked])) return {};
  const std::int64_t group = items[clicked].group;
  return rewriteSyllables(markup, items.size(), [&](std::size_t k, const juce::String& syllable) {
    const StressItem& item = items[k];
    // The clicked syllable is in scope whatever the scope value.
    const bool inScope = scope == StressResetScopes::sentence || (scope == StressResetScopes::word && item.group == group) ||
                         k == clicked;
    // An unknown default must not reach writeStressLevel, which would write -1 as "0" and unstress
    // the syllable.
    return inScope && item.defaultLevel >= 0 ? writeStressLevel(syllable, item.defaultLevel) : syllable;
  });
}

juce::String applyStressClick(const juce::String& markup, const std::vector<StressItem>& items, std::size_t clicked,
                              bool shift, bool ctrl) {
  if (clicked >= items.size() || items[clicked].phraseEnd) return {};
  const StressItem& target = items[clicked];
  return rewriteSyllables(markup, items.size(), [&](std::size_t k, const juce::String& syllable) -> juce::String {
    // A plain click on the first syllable of "hh,ah0|l,ow1" gives "hh,ah1|l,ow0": the clicked
    // syllable is raised here and the old primary is cleared below.
    if (k == clicked) {
      // Ctrl alone maps 0 to 1, 1 to 2 and 2 to 0; with Shift, 0 goes to 2, 2 to 1 and 1 to 0.
      if (ctrl) return shift ? mapDigits(syllable, "021", "210") : mapDigits(syllable, "012", "120");
      if (shift) return target.level == StressLevels::secondary ? syllable : writeStressLevel(syllable, StressLevels::secondary);
      return target.level == StressLevels::primary ? syllable : writeStressLevel(syllable, StressLevels::primary);
    }
    if (ctrl || items[k].group != target.group) return syllable;
    // One primary and one secondary stress per word.
    return shift ? mapDigits(syllable, "2", "0") : mapDigits(syllable, "1", "0");
  });
}

juce::String applyDefaultStressLevelsWhere(const juce::String& markup, const std::vector<StressItem>& items,
                                           const std::function<bool(std::size_t)>& where) {
  return rewriteSyllables(markup, items.size(), [&](std::size_t k, const juce::String& syllable) {
    const StressItem& item = items[k];
    // `where` is asked only about syllables with both a stress digit and a known default.
    return hasLabel(item) && item.defaultLevel >= 0 && where(k) ? writeStressLevel(syllable, item.defaultLevel)
                                                                : syllable;
  });
}

std::int64_t pauseIndexOfItem(const std::vector<StressItem>& items, std::size_t item) {
  if (item >= items.size() || !items[item].pauseLabel) return -1;
  std::int64_t count = 0;
  // In a sentence of three phrases the first two ends give 0 and 1; the last has no pause label
  // and gives -1.
  for (std::size_t k = 0; k < item; ++k) count += items[k].pauseLabel ? 1 : 0;
  return count;
}

std::int64_t boundaryIndexOfItem(const std::vector<StressItem>& items, std::size_t item) {
  if (item >= items.size() || !items[item].inserter) return -1;
  std::int64_t count = 0;
  // The count runs on across phrases: with two pronounced words in each of two phrases, the second
  // words hold boundaries 0 and 1.
  for (std::size_t k = 0; k < item; ++k) count += items[k].inserter ? 1 : 0;
  return count;
}

}  // namespace loquen
