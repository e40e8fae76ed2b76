#pragma once

// The preset chooser of the parameter panel: a combo box that follows the
// editor's selected sentences and, while they all belong to tracks with one
// voice (the same speaker and style names), lists the presets of
// "preset.json" stored for that speaker and for every voice ("*"), the
// automatic "Default" (only when no listed preset holds exactly its values)
// and "Reorder Presets...". It shows the preset the selected sentences
// match; choosing one applies it to every selected sentence as one
// "Apply Preset Parameters" step; typing a name renames the matched preset
// or saves the first sentence's values as a new preset of the speaker;
// "Reorder Presets..." opens the preset dialog and saves when it closes
// with changes. Every refresh reads the file again, so the list always
// shows what the file holds.
//
// The preset tree and file rules are voices/preset_file.h.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/style_waypoint_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "editor/selection_listener.h"

namespace loquen {

class LoquenProcessorEditor;

class PresetSelector : public juce::ComboBox,
                       public SelectionListener,
                       public UtteranceListener,
                       public SpeechTrackListener,
                       public StyleWaypointListener {
 public:
  explicit PresetSelector(LoquenProcessorEditor& editor);
  ~PresetSelector() override;

  // The common speaker of the monitored sentences' tracks; empty when they
  // differ or there are none.
  juce::String getCurrentSpeaker() const;
  // Empties the tree, loads the file (when there is a common speaker), adds
  // the Default and the voice's default weights, and lists the presets.
  void refreshPresets();
  // -1 when the selected sentences differ (or none is selected), else the
  // id of the first listed preset they match, or 0.
  int getSelectionPresetId() const;
  void updateSelectedPreset();
  // The box's change: a typed name, a chosen preset or the dialog item.
  void handleChange();

  // The file rules (voices/preset_file.h) on this selector's tree.
  bool parsePresets(const juce::String& text);
  juce::String createPresetsJson() const;
  bool savePresets();
  // A preset of the sentence that holds the waypoint (its six values and,
  // with a voice whose style count fits, its first waypoint's weights);
  // an invalid tree when the waypoint is gone or off a track.
  juce::ValueTree createPresetFromSentence(const StyleWaypoint& waypoint, const juce::String& name) const;
  bool presetMatches(const juce::ValueTree& preset, const Utterance& sentence) const;
  // Position plus one of the first listed preset that matches; 0 for none.
  int findMatchingPreset(const Utterance& sentence) const;

  juce::ValueTree& getPresets() noexcept { return presets; }
  const std::vector<juce::ValueTree>& getListedPresets() const noexcept { return listedPresets; }
  bool isPresetFileWritable() const noexcept { return presetFileWritable; }
  // The preset dialog while it is open.
  juce::DialogWindow* getPresetDialog() const { return dialog.getComponent(); }

  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;
  void clipTrackChanged(const Clip&, const Track&) override;
  void utteranceGlobalParameterChanged(const Utterance&, int) override { updateSelectedPreset(); }
  void speechTrackVoiceChanged(const SpeechTrack&) override;
  void styleWaypointValuesChanged(const StyleWaypoint&) override { updateSelectedPreset(); }

  void lookAndFeelChanged() override;

 private:
  void detachMonitors();
  void applyPreset(const juce::ValueTree& preset);
  void openPresetDialog();
  Utterance firstMonitoredSentence() const;
  juce::File presetFile() const;

  LoquenProcessorEditor& editor;
  juce::ValueTree presets;
  bool presetFileWritable = false;
  std::vector<juce::ValueTree> listedPresets;
  std::vector<std::unique_ptr<UtteranceMonitor>> utteranceMonitors;
  std::vector<std::unique_ptr<StyleWaypointMonitor>> styleWaypointMonitors;
  std::vector<std::unique_ptr<SpeechTrackMonitor>> speechTrackMonitors;
  juce::Component::SafePointer<juce::DialogWindow> dialog;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSelector)
};

}  // namespace loquen
