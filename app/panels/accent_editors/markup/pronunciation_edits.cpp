/*
 * Applies a user's pronunciation edits in place to a parsed sentence tree: retyping a label,
 * splitting or joining words, adding or removing a pause, and resetting a word. Pauses are made
 * and removed by splitting and merging acoustic phrases, while word edits rewrite text and
 * attributes. Each edit returns a name for the undo step, or nullopt before anything has changed.
 * The items point into the same tree, and some edits delete elements, so the list must be built
 * again after an edit.
 */
#include "pronunciation_edits.h"

namespace loquen::PronunciationEdits {

namespace {

bool hasTag(const juce::XmlElement* element, const char* tag) { return element != nullptr && element->hasTagName(tag); }

// Null past the end or for an item without elements, so callers may pass index + 1 unchecked;
// hasTag accepts that null.
juce::XmlElement* firstElementOf(const std::vector<PronItem>& items, std::size_t index) {
  return index < items.size() && !items[index].elements.empty() ? items[index].elements.front() : nullptr;
}

void removeAttributes(juce::XmlElement& element, std::initializer_list<const char*> names) {
  for (const auto* name : names) element.removeAttribute(name);
}

int indexOfChild(const juce::XmlElement& parent, const juce::XmlElement* child) {
  int index = 0;
  for (auto* element : parent.getChildIterator()) {
    if (element == child) return index;
    ++index;
  }
  return -1;
}

// Replaces the text nodes only; attributes stay, and an empty text leaves no text node behind.
void setText(juce::XmlElement& word, const juce::String& text) {
  word.deleteAllTextElements();
  if (text.isNotEmpty()) word.addTextElement(text);
}

// The phrase's children up to and including `last` move, in order, into a
// new attribute-less phrase inserted just before it.
bool splitPhraseAfter(juce::XmlElement& root, juce::XmlElement& last) {
  auto* phrase = root.findParentElementOf(&last);
  if (phrase == nullptr) return false;
  auto* phraseParent = root.findParentElementOf(phrase);
  if (phraseParent == nullptr) return false;
  auto* front = new juce::XmlElement("acoustic_phrase");
  while (auto* child = phrase->getFirstChildElement()) {
    phrase->removeChildElement(child, false);
    front->addChildElement(child);
    if (child == &last) break;
  }
  // Words a, b, c split after b become a new phrase with a and b, followed by the old phrase with
  // c and its attributes. This is the reverse of insertPauseIntoMarkup, where the new phrase takes
  // the tail.
  phraseParent->insertChildElement(front, indexOfChild(*phraseParent, phrase));
  return true;
}

// The pause after `phrase` goes: its children move to the front of the
// following phrase, which keeps its attributes. False without one.
bool mergeWithNextPhrase(juce::XmlElement& root, juce::XmlElement& phrase) {
  auto* parent = root.findParentElementOf(&phrase);
  if (parent == nullptr) return false;
  auto* next = phrase.getNextElementWithTagName("acoustic_phrase");
  if (next == nullptr) return false;
  int position = 0;
  while (auto* child = phrase.getFirstChildElement()) {
    phrase.removeChildElement(child, false);
    // The rising position keeps the order: a and b go to places 0 and 1 ahead of c, giving a, b,
    // c. Inserting each at 0 would reverse them.
    next->insertChildElement(child, position++);
  }
  parent->removeChildElement(&phrase, true);
  return true;
}

void removeFromMarkup(juce::XmlElement& root, juce::XmlElement* element) {
  if (auto* parent = root.findParentElementOf(element)) parent->removeChildElement(element, true);
}

}  // namespace

// The tags of an item's first and last elements tell a word from a pause: an item that ends in an
// acoustic phrase is a pause even if it begins with a word. A word takes pause text, a new reading
// or an empty text, which silences it; a pause label reacts only to being cleared.
UndoName pronunciationTyped(juce::XmlElement& root, const std::vector<PronItem>& items, std::size_t index,
                            const juce::String& typed,
                            const std::function<juce::String(const juce::String&)>& normalizePronunciation,
                            const std::function<bool(const juce::String&)>& isPauseText) {
  if (index >= items.size() || !items[index].hasLabel) return std::nullopt;
  const auto& item = items[index];
  const auto text = typed.trim();
  auto* first = firstElementOf(items, index);
  if (hasTag(first, "word") && !hasTag(item.elements.back(), "acoustic_phrase")) {
    auto& word = *first;
    if (isPauseText(text)) {
      word.setAttribute("pronunciation", juce::String());
      word.removeAttribute("phoneme");
      // The next word will follow the new pause, so it must not continue an accent phrase from
      // before it.
      if (auto* next = firstElementOf(items, index + 1); hasTag(next, "word")) next->removeAttribute("chain");
      splitPhraseAfter(root, word);
      return juce::String("Insert Pause");
    }
    if (text.isNotEmpty()) {
      const auto normalized = normalizePronunciation(text);
      // When normalising yields nothing, the old reading and its phoneme stay.
      if (normalized.isNotEmpty()) {
        word.setAttribute("pronunciation", normalized);
        word.removeAttribute("phoneme");
      }
      return juce::String("Change Pronunciation");
    }
    word.setAttribute("pronunciation", juce::String());
    word.removeAttribute("phoneme");
    // The silenced word began an accent phrase, so the next word takes over the start. With chains
    // 0, 1, 1, clearing the first word makes the second 0 and leaves the third at 1; otherwise the
    // second would attach to the phrase before.
    if (word.getStringAttribute("chain") == "0")
      if (auto* next = firstElementOf(items, index + 1); hasTag(next, "word") && next->getStringAttribute("chain") == "1")
        next->setAttribute("chain", "0");
    return juce::String("Change Pronunciation");
  }
  if (text.isNotEmpty() || !hasTag(item.elements.back(), "acoustic_phrase")) return std::nullopt;
  mergeWithNextPhrase(root, *item.elements.back());
  return juce::String("Delete Pause");
}

UndoName splitWord(juce::XmlElement& root, const PronItem& item, int characterCount) {
  auto* word = item.elements.empty() ? nullptr : item.elements.front();
  auto* parent = word == nullptr ? nullptr : root.findParentElementOf(word);
  if (parent == nullptr) return std::nullopt;
  juce::String left, right;
  // Characters a, b, c with a count of 1 give a on the left and bc on the right.
  for (int i = 0; i < item.characters.size(); ++i) (i < characterCount ? left : right) += item.characters[i];
  word->deleteAllTextElements();
  word->addTextElement(left);
  // These described the undivided word. Attributes not listed, such as chain, stay on the left
  // part, while the right part starts with none.
  removeAttributes(*word, {"hl", "phoneme", "pos", "pos_group1", "pos_group2", "pos_group3", "pronunciation", "original"});
  auto* second = new juce::XmlElement("word");
  second->addTextElement(right);
  parent->insertChildElement(second, indexOfChild(*parent, word) + 1);
  return juce::String("Split Word");
}

// Shift inserts a pause and wins over ctrl. Ctrl removes a pause that follows, or else joins the
// item with the next word. A plain click does nothing.
UndoName joinerClicked(juce::XmlElement& root, const std::vector<PronItem>& items, std::size_t index, bool shift,
                       bool ctrl) {
  if (index >= items.size() || items[index].elements.empty()) return std::nullopt;
  const auto& item = items[index];
  const PronItem* next = index + 1 < items.size() ? &items[index + 1] : nullptr;
  if (shift) {
    // A silent word right after the item goes with it into the front phrase, so the pause falls
    // behind that word.
    auto* splitPoint = item.elements.front();
    if (next != nullptr && next->isSilentItem() && !next->elements.empty() && hasTag(next->elements.back(), "word"))
      splitPoint = next->elements.back();
    if (!splitPhraseAfter(root, *splitPoint)) return std::nullopt;
    return juce::String("Insert Pause");
  }
  if (!ctrl) return std::nullopt;

  const auto isPause = [](const PronItem* candidate) {
    return candidate != nullptr && candidate->phonemeCount > 0 && !candidate->elements.empty() &&
           hasTag(candidate->elements.back(), "acoustic_phrase");
  };
  const PronItem* pause = nullptr;
  // Looks past one silent item at most; with more in between, the click joins words instead.
  if (isPause(next))
    pause = next;
  else if (next != nullptr && next->isSilentItem() && index + 2 < items.size() && isPause(&items[index + 2]))
    pause = &items[index + 2];
  if (pause != nullptr) {
    if (!mergeWithNextPhrase(root, *pause->elements.back())) return std::nullopt;
    return juce::String("Delete Pause");
  }

  auto& word = *item.elements.front();
  auto text = word.getAllSubText();
  auto pron = word.getStringAttribute("pron");
  auto hl = word.getStringAttribute("hl");
  auto following = index + 1;
  // Silent words in between give their text to the joined word and are deleted, so ab, a silent
  // hyphen and c become ab-c. Each text is read before its element goes.
  for (; following < items.size() && items[following].isSilentItem(); ++following) {
    for (auto* silent : items[following].elements) {
      if (!hasTag(silent, "word")) continue;
      text += silent->getAllSubText();
      removeFromMarkup(root, silent);
    }
  }
  // At the end of the list this finds null, and only the silent words are absorbed.
  if (auto* v = firstElementOf(items, following); hasTag(v, "word")) {
    text += v->getAllSubText();
    pron += v->getStringAttribute("pron");
    hl += v->getStringAttribute("hl");
    removeFromMarkup(root, v);
  }
  setText(word, text);
  // Written only when non-empty, so that a word without these attributes does not gain empty ones.
  if (pron.isNotEmpty()) word.setAttribute("pron", pron);
  if (hl.isNotEmpty()) word.setAttribute("hl", hl);
  removeAttributes(word, {"pos", "pos_group1", "pos_group2", "pos_group3", "pronunciation", "original"});
  return juce::String("Join Words");
}

UndoName resetWord(const PronItem& item, const juce::String& defaultPronunciation) {
  if (!item.isWordItem()) return std::nullopt;
  auto& word = *item.elements.front();
  // Without a default the attribute is removed altogether, unlike clearing the label in
  // pronunciationTyped, which leaves an empty pronunciation and so a silent word.
  if (defaultPronunciation.isNotEmpty())
    word.setAttribute("pronunciation", defaultPronunciation);
  else
    word.removeAttribute("pronunciation");
  word.removeAttribute("phoneme");
  return juce::String("Reset Word Pronunciation");
}

}  // namespace loquen::PronunciationEdits
