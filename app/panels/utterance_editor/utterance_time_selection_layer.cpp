/*
 * Answers the time-selection layer from the play range owner, which is looked up at every call,
 * and keeps no range of its own. Without an owner, reads give nothing, zero or false, and changes
 * have no effect.
 */
#include "panels/utterance_editor/utterance_time_selection_layer.h"

#include "panels/utterance_editor/play_range_owner.h"

namespace loquen::UtteranceEditorImpl {

UtteranceTimeSelectionLayer::UtteranceTimeSelectionLayer(TimelineScaleSliderAndScrollBar* timeOwner)
    : TimeSelectionLayerBase(timeOwner, edgeBarColourId) {}

std::optional<TickRange> UtteranceTimeSelectionLayer::getTimeSelection() const {
  auto* owner = findPlayRangeOwner(this);
  if (owner == nullptr) return std::nullopt;
  const auto range = owner->getPlayRange();
  // The flag decides, not the ends: the panel's clearPlayRange leaves the old start and end in
  // place.
  if (!range.active) return std::nullopt;
  return TickRange(range.start, range.end);
}

void UtteranceTimeSelectionLayer::setTimeSelection(TickRange range, bool keepPlayPosition) {
  if (auto* owner = findPlayRangeOwner(this)) {
    // A local copy, because the panel's setPlayRange takes its argument by reference and writes
    // the clamped ends back into it.
    juce::Range<int64_t> asked(range.getStart(), range.getEnd());
    owner->setPlayRange(asked, keepPlayPosition);
  }
}

void UtteranceTimeSelectionLayer::clearTimeSelection() {
  if (auto* owner = findPlayRangeOwner(this)) owner->clearPlayRange();
}

// The sentence's duration serves as the end, since its time axis starts at tick 0.
juce::int64 UtteranceTimeSelectionLayer::getEndTime() const {
  auto* owner = findPlayRangeOwner(this);
  return owner != nullptr ? owner->getSentenceDuration() : 0;
}

void UtteranceTimeSelectionLayer::setPlayPosition(double seconds) {
  if (auto* owner = findPlayRangeOwner(this)) owner->setPlayPositionInSeconds(seconds);
}

bool UtteranceTimeSelectionLayer::isTimeSelectionToolActive() const {
  auto* owner = findPlayRangeOwner(this);
  return owner != nullptr && owner->isTimeSelectionToolActive();
}

juce::int64 UtteranceTimeSelectionLayer::getPlayPosition() const {
  auto* owner = findPlayRangeOwner(this);
  return owner != nullptr ? owner->getPlayPosition() : 0;
}

}  // namespace loquen::UtteranceEditorImpl
