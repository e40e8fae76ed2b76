#pragma once

// The label of one mora or syllable with a high/low accent: 26 by 19 pixels
// at construction, text centred, drawn by the look-and-feel as a rounded
// box whose colour tells its state (disabled, mouse over, marked by its
// owner, and the flags a derived label adds). Wheel events over it are
// swallowed. With another look-and-feel it paints as a plain label.
//
// The Japanese row's mora label and the user dictionary's mora label derive
// from it; they add their own state flags through getStateFlags.

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

class HLAccentEditorBase::SyllableLabel : public juce::Label {
 public:
  // The state bits passed to the look-and-feel.
  enum StateFlags {
    disabledFlag = 1,
    mouseOverFlag = 2,
    markedFlag = 4,
    sentenceRowFlag = 8,  // a mora of the sentence's accent row
    editedFlag = 16,      // its level differs from the analyser's
  };

  SyllableLabel();

  void mouseEnter(const juce::MouseEvent&) override { repaint(); }
  void mouseExit(const juce::MouseEvent&) override { repaint(); }
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
  void paint(juce::Graphics& g) override;

  // Set by the owner to draw the label in its marked colour.
  bool marked = false;

 protected:
  // Disabled (itself or a parent), mouse over the label itself, marked.
  virtual int getStateFlags();
};

}  // namespace loquen
