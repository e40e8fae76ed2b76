/*
 * Normalises a typed pronunciation, playing an alert sound for an invalid one but returning the
 * check's text either way.
 */
#include "panels/accent_editors/rows/en_pron_editor.h"

#include "panels/accent_editors/markup/pronunciation_checks.h"

namespace loquen::UtteranceEditorImpl {

juce::String EnPronEditor::normalizePronunciation(const juce::String& typed) {
  const auto check = normaliseEnglishPronunciation(typed);
  if (!check.valid) getLookAndFeel().playAlertSound();
  return check.text;
}

}  // namespace loquen::UtteranceEditorImpl
