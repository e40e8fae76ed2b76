#pragma once

// PLACEHOLDERS of the three column panels of the editor (track panel,
// sentence list, sentence editor) with the operations the editor calls on
// them. The panels replace these classes; until then they keep just enough
// state (selections, cursor, tab, tool) for the editor's commands to act on.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "data/style_waypoint.h"
#include "processor/nested_audio_player.h"
#include "voices/speaker_information.h"

namespace loquen {

class LoquenProcessor;

namespace EditorPlaceholderImpl {

// Ticks to samples of the processor's playback rate (0 without a rate).
juce::int64 ticksToSamples(const LoquenProcessor& processor, int64_t ticks);

}  // namespace EditorPlaceholderImpl

class TrackPanel : public juce::Component {
 public:
  TrackPanel(LoquenProcessor& processor, NestedAudioPlayer* mixPlayer);

  // The time selection in ticks; none while nothing is selected.
  std::optional<juce::Range<int64_t>> getTimeSelection() const { return timeSelection; }
  // Clamps the range to [0, project length]; a non-empty result becomes
  // the time selection and the mix player's play range.
  void setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition);
  int64_t getCursorPosition() const { return cursor; }
  void setCursorPosition(int64_t ticks) { cursor = ticks; }
  void updateTrackList() { ++trackListUpdates; }
  void updateSpeakerLists(const std::vector<SpeakerInformation_V2>&) { ++speakerListUpdates; }

  int trackListUpdates = 0;
  int speakerListUpdates = 0;

 private:
  LoquenProcessor& processor;
  NestedAudioPlayer* mixPlayer;
  std::optional<juce::Range<int64_t>> timeSelection;
  int64_t cursor = 0;
};

class UtteranceListPanel : public juce::Component {
 public:
  void rebuildRows() { ++rowRebuilds; }
  void updateContent() { ++contentUpdates; }

  int rowRebuilds = 0;
  int contentUpdates = 0;
};

class UtteranceEditorPanel : public juce::Component {
 public:
  static constexpr int kTabCount = 6;

  UtteranceEditorPanel(LoquenProcessor& processor, NestedAudioPlayer* sentencePlayer);

  void showTab(int index);
  void showAdjacentTab(bool backwards);
  int getCurrentTab() const { return tab; }
  void selectTool(int index);
  int getCurrentTool() const { return tool; }

  std::optional<juce::Range<int64_t>> getTimeSelection() const { return timeSelection; }
  void setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition);
  int64_t getCursorPosition() const { return cursor; }
  void setCursorPosition(int64_t ticks) { cursor = ticks; }
  juce::ToggleButton& getLoopButton() { return loopButton; }

  // Takes the waypoint as the selected one (an empty handle clears it).
  bool selectStyleWaypoint(const StyleWaypoint& waypoint);
  const StyleWaypoint& getSelectedWaypoint() const { return selectedWaypoint; }

 private:
  LoquenProcessor& processor;
  NestedAudioPlayer* sentencePlayer;
  int tab = 0;
  int tool = 0;
  std::optional<juce::Range<int64_t>> timeSelection;
  int64_t cursor = 0;
  juce::ToggleButton loopButton;
  StyleWaypoint selectedWaypoint;
};

}  // namespace loquen
