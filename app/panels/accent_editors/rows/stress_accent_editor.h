#pragma once

// The base of the sentence editor's English stress row. The row shows one
// item per syllable of the sentence (a circle whose size tells the stress)
// and one phrase-end item after each acoustic phrase (a pause mark after
// every phrase but the last), with a handle at every word boundary inside a
// phrase where a pause can be inserted. This class holds the items and the
// edits that do not depend on a gesture: resets to the analyser's default
// stresses, pause deletion and insertion, and the tool's cursors. The
// concrete row (EnAccentEditor) builds the items, lays them out, paints the
// links and turns mouse gestures into edits.
//
// Item k of `items` is item k of `model`, the row's items as the markup
// edits (stress_edits.h) see them.

#include <memory>
#include <vector>

#include "panels/accent_editors/blocks/boundary_components.h"
#include "panels/accent_editors/blocks/keyboard_focus_impl.h"
#include "panels/accent_editors/blocks/stress_label_base.h"
#include "panels/accent_editors/markup/stress_edits.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {

// One syllable of the sentence row: its stress as the size of the square the
// row gives it, changed stresses marked; focusable, with the three resets.
class StressAccentEditorBase::StressLabel
    : public AccentEditorBase::KeyboardFocusImpl<StressAccentEditorBase::StressLabel,
                                                 StressAccentEditorBase::StressLabelBase> {
 public:
  StressLabel();

  // None while the row's tool is the eraser.
  juce::String getTooltip() override;
  void paint(juce::Graphics& g) override;
  void mouseUp(const juce::MouseEvent& event) override;

  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

  int level = -1;
  bool modified = false;  // the level is not the analyser's
};

// The pause mark of the English row.
class StressAccentEditorBase::PauseLabel : public StressAccentEditorBase::StressLabelBase {
 public:
  void paint(juce::Graphics& g) override;
};

namespace UtteranceEditorImpl {

class StressAccentEditor : public UtteranceTimelineComponent, public StressAccentEditorBase, public RoutedMouseTarget {
 public:
  // A pause between two acoustic phrases; Delete removes it.
  class PauseLabel
      : public AccentEditorBase::KeyboardFocusImpl<PauseLabel, StressAccentEditorBase::PauseLabel> {
   public:
    void mouseUp(const juce::MouseEvent& event) override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
  };

  // A word boundary inside an acoustic phrase; "Insert Pause" splits there.
  class PauseInserter : public AccentEditorBase::KeyboardFocusImpl<PauseInserter, AccentEditorBase::BoundaryComponent> {
   public:
    void mouseUp(const juce::MouseEvent& event) override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;
  };

  struct Item {
    juce::int64 time = 0;   // syllable start, or the end of the phrase's last syllable
    juce::int64 group = 0;  // the first item of the word; its own index for a phrase end
    int defaultLevel = -1;
    std::unique_ptr<StressAccentEditorBase::StressLabelBase> label;
    std::unique_ptr<PauseInserter> inserter;
  };

  StressAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~StressAccentEditor() override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser): the stress
  // labels and the row take the eraser cursor with tool 5.
  void setTool(int newTool);
  int getTool() const noexcept { return tool; }

  // The markup with the default levels written back into the syllables of
  // the scope (StressResetScopes) around the label's item; empty when nothing
  // would change.
  juce::String makeDefaultLevelMarkup(const juce::Component* label, int scope);
  bool canResetAccent(const juce::Component* label, int scope);
  void resetAccent(const juce::Component* label, int scope);
  bool deletePause(const juce::Component* pauseLabel);
  bool insertPause(const juce::Component* inserter);

  const std::vector<Item>& getItems() const noexcept { return items; }
  const std::vector<StressItem>& getItemModel() const noexcept { return model; }
  // The item whose label is `component`, or -1.
  int indexOfLabel(const juce::Component* component) const;

 protected:
  // Deletes every item with its children.
  void clearItems();
  // Stores markup as one edit of the target sentence named `name`; false
  // without a target or when it is empty or unchanged.
  bool storeMarkup(const juce::String& markup, const juce::String& name);

  std::vector<Item> items;
  std::vector<StressItem> model;
  juce::String markupOfDefaults;
  StressDefaults defaultLevels;
  int tool = 1;
  bool erasing = false;
  int eraseTarget = 0;  // 0 undecided, 1 stresses, 2 durations
  juce::String pendingMarkup;
  juce::Point<int> lastErasePoint;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StressAccentEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
