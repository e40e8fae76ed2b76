#pragma once

// What the two style views (bars and circle) share: the bound style
// waypoint with monitors on it, its sentence and that sentence's track, the
// rule that the selected sentences all speak with the bound voice's
// speaker and styles, and the one way a view writes weights ("Change Style
// Ratio" on the bound waypoint, or on the first waypoint of every selected
// sentence when several clips are selected).
//
// A view rebuilds (updateContent) when another waypoint is bound, the bound
// waypoint's weights change (its own commits included, which come back
// through the monitor), its sentence moves to another track, the track's
// voice changes or the editor's clip selection changes.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/style_waypoint_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "editor/selection_listener.h"
#include "panels/common/loquen_component_common_impl.h"
#include "editor/style_waypoint_selection_listener.h"
#include "panels/parameter_panel/value_box.h"
#include "voices/speaker_voice.h"

namespace loquen {

class LoquenProcessorEditor;

class StyleControllerComponentBase : public juce::Component,
                                     public UtteranceEditorImpl::StyleWaypointSelectionListener,
                                     public StyleWaypointListener,
                                     public UtteranceListener,
                                     public SpeechTrackListener,
                                     public SelectionListener,
                                     public LoquenComponentCommonImpl<StyleControllerComponentBase> {
 public:
  // A style's name above or beside its control.
  class Label : public juce::Label {
   public:
    Label();
    void lookAndFeelChanged() override;
  };

  // The numeric box of a style, in the parameter font.
  class ValueBox : public loquen::ValueBox {
   public:
    using loquen::ValueBox::ValueBox;
    void lookAndFeelChanged() override;
  };

  explicit StyleControllerComponentBase(LoquenProcessorEditor& editor);
  ~StyleControllerComponentBase() override;

  // Rebuilds the view's controls from the bound waypoint.
  virtual void updateContent() = 0;
  // Binds another waypoint (nothing for the one already bound).
  virtual void setStyleWaypoint(const StyleWaypoint& waypoint);

  void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) override { setStyleWaypoint(waypoint); }

  // Writes the weights inside an open transaction: to the bound waypoint
  // with one clip selected, to the first waypoint of every selected
  // sentence that has one with several, nothing with none.
  void applyStyleWeights(const std::vector<double>& weights, juce::UndoManager* undoManager);
  // One "Change Style Ratio" step around applyStyleWeights.
  void commitStyleWeights(const std::vector<double>& weights);

  const StyleWaypoint& getBoundWaypoint() const noexcept { return styleWaypointMonitor.getNode(); }

  // StyleWaypointListener, UtteranceListener, SpeechTrackListener,
  // SelectionListener.
  void styleWaypointValuesChanged(const StyleWaypoint& waypoint) override;
  void clipTrackChanged(const Clip& clip, const Track& track) override;
  void speechTrackVoiceChanged(const SpeechTrack& track) override;
  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;

  // The colour of style `index` of a voice: its own colour text made opaque,
  // else the default table's entry; none beyond the table.
  static std::optional<juce::Colour> styleColour(const VoiceInformation_V2& voice, int index);

 protected:
  // The installed voice of the bound waypoint's sentence (call under the
  // project lock).
  std::optional<SpeakerVoice> boundVoice() const;
  // Whether every selected sentence speaks with an installed voice of the
  // bound voice's speaker and the same style names in the same order.
  bool selectionSharesVoice(const std::optional<SpeakerVoice>& voice) const;

  StyleWaypointMonitor styleWaypointMonitor;
  UtteranceMonitor utteranceMonitor;
  SpeechTrackMonitor speechTrackMonitor;

 private:
  void rebuild(bool repaintAfter);

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StyleControllerComponentBase)
};

// The adapter between the shared base and each view; no behaviour of its own.
template <class T>
class StyleControllerComponentImpl : public StyleControllerComponentBase {
 public:
  using StyleControllerComponentBase::StyleControllerComponentBase;
};

}  // namespace loquen
