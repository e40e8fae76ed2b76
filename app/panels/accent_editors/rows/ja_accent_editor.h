#pragma once

// The accent row of Japanese sentences: every mora of the analysed sentence
// as a small label drawn high or low by its accent and joined by the accent
// line, a pause mark between acoustic phrases, and between two words a
// handle: a splitter inside an accent phrase, a joiner where a new one
// begins. Morae whose level is not the analyser's are drawn in the edited
// colours over a faint copy at the default height.
//
// A click on a mora makes it the nucleus of its accent phrase, Ctrl+click
// toggles it between high and low, a click on a handle splits or joins the
// accent phrases there, menus and commands insert and delete pauses and
// reset accents, and the eraser (or a Ctrl-drag over the empty row) resets
// the morae it passes over; a stroke that starts on the duration row's
// edited-duration markers resets those durations instead. Every edit is one
// named undo step on the sentence's markup; the row rebuilds from the
// stored markup when it comes back.

#include <memory>
#include <vector>

#include "panels/accent_editors/blocks/boundary_components.h"
#include "panels/accent_editors/blocks/keyboard_focus_impl.h"
#include "panels/accent_editors/blocks/pause_label.h"
#include "panels/accent_editors/blocks/syllable_label.h"
#include "panels/accent_editors/markup/accent_edits.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {

class JaAccentEditorBase {
 public:
  class MoraLabel;
};

// One mora of the sentence row; focusable, with the four accent resets.
class JaAccentEditorBase::MoraLabel
    : public AccentEditorBase::KeyboardFocusImpl<JaAccentEditorBase::MoraLabel, HLAccentEditorBase::SyllableLabel> {
 public:
  MoraLabel();
  void lookAndFeelChanged() override;
  // None while the row's tool is the eraser.
  juce::String getTooltip() override;
  void mouseUp(const juce::MouseEvent& event) override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

  bool edited = false;  // the level differs from the analyser's

 protected:
  int getStateFlags() override;
};

namespace UtteranceEditorImpl {

// The accent rows with high/low morae.
class HLAccentEditor : public UtteranceTimelineComponent, public HLAccentEditorBase {
 public:
  using UtteranceTimelineComponent::UtteranceTimelineComponent;
};

class JaAccentEditor : public HLAccentEditor, public JaAccentEditorBase, public RoutedMouseTarget {
 public:
  class Splitter : public AccentEditorBase::KeyboardFocusImpl<Splitter, AccentEditorBase::Splitter> {
   public:
    void mouseUp(const juce::MouseEvent& event) override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
  };
  class Joiner : public AccentEditorBase::KeyboardFocusImpl<Joiner, AccentEditorBase::Joiner> {
   public:
    void mouseUp(const juce::MouseEvent& event) override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
  };
  class PauseLabel : public AccentEditorBase::KeyboardFocusImpl<PauseLabel, AccentEditorBase::PauseLabel> {
   public:
    void mouseUp(const juce::MouseEvent& event) override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
  };

  // One item of the row, in time order: a mora, a pause, or the end.
  struct Mora {
    juce::int64 time = 0;
    AccentLevel level = AccentLevels::none;
    bool chained = false;  // continues the accent phrase of the item before
    AccentLevel defaultLevel = AccentLevels::none;
    std::unique_ptr<juce::Component> label;               // MoraLabel, PauseLabel or none
    std::unique_ptr<AccentEditorBase::BoundaryComponent> boundary;  // Splitter, Joiner or none

    bool isEdited() const { return defaultLevel != AccentLevels::none && defaultLevel != level; }
  };

  JaAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~JaAccentEditor() override;

  void rebuild() override;
  void resized() override;
  void paint(juce::Graphics& g) override;
  void visibilityChanged() override;
  bool hitTest(int x, int y) override;
  void modifierKeysChanged(const juce::ModifierKeys& mods) override;
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;

  void utteranceTextAnalyzerChanged(const Utterance& utterance, const juce::String& language) override;

  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys& mods) override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return tool; }

  // The edits of the row's children; false when the child is not the row's
  // or there is nothing to edit.
  bool deletePause(const juce::Component* pauseLabel);
  bool insertPause(const juce::Component* boundary);
  bool setAccentPhraseBoundary(const juce::Component* boundary, bool join);
  void resetAccent(const juce::Component* moraLabel, AccentResetScope scope);
  // The markup the reset would store; empty when nothing would change.
  juce::String makeResetMarkup(const juce::Component* moraLabel, AccentResetScope scope);

  const std::vector<Mora>& getItems() const noexcept { return items; }
  const std::vector<AccentLevel>& getDefaultLevels() const noexcept { return defaultLevels; }
  const juce::String& getPendingMarkup() const noexcept { return pendingMarkup; }

 private:
  juce::String storedMarkup() const;
  // Stores a non-empty markup that differs from the stored one as one step.
  bool storeMarkup(const juce::String& markup, const juce::String& undoName);
  void eraserStep(juce::Point<int> point, bool press);
  int moraIndexOf(const juce::Component* label) const;
  int itemIndexOfBoundary(const juce::Component* boundary) const;
  bool isErasePress(const juce::MouseEvent& event) const;
  void computeDefaults(const Utterance& utterance, const juce::String& markup);
  juce::Component* findDurationEditor() const;

  std::vector<Mora> items;
  juce::String markupOfDefaults;
  std::vector<AccentLevel> defaultLevels;
  int tool = 1;
  bool erasing = false;
  int eraseTarget = 0;  // 0 undecided, 1 morae, 2 durations
  juce::String pendingMarkup;
  juce::Point<int> lastErasePoint;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(JaAccentEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
