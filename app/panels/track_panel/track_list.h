#pragma once

// The track list of the track panel: one row per track in project order. A
// row shows the track's header left of the panel's splitter and its strip
// (track_timeline.h) right of it, in a timeline viewport the panel keeps in
// step with all others. A speech track's header shows the voice chooser, an
// audio track's header the audio icon.

#include "chooser/speaker_selection_box.h"
#include "chooser/voice_chooser_editor.h"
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
#include "panels/track_panel/track_timeline.h"
#include "ui/loquen_list_box_wheel_impl.h"

namespace loquen {
class TrackPanel;
}

namespace loquen::TrackPanelImpl {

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
  // The column left of the controls: the voice chooser or the audio icon.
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

// The editor as the voice chooser sees it.
class EditorVoiceChooserFace : public VoiceChooserEditor {
 public:
  explicit EditorVoiceChooserFace(LoquenProcessorEditor& editor) : editor(editor) {}
  LoquenProcessorServices& getChooserProcessor() override;
  LoquenConfig* getChooserSettings() override;
  SelectionHost* getChooserSelectionHost() override;
  juce::File getChooserVoicesFolder() override;

 private:
  LoquenProcessorEditor& editor;
};

class SpeechTrackHeader : public TrackHeader {
 public:
  SpeechTrackHeader(LoquenProcessorEditor* editor, const SpeechTrack& track);
  ~SpeechTrackHeader() override;

  void resized() override;
  // New speaker lists for the chooser.
  void updateSpeakerList(const std::vector<SpeakerInformation_V2>& speakers);
  SpeakerSelectionBox* getVoiceChooser() noexcept { return chooser.get(); }

 private:
  SpeechTrack speechTrack;
  std::unique_ptr<EditorVoiceChooserFace> face;
  std::unique_ptr<SpeakerSelectionBox> chooser;
};

class AudioTrackHeader : public TrackHeader {
 public:
  AudioTrackHeader(LoquenProcessorEditor* editor, const AudioTrack& track);

  void paint(juce::Graphics& g) override;
  void lookAndFeelChanged() override;
  const juce::Image& getIcon() const noexcept { return icon; }
  // The 200 x 112 note of the audio tracks, for the dark (0) or the light scheme.
  static juce::Image makeAudioIcon(bool dark);

 private:
  juce::Image icon;
};

class TrackListItem : public juce::Component, public LoquenComponentCommonImpl<TrackListItem> {
 public:
  static constexpr int gap = 5;

  TrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                TimelineViewportWithCallback::Listener* scrollListener, const Track& track);
  ~TrackListItem() override;

  const Track& getTrack() const noexcept { return track; }
  virtual TrackTimeline& getTimeline() = 0;
  virtual TrackHeader& getHeader() = 0;
  TimelineViewportWithCallback& getViewport() noexcept { return viewport; }
  void setHeaderWidth(int width);
  int getHeaderWidth() const noexcept { return headerWidth; }
  void setStripXOffset(int offset);

  void resized() override;

 protected:
  // The header and the strip in place (the derived rows own them).
  void install(TrackHeader& header, TrackTimeline& strip);

 private:
  Track track;
  TimelineViewportWithCallback viewport;
  int headerWidth = 0;
};

class SpeechTrackListItem : public TrackListItem {
 public:
  SpeechTrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                      TimelineViewportWithCallback::Listener* scrollListener, const SpeechTrack& track);
  ~SpeechTrackListItem() override;
  TrackTimeline& getTimeline() override { return *strip; }
  TrackHeader& getHeader() override { return *header; }
  SpeechTrackTimeline& getSpeechTimeline() { return *strip; }
  SpeechTrackHeader& getSpeechHeader() { return *header; }

 private:
  std::unique_ptr<SpeechTrackHeader> header;
  std::unique_ptr<SpeechTrackTimeline> strip;
};

class AudioTrackListItem : public TrackListItem {
 public:
  AudioTrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                     TimelineViewportWithCallback::Listener* scrollListener, const AudioTrack& track);
  ~AudioTrackListItem() override;
  TrackTimeline& getTimeline() override { return *strip; }
  TrackHeader& getHeader() override { return *header; }
  AudioTrackTimeline& getAudioTimeline() { return *strip; }

 private:
  std::unique_ptr<AudioTrackHeader> header;
  std::unique_ptr<AudioTrackTimeline> strip;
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
  // The list whose look-and-feel paints the rows.
  void setListComponent(juce::Component* list) noexcept { listComponent = list; }

 private:
  Track trackAt(int row) const;

  LoquenProcessorEditor* editor;
  TimelineScaleSliderAndScrollBar* owner;
  TimelineViewportWithCallback::Listener* scrollListener;
  int rowXOffset = 0;
  int headerWidth = 0;
  juce::Component* listComponent = nullptr;
};

class ListBox : public juce::ListBox, public LoquenListBoxWheelImpl<ListBox>, public RoutedMouseTarget {
 public:
  ListBox(TrackListModel& model, juce::Component* wheelTarget);

  int getMouseRouting(juce::Point<int>, const juce::ModifierKeys&) override { return notInterested; }
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override { return {}; }
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  bool keyPressed(const juce::KeyPress& key) override;
  void lookAndFeelChanged() override;
  // Selects the row alone and scrolls it into view.
  void selectTrackRow(int row);
  // The rows the list has made, with their index.
  std::vector<TrackListItem*> getRowComponents() const;

 private:
  juce::Component* wheelTarget;
  bool inWheel = false;
};

}  // namespace loquen::TrackPanelImpl
