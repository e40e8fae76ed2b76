/*
 * Feeds the shared ruler base from the panel's play range and sends its changes back there. Each
 * accessor looks the owner up again from this component, so no pointer is kept here that could go
 * stale. Without an owner, reads give no selection or 0 and writes are dropped. Mouse and paint
 * events go on to the base's handlers.
 */
#include "panels/utterance_editor/utterance_timeline_ruler.h"

#include "panels/utterance_editor/play_range_owner.h"

namespace loquen::UtteranceEditorImpl {

UtteranceTimelineRuler::UtteranceTimelineRuler(LoquenProcessorEditor* editor,
                                               TimelineScaleSliderAndScrollBar* timeOwner)
    : TimeSelectionRulerBase(editor, timeOwner) {
  setWantsKeyboardFocus(true);
}

std::optional<TickRange> UtteranceTimelineRuler::getTimeSelection() const {
  auto* owner = findPlayRangeOwner(this);
  if (owner == nullptr) return std::nullopt;
  const auto range = owner->getPlayRange();
  // An inactive range counts as no selection, whatever start and end it still holds.
  if (!range.active) return std::nullopt;
  return TickRange(range.start, range.end);
}

juce::int64 UtteranceTimelineRuler::getEndTime() const {
  auto* owner = findPlayRangeOwner(this);
  return owner != nullptr ? owner->getSentenceDuration() : 0;
}

void UtteranceTimelineRuler::setTimeSelection(TickRange range, bool keepPlayPosition) {
  if (auto* owner = findPlayRangeOwner(this)) {
    juce::Range<int64_t> asked(range.getStart(), range.getEnd());
    owner->setPlayRange(asked, keepPlayPosition);
  }
}

juce::int64 UtteranceTimelineRuler::getPlayPosition() const {
  auto* owner = findPlayRangeOwner(this);
  return owner != nullptr ? owner->getPlayPosition() : 0;
}

void UtteranceTimelineRuler::setPlayPosition(double seconds) {
  if (auto* owner = findPlayRangeOwner(this)) owner->setPlayPositionInSeconds(seconds);
}

void UtteranceTimelineRuler::mouseDown(const juce::MouseEvent& event) { rulerMouseDown(event); }

void UtteranceTimelineRuler::mouseDrag(const juce::MouseEvent& event) {
  // A drag makes two calls, the base's own handling first and then the ruler handler; press and
  // release go to the ruler handler alone.
  TimeSelectionRulerBase::mouseDrag(event);
  rulerMouseDrag(event);
}

void UtteranceTimelineRuler::mouseUp(const juce::MouseEvent& event) { rulerMouseUp(event); }

void UtteranceTimelineRuler::paint(juce::Graphics& g) { paintWithSelection(g, getTimeSelection()); }

}  // namespace loquen::UtteranceEditorImpl
