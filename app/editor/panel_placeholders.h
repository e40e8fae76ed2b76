#pragma once

// The three column panels of the editor (track panel, sentence list,
// sentence editor) as the editor sees them: the operations it calls on them.
// Each base keeps just enough state (selections, cursor, tab, tool) for the
// editor's commands to act on, so an editor built without the panel library
// (the editor's own tests) still works; the real panels derive from these
// and are installed through the panel factories (editor/panel_factories.h).

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "data/style_waypoint.h"
#include "editor/style_waypoint_selection_listener.h"
#include "processor/nested_audio_player.h"
#include "voices/speaker_information.h"

namespace loquen {

class LoquenProcessor;

namespace EditorPlaceholderImpl {

// Ticks to samples of the processor's playback rate (0 without a rate).
juce::int64 ticksToSamples(const LoquenProcessor& processor, int64_t ticks);

}  // namespace EditorPlaceholderImpl

class TrackPanelBase : public juce::Component {
 public:
  TrackPanelBase(LoquenProcessor& processor, NestedAudioPlayer* mixPlayer);
  ~TrackPanelBase() override = default;

  // The time selection in ticks; none while nothing is selected.
  virtual std::optional<juce::Range<int64_t>> getTimeSelection() const { return timeSelection; }
  // Clamps the range to [0, project length]; a non-empty result becomes
  // the time selection and the mix player's play range.
  virtual void setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition);
  virtual int64_t getCursorPosition() const { return cursor; }
  virtual void setCursorPosition(int64_t ticks) { cursor = ticks; }
  virtual void updateTrackList() { ++trackListUpdates; }
  virtual void updateSpeakerLists(const std::vector<SpeakerInformation_V2>&) { ++speakerListUpdates; }

  int trackListUpdates = 0;
  int speakerListUpdates = 0;

 protected:
  LoquenProcessor& processor;
  NestedAudioPlayer* mixPlayer;

 private:
  std::optional<juce::Range<int64_t>> timeSelection;
  int64_t cursor = 0;
};

class UtteranceListPanelBase : public juce::Component {
 public:
  ~UtteranceListPanelBase() override = default;
  virtual void rebuildRows() { ++rowRebuilds; }
  virtual void updateContent() { ++contentUpdates; }

  int rowRebuilds = 0;
  int contentUpdates = 0;
};

class UtteranceEditorPanelBase : public juce::Component {
 public:
  static constexpr int kTabCount = 6;

  UtteranceEditorPanelBase(LoquenProcessor& processor, NestedAudioPlayer* sentencePlayer);
  ~UtteranceEditorPanelBase() override = default;

  virtual void showTab(int index);
  virtual void showAdjacentTab(bool backwards);
  virtual int getCurrentTab() const { return tab; }
  virtual void selectTool(int index);
  virtual int getCurrentTool() const { return tool; }

  virtual std::optional<juce::Range<int64_t>> getTimeSelection() const { return timeSelection; }
  virtual void setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition);
  virtual int64_t getCursorPosition() const { return cursor; }
  virtual void setCursorPosition(int64_t ticks) { cursor = ticks; }
  virtual juce::Button& getLoopButton() { return loopButton; }

  // Takes the waypoint as the selected one (an empty handle clears it).
  virtual bool selectStyleWaypoint(const StyleWaypoint& waypoint);
  virtual const StyleWaypoint& getSelectedWaypoint() const { return selectedWaypoint; }
  // Who hears the style row's selection (the parameter panel); the base
  // has no style row.
  virtual void addStyleWaypointSelectionListener(UtteranceEditorImpl::StyleWaypointSelectionListener*) {}
  virtual void removeStyleWaypointSelectionListener(UtteranceEditorImpl::StyleWaypointSelectionListener*) {}

 protected:
  LoquenProcessor& processor;
  NestedAudioPlayer* sentencePlayer;

 private:
  int tab = 0;
  int tool = 0;
  std::optional<juce::Range<int64_t>> timeSelection;
  int64_t cursor = 0;
  juce::ToggleButton loopButton;
  StyleWaypoint selectedWaypoint;
};

}  // namespace loquen
