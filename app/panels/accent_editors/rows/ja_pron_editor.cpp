/*
 * Gives the pronunciation row its Japanese rules: how a typed reading is normalised, which texts
 * count as a pause, and which marks stand for pauses and the sentence end.
 */
#include "panels/accent_editors/rows/ja_pron_editor.h"

#include "panels/accent_editors/markup/pronunciation_checks.h"

namespace loquen::UtteranceEditorImpl {

juce::String JaPronEditor::normalizePronunciation(const juce::String& typed) {
  const auto split = splitPronunciationIntoMorae(typed);
  // An invalid reading only sounds the alert; the morae that the split returned are still joined
  // and handed back.
  if (!split.valid) getLookAndFeel().playAlertSound();
  return split.morae.joinIntoString("");
}

bool JaPronEditor::isPauseText(const juce::String& text) const {
  return text == juce::String::fromUTF8("、") || text == juce::String::fromUTF8("。") || text == "," || text == ".";
}

juce::String JaPronEditor::getPauseText() const { return juce::String::fromUTF8("、"); }

juce::String JaPronEditor::getSentenceEndText() const { return juce::String::fromUTF8("。"); }

}  // namespace loquen::UtteranceEditorImpl
