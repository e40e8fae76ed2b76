#pragma once

// The sentence editor: the content of the sentence editor panel's timeline
// viewport. On the time axis of the target sentence it stacks a
// pronunciation row, the ruler and a main area in which the duration row,
// an accent row, the style row and four curve rows lie on top of each other
// over the waveform, under the play cursor, the time-selection layer and
// the mouse router. The panel's tab decides which main-area row is on top,
// the sentence's language which pronunciation and accent rows are shown.
//
// Layout, width W and height H: pronunciation rows {0, 0, W, min(H, 48)},
// a 2 px gap, the ruler (20 px), a 2 px gap, then the main area: the
// duration row, the layer and the router get all of it, every other row
// all but the bottom 20 px (the duration row's strip). Sentence time 0 lies
// 2 px right of the left edge in every row.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "data/monitors/utterance_monitor.h"
#include "panels/accent_editors/rows/en_accent_editor.h"
#include "panels/accent_editors/rows/en_pron_editor.h"
#include "panels/accent_editors/rows/ja_accent_editor.h"
#include "panels/accent_editors/rows/ja_pron_editor.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/timeline_vertical_scale_slider.h"
#include "panels/timeline/virtual_timeline_content.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/style_editor.h"
#include "panels/utterance_editor/timeseries_parameter_editor.h"
#include "panels/utterance_editor/utterance_component_impl.h"
#include "panels/utterance_editor/utterance_time_selection_layer.h"
#include "panels/utterance_editor/utterance_timeline_cursor.h"
#include "panels/utterance_editor/utterance_timeline_ruler.h"
#include "panels/utterance_editor/waveform_background.h"

namespace loquen {

class UtteranceEditor : public juce::Component,
                        public UtteranceComponentImpl<UtteranceEditor>,
                        public UtteranceListener,
                        public VirtualTimelineContent {
 public:
  static constexpr int timeInset = 2;
  static constexpr int pronunciationHeight = 48;
  static constexpr int gapHeight = 2;
  static constexpr int rulerHeight = 20;
  static constexpr int durationStripHeight = 20;
  static constexpr int backgroundColourId = 1173;

  enum Tab { accentTab = 0, styleTab = 1, volumeTab = 2, pitchTab = 3, alphaTab = 4, huskinessTab = 5 };

  UtteranceEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner,
                  TimelineVerticalScaleSliderAndScrollBar* valueOwner);
  ~UtteranceEditor() override;

  // Re-targets every row to the clip (as a sentence) and rebuilds them.
  void targetClipChanged(const Clip& clip) override;
  void clipTrackChanged(const Clip& clip, const Track& track) override;
  void speechTrackVoiceChanged(const SpeechTrack& track) override;

  // 0 accent, 1 style, 2 volume, 3 pitch, 4 alpha, 5 huskiness.
  void showTab(int tab);
  // 1 selection, 3 draw, 4 line, 5 eraser.
  void setTool(int tool);
  // Where wheel events that arrive elsewhere should go: the shown accent or
  // style row, or the viewed surface of the shown curve row; null for none.
  juce::Component* getWheelTarget();
  void verticalScaleChanged();
  void verticalScrollChanged();
  // Gives the keyboard focus to the row the tab shows.
  void focusVisibleEditor();
  // With a valid waypoint of the shown sentence, selects it in the style
  // row; an empty handle clears the style row's selection; a waypoint of
  // another sentence changes nothing and gives false.
  bool selectStyleWaypoint(const StyleWaypoint& waypoint);
  // The play range changed: the ruler, the waveform and the layer follow.
  void repaintTimeSelection();

  // ---- VirtualTimelineContent ----
  const juce::Component& getTimelineComponent() const override { return *this; }
  juce::Component& getTimelineComponent() override { return *this; }
  void setTimelineOffset(juce::int64 offset) override { setTimeOffset(offset); }
  void timelineChanged() override { visibleAreaChanged(); }
  void setTimeOffset(juce::int64 offset);
  void visibleAreaChanged();

  void resized() override;
  void paint(juce::Graphics& g) override;
  void mouseDown(const juce::MouseEvent& event) override;
  // Over the router (the main area where no row claims the pointer) the
  // time under the pointer shows in the status bar as over a row.
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;

  // ---- The rows ----
  UtteranceEditorImpl::WaveformBackground& getWaveformBackground() noexcept { return waveformBackground; }
  UtteranceEditorImpl::UtteranceTimelineRuler& getRuler() noexcept { return ruler; }
  UtteranceEditorImpl::EnPronEditor& getEnPronEditor() noexcept { return enPronEditor; }
  UtteranceEditorImpl::JaPronEditor& getJaPronEditor() noexcept { return jaPronEditor; }
  UtteranceEditorImpl::DurationEditor& getDurationEditor() noexcept { return durationEditor; }
  UtteranceEditorImpl::EnAccentEditor& getEnAccentEditor() noexcept { return enAccentEditor; }
  UtteranceEditorImpl::JaAccentEditor& getJaAccentEditor() noexcept { return jaAccentEditor; }
  UtteranceEditorImpl::StyleEditor& getStyleEditor() noexcept { return styleEditor; }
  UtteranceEditorImpl::TimeseriesParameterEditor& getVolumeEditor() noexcept { return volumeEditor; }
  UtteranceEditorImpl::TimeseriesParameterEditor& getPitchEditor() noexcept { return pitchEditor; }
  UtteranceEditorImpl::TimeseriesParameterEditor& getAlphaEditor() noexcept { return alphaEditor; }
  UtteranceEditorImpl::TimeseriesParameterEditor& getHuskinessEditor() noexcept { return huskinessEditor; }
  // The curve rows in the order volume, pitch, alpha, huskiness.
  std::array<UtteranceEditorImpl::TimeseriesParameterEditor*, 4> getCurveEditors() noexcept;
  UtteranceEditorImpl::UtteranceTimelineCursor& getPlayCursor() noexcept { return playCursor; }
  UtteranceEditorImpl::UtteranceTimeSelectionLayer& getTimeSelectionLayer() noexcept { return timeSelectionLayer; }
  MouseEventRouter& getRouter() noexcept { return router; }

 private:
  // Every row on the time axis (not the cursor and the layer).
  std::array<UtteranceEditorImpl::UtteranceTimelineComponent*, 11> getRows() noexcept;
  void showRouterPointerTime(const juce::MouseEvent& event, bool inside);
  // Whether `component` is one of the rows a press reduces the selection in.
  bool isEditingRow(const juce::Component* component);

  UtteranceEditorImpl::WaveformBackground waveformBackground;
  UtteranceEditorImpl::UtteranceTimelineRuler ruler;
  UtteranceEditorImpl::EnPronEditor enPronEditor;
  UtteranceEditorImpl::JaPronEditor jaPronEditor;
  UtteranceEditorImpl::DurationEditor durationEditor;
  UtteranceEditorImpl::EnAccentEditor enAccentEditor;
  UtteranceEditorImpl::JaAccentEditor jaAccentEditor;
  UtteranceEditorImpl::StyleEditor styleEditor;
  UtteranceEditorImpl::TimeseriesParameterEditor volumeEditor;
  UtteranceEditorImpl::TimeseriesParameterEditor pitchEditor;
  UtteranceEditorImpl::TimeseriesParameterEditor alphaEditor;
  UtteranceEditorImpl::TimeseriesParameterEditor huskinessEditor;
  UtteranceEditorImpl::UtteranceTimelineCursor playCursor;
  UtteranceEditorImpl::UtteranceTimeSelectionLayer timeSelectionLayer;
  MouseEventRouter router;
  TimelineScaleSliderAndScrollBar* timeOwner;
  TimelineVerticalScaleSliderAndScrollBar* valueOwner;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceEditor)
};

}  // namespace loquen
