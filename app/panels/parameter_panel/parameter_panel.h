#pragma once

// The side panel of the main window: three headed sections one above the
// other, "Preset" (the preset chooser), "Global Parameters" (the six
// sliders of the selected sentences, in a viewport that scrolls
// vertically) and "Style" (the style controllers of the selected style
// waypoint). The main editor makes it once, shows it along the right edge
// while its "global parameters" button is on, and tells it every style
// waypoint the style editor selects.
//
// The global parameters follow the editor's first selected clip; the
// panel follows the voice of that clip's track (or the selected waypoint's)
// and lays itself out again after a voice change, on a later message,
// because the style section's height depends on the voice's styles.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/track_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "editor/selection_listener.h"
#include "editor/style_waypoint_selection_listener.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/parameter_panel/global_parameter_component.h"
#include "panels/parameter_panel/preset_selector.h"
#include "panels/parameter_panel/style_parameter_component.h"
#include "ui/loquen_viewport.h"
#include "voices/speaker_voice.h"

namespace loquen {

class ParameterPanel : public juce::Component,
                       public SelectionListener,
                       public UtteranceListener,
                       public SpeechTrackListener,
                       public UtteranceEditorImpl::StyleWaypointSelectionListener,
                       private LoquenComponentCommonImpl<ParameterPanel> {
 public:
  explicit ParameterPanel(LoquenProcessorEditor& editor);
  ~ParameterPanel() override;

  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;
  void speechTrackVoiceChanged(const SpeechTrack& track) override;
  void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) override;

  void lookAndFeelChanged() override;
  void paint(juce::Graphics& g) override;
  void resized() override;

  PresetSelector& getPresetSelector() noexcept { return presetSelector; }
  GlobalParameterComponent& getGlobalParameters() noexcept { return globalParameters; }
  juce::Viewport& getGlobalParametersViewport() noexcept { return globalParametersViewport; }
  StyleParameterComponent& getStyleParameters() noexcept { return styleParameters; }
  juce::Label& getStyleHeading() noexcept { return styleHeading; }
  const std::optional<SpeakerVoice>& getCurrentVoice() const noexcept { return currentVoice; }

  static constexpr int kWidth = 344;

 private:
  // The height of a heading's font.
  int headingHeight(const juce::Label& heading) const;

  juce::Label presetHeading;
  PresetSelector presetSelector;
  juce::Label globalParametersHeading;
  GlobalParameterComponent globalParameters;
  LoquenViewport globalParametersViewport;
  juce::Label styleHeading;
  StyleParameterComponent styleParameters;
  std::optional<SpeakerVoice> currentVoice;
  TrackMonitor trackMonitor;

  JUCE_DECLARE_WEAK_REFERENCEABLE(ParameterPanel)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterPanel)
};

}  // namespace loquen
