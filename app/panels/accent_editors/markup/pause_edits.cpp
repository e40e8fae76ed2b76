/*
 * Adds or removes a pause in markup text by splitting or merging acoustic phrases. Each call
 * parses the text into a tree of its own, numbers it with indexAccentRow, finds the place, moves
 * the nodes and writes the tree out again. The index is taken before the tree changes and is not
 * consulted for numbers afterwards.
 */
#include "panels/accent_editors/markup/pause_edits.h"

#include "constants/tree_identifiers.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

// Counts text nodes too, as insertChildElement does with its position.
int indexOfChild(const juce::XmlElement& parent, const juce::XmlElement& child) {
  int index = 0;
  for (const auto* element : parent.getChildIterator()) {
    if (element == &child) return index;
    ++index;
  }
  return -1;
}

}  // namespace

juce::String insertPauseIntoMarkup(const juce::String& markup, std::uint64_t boundary, RowWords words) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  const AccentRowIndex index = indexAccentRow(*root, words);
  const RowWord* target = index.findWordAtBoundary(boundary);
  if (target == nullptr) return {};

  juce::XmlElement* phrase = target->phrase;
  auto* newPhrase = new juce::XmlElement(MarkupIds::acousticPhrase);
  for (juce::XmlElement* child = target->word; child != nullptr;) {
    // Fetched first, because a detached node no longer leads to its old sibling.
    juce::XmlElement* next = child->getNextElement();
    phrase->removeChildElement(child, false);
    newPhrase->addChildElement(child);
    child = next;
  }
  root->insertChildElement(newPhrase, indexOfChild(*root, *phrase) + 1);
  return PlmlUtilities::toMarkupString(*root);
}

juce::String deletePauseFromMarkup(const juce::String& markup, std::uint64_t pause, RowWords words) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  const AccentRowIndex index = indexAccentRow(*root, words);
  const int before = index.findPhraseBeforePause(pause);
  if (before < 0) return {};

  // The phrases to merge: the next one, and for the Japanese row every
  // following phrase up to the next one that the row shows.
  int last = before + 1;
  // If phrases 1 and 2 show no word and 3 does, deleting the pause after phrase 0 moves last from
  // 1 to 3, and all three are merged.
  if (words == RowWords::moraic)
    while (last + 1 < static_cast<int>(index.phrases.size()) && !index.phraseHasShownWord[static_cast<size_t>(last)])
      ++last;

  juce::XmlElement* target = index.phrases[static_cast<size_t>(before)];
  for (int i = before + 1; i <= last; ++i) {
    juce::XmlElement* merged = index.phrases[static_cast<size_t>(i)];
    // Emptied before it is deleted, since deleting a phrase deletes the children it still holds.
    while (auto* child = merged->getFirstChildElement()) {
      merged->removeChildElement(child, false);
      target->addChildElement(child);
    }
    root->removeChildElement(merged, true);
  }
  return PlmlUtilities::toMarkupString(*root);
}

}  // namespace loquen
