#pragma once

// The pronunciation row's edits on its parsed copy of the sentence markup:
// a typed pronunciation, a split word, a joiner click and a word reset.
// Each changes the tree in place (the items' element pointers may dangle
// afterwards: the row drops its items after every edit) and says what to do
// next: nothing, or store the changed markup under the given undo name
// (which plays the alert sound when the analysis changes nothing).
//
// A pause is not an element: inserting one splits an acoustic phrase in
// two, deleting one merges two neighbouring phrases.

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

#include "pronunciation_items.h"

namespace loquen::PronunciationEdits {

using UndoName = std::optional<juce::String>;

// The user finished typing `text` into item `index`'s label.
UndoName pronunciationTyped(juce::XmlElement& root, const std::vector<PronItem>& items, std::size_t index,
                            const juce::String& text,
                            const std::function<juce::String(const juce::String&)>& normalizePronunciation,
                            const std::function<bool(const juce::String&)>& isPauseText);

// Splits the item's word after `characterCount` characters; nothing when the
// word is not under the root.
UndoName splitWord(juce::XmlElement& root, const PronItem& item, int characterCount);

// A left click on the joiner after item `index`: Shift inserts a pause after
// the word (a punctuation word right after it stays with it), Ctrl deletes
// the pause that follows or joins the word with the next one.
UndoName joinerClicked(juce::XmlElement& root, const std::vector<PronItem>& items, std::size_t index, bool shift,
                       bool ctrl);

// The word's pronunciation back to the analyser's default (removed when the
// default is empty).
UndoName resetWord(const PronItem& item, const juce::String& defaultPronunciation);

}  // namespace loquen::PronunciationEdits
