/*
 * Gives the entry's text fields their colours and typeface and keeps the written form in its
 * normalised shape. The representation field remembers the text last set by code, and a difference
 * from it is what counts as an uncommitted change.
 */
#include "panels/user_dictionary/model/representation_width.h"
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"
#include "panels/user_dictionary/panel/user_dict_colours.h"

namespace loquen {

namespace {

// U+2212 MINUS SIGN and U+301C WAVE DASH as the full-width forms the
// dictionary keeps.
juce::String mapDashes(const juce::String& text) {
  return text.replaceCharacter(static_cast<juce::juce_wchar>(0x2212), static_cast<juce::juce_wchar>(0xFF0D))
      .replaceCharacter(static_cast<juce::juce_wchar>(0x301C), static_cast<juce::juce_wchar>(0xFF5E));
}

}  // namespace

void JaUserDictEditor::TextEditor::lookAndFeelChanged() {
  // The base class runs first; the scheme's field colours are then copied onto the ids that
  // juce::TextEditor paints with, so a change of scheme needs this call again.
  juce::TextEditor::lookAndFeelChanged();
  setColour(juce::TextEditor::backgroundColourId, findColour(UserDictColourIds::fieldBackground));
  setColour(juce::TextEditor::textColourId, findColour(UserDictColourIds::fieldText));
  setColour(juce::TextEditor::highlightColourId, findColour(UserDictColourIds::fieldHighlight));
  setColour(juce::TextEditor::highlightedTextColourId, findColour(UserDictColourIds::fieldHighlightedText));
  setColour(juce::TextEditor::outlineColourId, findColour(UserDictColourIds::fieldOutline));
  setColour(juce::TextEditor::focusedOutlineColourId, findColour(UserDictColourIds::fieldFocusedOutline));
}

void JaUserDictEditor::JaTextEditor::lookAndFeelChanged() {
  TextEditor::lookAndFeelChanged();
  // Outside an editor, or without an entry typeface, the field keeps its font. Otherwise only the
  // typeface is replaced and the current height stays.
  if (auto* editor = findParentComponentOfClass<JaUserDictEditor>(); editor != nullptr && editor->getEntryTypeface() != nullptr) {
    applyFontToAllText(juce::Font(editor->getEntryTypeface()).withHeight(getFont().getHeight()));
  }
}

juce::String JaUserDictEditor::RepresentationEditor::getFieldText() { return mapDashes(getText()); }

void JaUserDictEditor::RepresentationEditor::setFieldText(const juce::String& text, bool sendMessage) {
  setText(mapDashes(text), sendMessage);
  // Read back after setText, so that the remembered text matches the content and
  // hasUncommittedChange becomes false.
  committedText = getFieldText();
}

void JaUserDictEditor::RepresentationEditor::normaliseText() {
  const juce::String raw = getText();
  const juce::String normal =
      toFullWidth(raw.removeCharacters(juce::String(" \t") + juce::String::charToString(static_cast<juce::juce_wchar>(0x3000))));
  // Rewriting the text also marks it as committed, so a caller that needs to know of a change must
  // ask hasUncommittedChange beforehand.
  if (normal != raw) setFieldText(normal, false);
}

void JaUserDictEditor::RepresentationEditor::returnPressed() {
  // Normalising comes first because the base call triggers onReturnKey, whose handler reads the
  // field.
  normaliseText();
  JaTextEditor::returnPressed();
}

}  // namespace loquen
