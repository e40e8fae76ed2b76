/*
 * Turns parsed sentence markup into the row's items and gives them places on the time axis. Items
 * are built phrase by phrase: a word starts as its own item, silent ones are folded together as
 * later words arrive, and the phrase end closes with a pause item. The layout then walks the items
 * in the same order with one cursor into the state timing, so it relies on the phoneme counts set
 * while building. Items hold raw element pointers, so the markup root must outlive them.
 */
#include "pronunciation_items.h"

#include "plml/plml_utilities.h"

namespace loquen {

namespace {

// Pieces of a "phoneme" attribute, every ',' and '|' counted; 0 for an
// empty attribute.
int countPhonemes(const juce::String& phonemes) {
  if (phonemes.isEmpty()) return 0;
  int pieces = 1;
  for (auto p = phonemes.getCharPointer(); !p.isEmpty(); ++p)
    if (*p == ',' || *p == '|') ++pieces;
  return pieces;
}

bool hasTag(const juce::XmlElement* element, const char* tag) { return element != nullptr && element->hasTagName(tag); }

// Two silent items in a row before the newest item: the second joins the
// first, its label text appended to the first's last label.
void mergeSilentPair(std::vector<PronItem>& items) {
  // The newest item is left out, so a silent pair is joined only once another word has followed
  // it.
  if (items.size() < 3) return;
  auto& first = items[items.size() - 3];
  auto& second = items[items.size() - 2];
  if (first.phonemeCount != 0 || second.phonemeCount != 0) return;
  if (!second.characters.isEmpty()) {
    // Keeps a single label for the run: "," followed by ";" reads ",;".
    if (!first.characters.isEmpty())
      first.characters.set(first.characters.size() - 1,
                           first.characters[first.characters.size() - 1] + second.characters[second.characters.size() - 1]);
    else
      first.characters.add(second.characters[second.characters.size() - 1]);
  }
  first.elements.insert(first.elements.end(), second.elements.begin(), second.elements.end());
  items.erase(items.end() - 2);
}

}  // namespace

// A pause item that took over a silent word also starts with a "word" and has a phoneme count of
// 1, so only its last element tells it apart.
bool PronItem::isWordItem() const {
  return phonemeCount > 0 && !elements.empty() && hasTag(elements.front(), "word") &&
         !hasTag(elements.back(), "acoustic_phrase");
}

bool PronItem::isPauseItem() const { return !elements.empty() && hasTag(elements.back(), "acoustic_phrase"); }

std::vector<PronItem> pronItemsOfMarkup(juce::XmlElement& root, const juce::String& pauseText,
                                        const juce::String& sentenceEndText,
                                        const std::function<bool(const juce::String&)>& isPauseText) {
  std::vector<PronItem> items;
  int wordCounter = 0;
  for (auto* phrase : root.getChildWithTagNameIterator("acoustic_phrase")) {
    for (auto* word : phrase->getChildWithTagNameIterator("word")) {
      auto& item = items.emplace_back();
      item.elements = {word};
      const auto pronunciation = word->getStringAttribute("pronunciation").trim();
      // A word without a pronunciation is silent even if it has phonemes, and so is one whose
      // "phoneme" is empty.
      const int phonemes = pronunciation.isEmpty() ? 0 : countPhonemes(word->getStringAttribute("phoneme").trim());
      if (phonemes < 1) {
        item.characters.add(word->getAllSubText());
      } else {
        item.phonemeCount = phonemes;
        const auto text = word->getAllSubText();
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) item.characters.add(juce::String::charToString(*p));
        item.hasLabel = true;
        item.labelText = pronunciation;
        item.wordIndex = wordCounter;
      }
      // Must come last: the erase inside moves the newest item, so `item` may not be used after
      // it.
      mergeSilentPair(items);
      // Silent words count too, which keeps wordIndex in step with the list wordPronunciations
      // returns.
      ++wordCounter;
    }
    // A trailing silent item becomes the pause item; otherwise, also for a phrase without words, a
    // new one is added.
    if (items.empty() || items.back().phonemeCount > 0) items.emplace_back();
    auto& pause = items.back();
    pause.elements.push_back(phrase);
    // Gives the pause five state entries in layoutPronItems, like one phoneme.
    pause.phonemeCount = 1;
    pause.hasLabel = true;
    pause.labelText = pauseText;
  }
  if (!items.empty() && isPauseText(items.back().labelText)) items.back().labelText = sentenceEndText;
  return items;
}

juce::StringArray wordPronunciations(const juce::XmlElement& root) {
  juce::StringArray list;
  for (auto* phrase : root.getChildWithTagNameIterator("acoustic_phrase"))
    for (auto* word : phrase->getChildWithTagNameIterator("word"))
      list.add(word->getStringAttribute("pronunciation").trim());
  return list;
}

juce::StringArray defaultPronunciations(const juce::XmlElement& root,
                                        const std::function<juce::String(const juce::String&)>& analyse) {
  const auto current = wordPronunciations(root);
  // A copy, because the row's own tree must keep its pronunciations.
  juce::XmlElement copy(root);
  PlmlUtilities::removePronunciations(copy);
  const auto inner = PlmlUtilities::getInnerMarkup(copy);
  const auto result = inner.isEmpty() ? juce::String() : analyse(inner);
  const auto parsed = result.isEmpty() ? nullptr : PlmlUtilities::parseMarkup(result);
  if (parsed == nullptr) return current;
  auto list = wordPronunciations(*parsed);
  return list.size() == current.size() ? list : juce::StringArray();
}

std::vector<PronItemBounds> layoutPronItems(const std::vector<PronItem>& items, const std::vector<int64_t>& stateEnds,
                                            const std::function<int(int64_t)>& x, int height, int characterMargin) {
  std::vector<PronItemBounds> bounds(items.size());
  if (stateEnds.empty()) return bounds;
  const auto states = stateEnds.size();
  const int half = height / 2;
  // s counts the state entries already used, so stateEnds[s - 1] is where the next item begins.
  // From s = 5 an item of 2 phonemes runs from entry 4 to entry 14 and moves s to 15.
  std::size_t s = 5;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    auto& out = bounds[i];
    const auto count = static_cast<std::size_t>(std::max(item.phonemeCount, 0));
    if (count >= 1) {
      if (s < 1 || s + 5 * count > states) break;
      const int g = x(stateEnds[s - 1]);
      const int t = x(stateEnds[s + 5 * count - 1]);
      const int w = t - g;
      int left = g, width = w, charHeight = half;
      const bool silentBefore = i > 0 && items[i - 1].phonemeCount == 0;
      const bool silentAfter = i + 1 < items.size() && items[i + 1].phonemeCount == 0;
      // Clears a quarter on both sides for a silent neighbour's label, even if only one neighbour
      // is silent: a width of 40 leaves 20, starting 10 in.
      if (silentBefore || silentAfter) {
        left = g + w / 4;
        width = std::max(w - 2 * (w / 4), 0);
        charHeight = std::max(half, 0);
      }
      const int n = item.characters.size();
      const int m = characterMargin;
      // Each character takes 2 units and each side margin m units. With n = 3, m = 1 and width =
      // 80, f is 8: the first character starts at left + 10 and they end at left + 30, 50 and 70.
      // Every edge is computed from `left`, so rounding does not add up.
      const int f = 2 * (n + m);
      if (f > 0) {
        int start = left + width * m / f;
        for (int c = 0; c < n; ++c) {
          const int end = left + width * (m + 2 * c + 2) / f;
          out.characters.emplace_back(start, 0, end - start, charHeight);
          if (item.isWordItem() && c + 1 < n) out.splitters.emplace_back(end - 2, 0, 5, charHeight);
          start = end;
        }
      }
      if (item.hasLabel) out.label = juce::Rectangle<int>(g, half, w, height - half);
      if (item.hasJoiner()) out.joiner = juce::Rectangle<int>(t - 2, half, 5, height - half);
      out.placed = true;
      s += 5 * count;
    } else {
      // A silent item is sized by the item after it, so one in last place cannot be laid out.
      if (i + 1 >= items.size() || s < 1) break;
      const auto next = static_cast<std::size_t>(std::max(items[i + 1].phonemeCount, 0));
      if (s + 5 * next > states) break;
      // Silent items use no state entries, so s stays put and the label is centred on the boundary
      // c. d is half the width of the narrower neighbour: p = 80, c = 100 and nx = 140 give 10, a
      // label from 95 to 105, about the quarters cleared above.
      const int c = x(stateEnds[s - 1]);
      const int nx = x(stateEnds[s + 5 * next - 1]);
      int d = (nx - c) / 2;
      if (i > 0) {
        const auto previous = 5 * static_cast<std::size_t>(std::max(items[i - 1].phonemeCount, 0));
        if (s >= previous + 1) {
          const int p = x(stateEnds[s - previous - 1]);
          d = std::min((c - p) / 2, (nx - c) / 2);
        }
      }
      if (!item.characters.isEmpty()) out.characters.emplace_back(c - d / 2, 0, d, half);
      out.placed = true;
    }
  }
  return bounds;
}

}  // namespace loquen
