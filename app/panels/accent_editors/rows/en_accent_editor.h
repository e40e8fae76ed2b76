#pragma once

// The stress row of sentences of other languages than Japanese: the
// syllables of the analysed sentence on its time axis as circles sized by
// their stress (a ghost of the analyser's size behind a changed one), links
// between the syllables of a word (dashed across a word boundary), pause
// marks between acoustic phrases and handles at the word boundaries inside
// them.
//
// Gestures: a click on a syllable sets primary stress (Shift: secondary;
// Ctrl: cycles unstressed, primary, secondary; Ctrl+Shift the other way),
// one edit "Change Accent". The eraser tool (or Ctrl held over the empty
// row) resets the stresses it passes over to the analyser's, one edit
// "Reset Syllable Accent" when the stroke ends, or, when the stroke starts
// over the duration row's markers of edited durations, resets those
// durations. The analyser's stresses are those of the sentence analysed
// again without its stress digits.

#include "panels/accent_editors/rows/stress_accent_editor.h"

namespace loquen {
namespace UtteranceEditorImpl {

class EnAccentEditor : public StressAccentEditor {
 public:
  EnAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~EnAccentEditor() override;

  // The side of a stress circle: 35 primary, 23 secondary, 11 otherwise.
  static int sideOfLevel(int level);

  void rebuild() override;
  void resized() override;
  void paint(juce::Graphics& g) override;
  bool hitTest(int x, int y) override;
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void modifierKeysChanged(const juce::ModifierKeys& mods) override;
  void visibilityChanged() override;

  void utteranceAnalysedDataChanged(const Utterance& utterance) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;
  void utteranceTextAnalyzerChanged(const Utterance& utterance, const juce::String& language) override;

  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override { return {}; }

  // One step of an eraser stroke at p (row coordinates).
  void eraseAt(juce::Point<int> p, bool drag);
  // Writes the default level into the syllables whose label bounds satisfy
  // `where`, into the pending markup of the stroke.
  void applyDefaultLevelsWhere(const std::function<bool(juce::Rectangle<int>)>& where);

 private:
  bool isOnStressLabel(const juce::MouseEvent& event) const;
  void clickLabel(const juce::MouseEvent& event);
  // Default levels of the markup, analysed again when it is a new one.
  void updateDefaultLevels(const juce::String& markup, const Utterance& sentence);

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnAccentEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
