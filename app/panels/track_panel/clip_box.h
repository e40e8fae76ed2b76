#pragma once

// The boxes of the clips on a track's strip: a sentence box (UtteranceBox)
// or an audio clip box (AudioClipBox). A box spans its clip's time range
// and the strip's height and shows the clip's cached audio as a waveform
// (with a progress bar while a sentence is being synthesised), its text or
// file name, and its selection, disabled and time-selection state in
// colour.
//
// Boxes carry the clip selection gestures (plain, Shift and Ctrl clicks,
// right clicks), the clips' context menus and the dragging of the selected
// clips: while dragged, every selected clip's box lies in the track panel's
// drag layer over all rows; the release commits every move in one edit
// "Change Track/Change Start Time".

#include "data/audio_clip.h"
#include "data/monitors/audio_clip_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "data/utterance.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/mouse_event_router.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <optional>
#include <vector>

namespace loquen::TrackPanelImpl {

class ListBox;
class IntertrackDragger;
class TrackListItem;
class TrackTimeline;

// What the clip boxes reach of the track panel.
class TrackPanelBase {
 public:
  virtual ListBox& getListBox() = 0;
  virtual IntertrackDragger& getIntertrackDragger() = 0;

 protected:
  ~TrackPanelBase() = default;
};

class ClipBox : public juce::Component,
                public juce::Timer,
                public LoquenComponentCommonImpl<ClipBox>,
                public RoutedMouseTarget {
 public:
  static constexpr juce::int64 projectEnd = 97'200'000'000;
  static constexpr int refreshDelayMs = 100;
  static constexpr int thumbnailSamplesPerPoint = 512;
  static constexpr double placeholderRate = 48000.0;

  explicit ClipBox(LoquenProcessorEditor* editor);
  ~ClipBox() override;

  virtual Clip getClip() const = 0;
  // Back onto the strip of the clip's (current) track.
  virtual void returnToTrackTimeline();
  // Into the drag layer, keeping its place on the screen.
  virtual void beginIntertrackDrag(const juce::MouseEvent& event);
  // Placed in the drag layer for the common time offset and the row under
  // the pointer (keeping its distance in rows from the grabbed box).
  virtual void moveInDrag(const juce::MouseEvent& event, juce::int64 offset);
  // Applies the move; the resulting clip, empty when nothing resulted.
  virtual Clip commitDrag(const juce::MouseEvent& event, juce::int64 offset, juce::UndoManager* undoManager);
  virtual void showPopupMenu(const juce::MouseEvent&) {}
  // Reloads the waveform from the clip's cached audio.
  virtual void updateThumbnail();

  // Bounds from the clip's start and duration on the parent timeline.
  void layOutForStart();
  // The strip that made the box (its owner).
  void setHomeStrip(TrackTimeline* strip) noexcept { homeStrip = strip; }

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
  void timerCallback() override;
  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override { return {}; }

  // 2 x disabled + selected.
  int getStateIndex() const;
  bool isDragArmed() const noexcept { return dragArmed; }
  juce::int64 getDragOffset() const noexcept { return dragOffset; }
  // The progress bar's width as painted: finished samples over all.
  int getProgressWidth() const;
  bool isThumbnailComplete() const;
  juce::int64 getThumbnailSamples() const noexcept { return thumbnailSamples; }
  int getThumbnailLoads() const noexcept { return thumbnailLoads; }

 protected:
  // Clip listener work shared by both kinds (only for this box's clip).
  void handleStartChanged(const Clip& clip);
  void handleAudioChanged(const Clip& clip);
  bool isThisClip(const DataNode& node) const;
  // The move within the clip's own track (also the fallback of the kinds).
  Clip commitInOwnTrack(juce::int64 offset, juce::UndoManager* undoManager);
  // Puts the box back onto a row's strip at the clip's start.
  void placeOnStrip(TrackTimeline& strip);
  // The row under the pointer, with this box's row distance.
  TrackListItem* findTargetRow(const juce::MouseEvent& event) const;
  TrackListItem* findRowOf(const Track& track) const;
  TrackPanelBase* findPanel() const;
  // The ancestors' first command target above the enclosing strip.
  juce::ApplicationCommandTarget* findNextCommandTarget();
  void showCommandMenu(const juce::MouseEvent& event, std::initializer_list<int> commands);
  void paintLabel(juce::Graphics& g, const juce::String& text, bool centred);

  bool dragArmed = false;
  juce::Point<int> pressPosition;
  bool selectOnlyThisOnRelease = false;
  std::optional<std::vector<Clip>> pendingSelection;
  int rowOffset = 0;
  juce::int64 dragOffset = 0;
  bool languageRefused = false;

 private:
  bool isSelected() const;
  void startDrag(const juce::MouseEvent& event);
  void drag(const juce::MouseEvent& event);
  void release(const juce::MouseEvent& event);

  // One thumbnail cache for all boxes: each cache runs a thread, and the
  // boxes feed their thumbnails directly, so the cache is never consulted.
  struct SharedThumbnailCache {
    juce::AudioThumbnailCache cache{3};
  };
  juce::SharedResourcePointer<SharedThumbnailCache> thumbnailCache;
  juce::AudioFormatManager formatManager;
  juce::AudioThumbnail thumbnail{thumbnailSamplesPerPoint, formatManager, thumbnailCache->cache};
  juce::int64 thumbnailSamples = 0;
  int thumbnailLoads = 0;
  TrackTimeline* homeStrip = nullptr;
};

class AudioClipBox : public ClipBox, public juce::ApplicationCommandTarget, public AudioClipListener {
 public:
  AudioClipBox(LoquenProcessorEditor* editor, const AudioClip& clip);
  ~AudioClipBox() override;

  Clip getClip() const override { return monitor.getNode(); }
  Clip commitDrag(const juce::MouseEvent& event, juce::int64 offset, juce::UndoManager* undoManager) override;
  void showPopupMenu(const juce::MouseEvent& event) override;
  void updateThumbnail() override;
  void paint(juce::Graphics& g) override;

  // The label: the path after its last "/" or "\".
  static juce::String fileNameOf(const juce::String& path);

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return findNextCommandTarget(); }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;
  // Drops the cache entries of the selected audio clips so they are decoded again.
  void reloadSelectedClips();

  void clipStartChanged(const Clip& clip) override { handleStartChanged(clip); }
  void clipAudioChanged(const Clip& clip) override { handleAudioChanged(clip); }
  void audioClipPathChanged(const AudioClip& clip) override;
  void audioClipDurationChanged(const AudioClip& clip) override;

 private:
  AudioClipMonitor monitor;
};

class UtteranceBox : public ClipBox, public juce::ApplicationCommandTarget, public UtteranceListener {
 public:
  UtteranceBox(LoquenProcessorEditor* editor, const Utterance& utterance);
  ~UtteranceBox() override;

  Clip getClip() const override { return monitor.getNode(); }
  Utterance getUtterance() const { return monitor.getNode(); }
  Clip commitDrag(const juce::MouseEvent& event, juce::int64 offset, juce::UndoManager* undoManager) override;
  void showPopupMenu(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
  // Right edge at the sentence's end (the left edge kept unless past it).
  void layOutForDuration();

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return findNextCommandTarget(); }
  void getAllCommands(juce::Array<juce::CommandID>&) override {}
  void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo&) override { return false; }

  void clipStartChanged(const Clip& clip) override { handleStartChanged(clip); }
  void clipAudioChanged(const Clip& clip) override { handleAudioChanged(clip); }
  void utteranceTextChanged(const Utterance& utterance) override;
  void utteranceAnalysedDataChanged(const Utterance& utterance) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

 private:
  UtteranceMonitor monitor;
};

}  // namespace loquen::TrackPanelImpl
