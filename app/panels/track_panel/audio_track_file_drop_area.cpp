/*
 * Follows one row as it moves, shows, hides or is deleted, and forwards file drags to the row's
 * strip with the point converted to the strip's coordinates. Row and strip are held by pointers
 * that turn null on deletion, so update and the drag callbacks test them first; toTimeline relies
 * on its callers for that.
 */
#include "panels/track_panel/audio_track_file_drop_area.h"

#include "panels/track_panel/track_list.h"

namespace loquen::TrackPanelImpl {

AudioTrackFileDropArea::AudioTrackFileDropArea(MouseEventRouter& routerToUse, AudioTrackListItem& rowToWatch)
    : MouseEventRouter::PassThroughChild(&routerToUse),
      juce::ComponentMovementWatcher(&rowToWatch),
      router(routerToUse),
      row(&rowToWatch),
      timeline(&rowToWatch.getAudioTimeline()) {}

AudioTrackTimeline* AudioTrackFileDropArea::getTimeline() const {
  return dynamic_cast<AudioTrackTimeline*>(timeline.getComponent());
}

void AudioTrackFileDropArea::update() {
  if (row == nullptr || timeline == nullptr) {
    setVisible(false);
    return;
  }
  // Clipping to the router leaves only the part of the row in view, so a row scrolled half out
  // catches drops just on its visible half.
  const auto area = router.getLocalArea(row, row->getLocalBounds()).getIntersection(router.getLocalBounds());
  setBounds(area.isEmpty() ? juce::Rectangle<int>() : area);
  setVisible(!area.isEmpty() && row->isShowing());
}

void AudioTrackFileDropArea::componentBeingDeleted(juce::Component& component) {
  // The watcher also listens to the row's parents, so this runs when one of them is deleted too;
  // the base call drops its registration.
  juce::ComponentMovementWatcher::componentBeingDeleted(component);
  setVisible(false);
  setBounds({});
}

juce::Point<int> AudioTrackFileDropArea::toTimeline(int x, int y) const {
  // Dereferences the strip without a test, so call it only after getTimeline has returned one.
  return timeline->getLocalPoint(this, juce::Point<int>(x, y));
}

bool AudioTrackFileDropArea::isInterestedInFileDrag(const juce::StringArray& files) {
  auto* strip = getTimeline();
  return strip != nullptr && strip->isInterestedInFileDrag(files);
}

void AudioTrackFileDropArea::fileDragEnter(const juce::StringArray& files, int x, int y) {
  if (auto* strip = getTimeline()) {
    const auto p = toTimeline(x, y);
    strip->fileDragEnter(files, p.x, p.y);
  }
}

void AudioTrackFileDropArea::fileDragMove(const juce::StringArray& files, int x, int y) {
  if (auto* strip = getTimeline()) {
    const auto p = toTimeline(x, y);
    strip->fileDragMove(files, p.x, p.y);
  }
}

void AudioTrackFileDropArea::fileDragExit(const juce::StringArray& files) {
  if (auto* strip = getTimeline()) strip->fileDragExit(files);
}

void AudioTrackFileDropArea::filesDropped(const juce::StringArray& files, int x, int y) {
  if (auto* strip = getTimeline()) {
    const auto p = toTimeline(x, y);
    strip->filesDropped(files, p.x, p.y);
  }
}

}  // namespace loquen::TrackPanelImpl
