#pragma once

// The pronunciation row of Japanese sentences: pause labels read "、" and
// the sentence's last one "。"; a typed reading is stored as its morae
// (hiragana become katakana, an apostrophe after a mora its accent mark).

#include "panels/accent_editors/rows/pron_editor.h"

namespace loquen {
namespace UtteranceEditorImpl {

class JaPronEditor : public PronEditor {
 public:
  using PronEditor::PronEditor;

  juce::String normalizePronunciation(const juce::String& typed) override;
  bool isPauseText(const juce::String& text) const override;
  juce::String getPauseText() const override;
  juce::String getSentenceEndText() const override;
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
