/*
 * Sets up a mora label and paints it from a set of state bits; getStateFlags is virtual, so bits
 * added by a derived label reach the same paint.
 */
#include "panels/accent_editors/blocks/syllable_label.h"

#include "ui/loquen_look_and_feel.h"

namespace loquen {

HLAccentEditorBase::SyllableLabel::SyllableLabel() : juce::Label({}, {}) {
  setJustificationType(juce::Justification::centred);
  setSize(26, 19);
}

// The bits add up: a disabled, marked label without the mouse gives 1 + 4 = 5.
int HLAccentEditorBase::SyllableLabel::getStateFlags() {
  int flags = 0;
  if (!isEnabled()) flags |= disabledFlag;
  if (isMouseOver(false)) flags |= mouseOverFlag;
  if (marked) flags |= markedFlag;
  return flags;
}

void HLAccentEditorBase::SyllableLabel::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this))
    lookAndFeel->drawSyllableLabel(g, *this, getStateFlags());
  else
    juce::Label::paint(g);
}

}  // namespace loquen
