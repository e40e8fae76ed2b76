#pragma once

// The track list of the track panel: one row per track in project order. A
// row shows the track's header left of the panel's splitter (its name, on
// the header colours, marked when it is the selected track) and its strip
// right of it, in a timeline viewport the panel keeps in step with all
// others. The strip paints the time selection's band and one box per clip
// in the clip-box colours of its state (plain, selected, disabled,
// disabled and selected); a click on a box selects that clip, a click beside
// the boxes selects the track.

#include "data/clip.h"
#include "data/monitors/track_monitor.h"
#include "data/track.h"
#include "editor/selection_listener.h"
#include "ui/icon_buttons.h"
#include "ui/track_controls.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/timeline_component.h"
#include "panels/timeline/virtual_timeline_viewport.h"

namespace loquen {
class TrackPanel;
}

namespace loquen::TrackPanelImpl {

class TrackTimeline : public TimelineComponent, public LoquenComponentCommonImpl<TrackTimeline> {
 public:
  static constexpr int boxTop = 4;
  static constexpr int boxBottomGap = 4;

  TrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner, const Track& track);

  const Track& getTrack() const noexcept { return track; }
  // The clip whose box covers the point (strip coordinates), if any.
  std::optional<Clip> getClipAt(juce::Point<int> position) const;
  // A box's rectangle in the strip.
  juce::Rectangle<int> getBoxBounds(const Clip& clip) const;

  void paint(juce::Graphics& g) override;
  void mouseDown(const juce::MouseEvent& event) override;

 private:
  bool isSelected(const Clip& clip) const;
  Track track;
};

// A track's header: name (edited by a single click), mute and solo, volume
// and pan sliders, and up/down buttons on the selected track's header. Each
// user change is one named edit; changes made elsewhere reach the controls
// through the track's monitor without a new edit.
class TrackHeader : public juce::Component,
                    public TrackListener,
                    public juce::Label::Listener,
                    public juce::Button::Listener,
                    public SelectionListener,
                    public LoquenComponentCommonImpl<TrackHeader> {
 public:
  enum ColourIds { borderColourId = 1127, backgroundColourId = 1128, selectedMarkColourId = 1129, selectedColourId = 1130 };
  static constexpr int chooserColumn = 108;

  TrackHeader(LoquenProcessorEditor* editor, const Track& track);
  ~TrackHeader() override;

  bool isSelectedTrack() const;
  void updateSelectionState();

  void paint(juce::Graphics& g) override;
  void paintOverChildren(juce::Graphics& g) override;
  void resized() override;
  void lookAndFeelChanged() override;
  void mouseDown(const juce::MouseEvent& event) override;

  void labelTextChanged(juce::Label* label) override;
  void buttonClicked(juce::Button* button) override;
  void trackNameChanged(const Track&) override;
  void trackMuteChanged(const Track&, bool muted) override;
  void trackSoloChanged(const Track&, bool soloed) override;
  void trackVolumeChanged(const Track&) override;
  void trackPanChanged(const Track&) override;
  void selectedTrackChanged(const Track&) override { updateSelectionState(); }
  void selectedClipsChanged(const std::vector<Clip>&) override { updateSelectionState(); }

  juce::Label& getNameLabel() noexcept { return nameLabel; }
  juce::Button& getMuteButton() noexcept { return muteButton; }
  juce::Button& getSoloButton() noexcept { return soloButton; }
  juce::Slider& getVolumeSlider() noexcept { return volumeSlider; }
  juce::Slider& getPanSlider() noexcept { return panSlider; }
  juce::Button& getUpButton() noexcept { return *upButton; }
  juce::Button& getDownButton() noexcept { return *downButton; }

 private:
  void volumeEdited();
  void panEdited();
  void showTip(juce::Slider& slider);

  Track track;
  TrackMonitor monitor;
  juce::Label nameLabel{"track name box"};
  SoloMuteButton muteButton{false}, soloButton{true};
  juce::Label volumeLabel{{}, "VOL"}, panLabel{{}, "PAN"};
  VolumeSlider volumeSlider;
  PanSlider panSlider;
  std::unique_ptr<juce::DrawableButton> upButton, downButton;
};

class TrackListItem : public juce::Component, public LoquenComponentCommonImpl<TrackListItem> {
 public:
  static constexpr int gap = 5;

  TrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                TimelineViewportWithCallback::Listener* scrollListener, const Track& track, int xOffset);
  ~TrackListItem() override;

  const Track& getTrack() const noexcept { return track; }
  TrackTimeline& getTimeline() noexcept { return timeline; }
  TrackHeader& getHeader() noexcept { return header; }
  TimelineViewportWithCallback& getViewport() noexcept { return viewport; }
  void setHeaderWidth(int width);
  int getHeaderWidth() const noexcept { return headerWidth; }

  void resized() override;

 private:
  Track track;
  TrackHeader header;
  TimelineViewportWithCallback viewport;
  TrackTimeline timeline;
  int headerWidth = 0;
};

class TrackListModel : public juce::ListBoxModel {
 public:
  enum ColourIds { separatorColourId = 1122, rowColourId = 1123, selectedRowColourId = 1124 };

  TrackListModel(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                 TimelineViewportWithCallback::Listener* scrollListener);

  int getNumRows() override;
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
  juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;

  void setHeaderWidth(int width) noexcept { headerWidth = width; }
  int getHeaderWidth() const noexcept { return headerWidth; }
  void setRowXOffset(int offset) noexcept { rowXOffset = offset; }

 private:
  Track trackAt(int row) const;

  LoquenProcessorEditor* editor;
  TimelineScaleSliderAndScrollBar* owner;
  TimelineViewportWithCallback::Listener* scrollListener;
  int rowXOffset = 0;
  int headerWidth = 0;
};

class ListBox : public juce::ListBox, public RoutedMouseTarget {
 public:
  ListBox(TrackListModel& model, juce::Component* wheelTarget);

  int getMouseRouting(juce::Point<int>, const juce::ModifierKeys&) override { return notInterested; }
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override { return {}; }
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  bool keyPressed(const juce::KeyPress& key) override;
  // Selects the row alone and scrolls it into view.
  void selectTrackRow(int row);
  // The rows the list has made, with their index.
  std::vector<TrackListItem*> getRowComponents() const;

 private:
  juce::Component* wheelTarget;
  bool inWheel = false;
};

}  // namespace loquen::TrackPanelImpl
