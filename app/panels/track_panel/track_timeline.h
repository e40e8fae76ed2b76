#pragma once

// The timeline strip of one track row: the track's clip boxes, kept in step
// with the track's clip list through its monitor (same box objects for the
// same nodes), the time selection's band behind them, the time of the last
// press or release on the empty strip, the strip's context menu, and the
// commands that add or paste clips at that time. Audio strips also import
// files dropped on them.

#include "data/audio_track.h"
#include "data/monitors/audio_track_monitor.h"
#include "data/monitors/speech_track_monitor.h"
#include "data/speech_track.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/timeline_component.h"
#include "panels/track_panel/clip_box.h"

#include <memory>
#include <optional>
#include <vector>

namespace loquen::TrackPanelImpl {

class TrackTimeline : public TimelineComponent, public LoquenComponentCommonImpl<TrackTimeline> {
 public:
  static constexpr double projectEndTicks = 97'200'000'000.0;

  TrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner, juce::Component* wheelTarget);

  virtual Track getTrack() const = 0;
  virtual void showPopupMenu(const juce::MouseEvent& event) = 0;
  // The boxes in the order of the track's clips.
  virtual std::vector<ClipBox*> getClipBoxes() const = 0;
  // The box of a clip node among this strip's boxes; null when none.
  ClipBox* findBoxFor(const DataNode& clip) const;

  std::optional<juce::int64> getClickedTime() const noexcept { return clickedTime; }

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  void paint(juce::Graphics& g) override;

 protected:
  // The first command target among the ancestors.
  juce::ApplicationCommandTarget* findParentCommandTarget() const;
  // Asks the next target for the command's name and keys.
  void describeThroughParent(juce::CommandID id, juce::ApplicationCommandInfo& result) const;
  // Selects this track's row when it is the editor's selected track.
  void selectOwnRowWhenSelected();
  // Posts the clips as the editor's selection.
  void selectClips(std::vector<Clip> clips);
  void addTrackMenuItems(juce::PopupMenu& menu, juce::ApplicationCommandManager* commands) const;
  // The strip's menu acts on the strip (`target`, this strip's command face):
  // from before the menu's command items are added until the menu closes,
  // the command manager asks `target` first. The keyboard focus would
  // otherwise decide, and the press that opens the menu does not always
  // move it here (a window that is not yet active keeps the focus where it
  // was, for instance in the sentence list, whose Paste fills its own row).
  void routeMenuCommandsTo(juce::ApplicationCommandManager& commands, juce::ApplicationCommandTarget& target);
  // Shows the menu; when it closes the routing above ends.
  void showMenu(juce::PopupMenu& menu, const juce::MouseEvent& event);
  // Ends the routing at once (a strip going away with its menu open).
  void endMenuCommandRouting();
  // The clipboard's kinds and the "Clips" tree when there is one; false
  // without an editor or its clipboard hook.
  bool readClipboard(std::vector<int>& kinds, juce::ValueTree* clips) const;

  std::optional<juce::int64> clickedTime;
  juce::Component* wheelTarget;

 private:
  juce::ApplicationCommandManager* menuCommands = nullptr;
  juce::ApplicationCommandTarget* menuTarget = nullptr;
};

class AudioTrackTimeline : public TrackTimeline,
                           public juce::ApplicationCommandTarget,
                           public AudioTrackListener,
                           public juce::FileDragAndDropTarget {
 public:
  AudioTrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner, const AudioTrack& track,
                     juce::Component* wheelTarget);
  ~AudioTrackTimeline() override;

  Track getTrack() const override { return monitor.getNode(); }
  void showPopupMenu(const juce::MouseEvent& event) override;
  std::vector<ClipBox*> getClipBoxes() const override;
  void updateClipBoxes();
  void resized() override;

  bool canPasteAudioClips() const;
  bool pasteAudioClips();
  bool addAudioClip();
  void importFiles(const juce::StringArray& files, juce::int64 time);

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return findParentCommandTarget(); }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

  void audioClipAdded(const AudioTrack&, const Clip&) override { rebuild(); }
  void audioClipRemoved(const AudioTrack&, int64_t) override { rebuild(); }
  void audioClipsReordered(const AudioTrack&, int64_t, int64_t) override { rebuild(); }

  bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
  void filesDropped(const juce::StringArray& files, int x, int y) override;

 private:
  void rebuild() {
    updateClipBoxes();
    resized();
  }

  AudioTrackMonitor monitor;
  std::vector<std::unique_ptr<AudioClipBox>> clipBoxes;
};

class SpeechTrackTimeline : public TrackTimeline, public juce::ApplicationCommandTarget, public SpeechTrackListener {
 public:
  SpeechTrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                      const SpeechTrack& track, juce::Component* wheelTarget);
  ~SpeechTrackTimeline() override;

  Track getTrack() const override { return monitor.getNode(); }
  void showPopupMenu(const juce::MouseEvent& event) override;
  std::vector<ClipBox*> getClipBoxes() const override;
  void updateClipBoxes();
  void resized() override;

  bool canPasteSentencesOrText() const;
  bool pasteSentencesOrText();
  bool addNewSentence();

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return findParentCommandTarget(); }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

  void utteranceAdded(const SpeechTrack&, const Clip&) override { rebuild(); }
  void utteranceRemoved(const SpeechTrack&, int64_t) override { rebuild(); }
  void utterancesReordered(const SpeechTrack&, int64_t, int64_t) override { rebuild(); }

 private:
  void rebuild() {
    updateClipBoxes();
    resized();
  }

  SpeechTrackMonitor monitor;
  std::vector<std::unique_ptr<UtteranceBox>> clipBoxes;
};

}  // namespace loquen::TrackPanelImpl
