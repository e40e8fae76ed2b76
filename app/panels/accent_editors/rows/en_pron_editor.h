#pragma once

// The pronunciation row of sentences of other languages than Japanese:
// pause labels read "," and the last one "."; a typed pronunciation is
// stored in its normal notation; a word's letters keep half a letter's room
// at each end of its span.

#include "panels/accent_editors/rows/pron_editor.h"

namespace loquen {
namespace UtteranceEditorImpl {

class EnPronEditor : public PronEditor {
 public:
  using PronEditor::PronEditor;

  juce::String normalizePronunciation(const juce::String& typed) override;
  int getCharacterMargin() const override { return 1; }
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
