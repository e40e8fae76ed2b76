#pragma once

// A transparent area over the visible part of one audio-track row's strip,
// inside the track panel's mouse router, that catches files dragged from the
// desktop and hands them to the strip; every mouse event passes on to the
// router.

#include "panels/timeline/mouse_event_router.h"

namespace loquen::TrackPanelImpl {

class AudioTrackListItem;
class AudioTrackTimeline;

class AudioTrackFileDropArea : public MouseEventRouter::PassThroughChild,
                               public juce::FileDragAndDropTarget,
                               public juce::ComponentMovementWatcher {
 public:
  AudioTrackFileDropArea(MouseEventRouter& router, AudioTrackListItem& row);

  AudioTrackTimeline* getTimeline() const;
  // Bounds and visibility from the row's place in the router.
  void update();

  bool isInterestedInFileDrag(const juce::StringArray& files) override;
  void fileDragEnter(const juce::StringArray& files, int x, int y) override;
  void fileDragMove(const juce::StringArray& files, int x, int y) override;
  void fileDragExit(const juce::StringArray& files) override;
  void filesDropped(const juce::StringArray& files, int x, int y) override;

  void componentMovedOrResized(bool, bool) override { update(); }
  void componentPeerChanged() override { update(); }
  void componentVisibilityChanged() override { update(); }
  void componentBeingDeleted(juce::Component& component) override;

 private:
  juce::Point<int> toTimeline(int x, int y) const;

  MouseEventRouter& router;
  juce::Component::SafePointer<AudioTrackListItem> row;
  juce::Component::SafePointer<juce::Component> timeline;
};

}  // namespace loquen::TrackPanelImpl
