#include "editor/panel_placeholders.h"

#include <cmath>

#include "data/ticks.h"
#include "processor/loquen_processor.h"

namespace loquen {

juce::int64 EditorPlaceholderImpl::ticksToSamples(const LoquenProcessor& processor, int64_t ticks) {
  const double rate = processor.getPlaybackSampleRate();
  if (rate <= 0.0) return 0;
  return static_cast<juce::int64>(std::floor(static_cast<double>(ticks) * rate / static_cast<double>(kTicksPerSecond) + 0.5));
}

TrackPanelBase::TrackPanelBase(LoquenProcessor& owner, NestedAudioPlayer* player) : processor(owner), mixPlayer(player) {}

void TrackPanelBase::setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition) {
  const juce::Range<int64_t> clamped = ticks.getIntersectionWith({0, processor.getProjectLength()});
  if (clamped.isEmpty()) return;
  timeSelection = clamped;
  if (mixPlayer != nullptr)
    mixPlayer->setPlayRange({EditorPlaceholderImpl::ticksToSamples(processor, clamped.getStart()),
                             EditorPlaceholderImpl::ticksToSamples(processor, clamped.getEnd())},
                            keepPosition);
}

UtteranceEditorPanelBase::UtteranceEditorPanelBase(LoquenProcessor& owner, NestedAudioPlayer* player)
    : processor(owner), sentencePlayer(player) {
  loopButton.setClickingTogglesState(true);
  addAndMakeVisible(loopButton);
}

void UtteranceEditorPanelBase::showTab(int index) {
  if (index >= 0 && index < kTabCount) tab = index;
}

void UtteranceEditorPanelBase::showAdjacentTab(bool backwards) {
  tab = backwards ? (tab + kTabCount - 1) % kTabCount : (tab + 1) % kTabCount;
}

void UtteranceEditorPanelBase::selectTool(int index) {
  if (index >= 0 && index <= 4) tool = index;
}

void UtteranceEditorPanelBase::setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition) {
  timeSelection = ticks;
  if (sentencePlayer != nullptr)
    sentencePlayer->setPlayRange({EditorPlaceholderImpl::ticksToSamples(processor, ticks.getStart()),
                                  EditorPlaceholderImpl::ticksToSamples(processor, ticks.getEnd())},
                                 keepPosition);
}

bool UtteranceEditorPanelBase::selectStyleWaypoint(const StyleWaypoint& waypoint) {
  selectedWaypoint = waypoint;
  return true;
}

}  // namespace loquen
