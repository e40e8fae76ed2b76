/*
 * Holds the panel's play range in ticks and mirrors it to the sentence player in samples. A
 * request passes through setPlayRange, which cuts it to the sentence, stores it, hands it to the
 * player and repaints; clearPlayRange takes it back in both places. Changes of selection, analysis
 * and timing arrive in the listener methods, which clear or shorten the range as needed.
 */
#include "panels/utterance_editor/utterance_editor_panel.h"

#include <cmath>

#include "common/tick_time.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

constexpr double ticksPerSecond = 27'000'000.0;

// Rounds down to a whole sample: 1,000,000 ticks at 48,000 Hz are 1777.8 samples and give 1777.
juce::int64 ticksToSamplesFloor(int64_t ticks, double rate) {
  return static_cast<juce::int64>(std::floor(static_cast<double>(ticks) * rate / ticksPerSecond));
}

}  // namespace

// Null without an editor, so callers test the result before use.
NestedAudioPlayer* UtteranceEditorPanel::getPlayer() const { return editor != nullptr ? sentencePlayer : nullptr; }

std::optional<juce::Range<int64_t>> UtteranceEditorPanel::getTimeSelection() const {
  if (!playRange.active) return std::nullopt;
  return juce::Range<int64_t>(playRange.start, playRange.end);
}

void UtteranceEditorPanel::setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition) {
  setPlayRange(ticks, keepPosition);
}

void UtteranceEditorPanel::setCursorPosition(int64_t ticks) {
  setPlayPositionInSeconds(static_cast<double>(ticks) / ticksPerSecond);
  sentenceEditor.getPlayCursor().repaint();
}

int64_t UtteranceEditorPanel::getSentenceDuration() const {
  if (editor == nullptr) return 0;
  const auto sentence = editor->getFirstSelectedClip().asUtterance();
  if (!sentence || !sentence->getTree().isValid()) return 0;
  return sentence->getDuration();
}

// Zero also stands for an unknown position: no player, no position, or one without a time.
int64_t UtteranceEditorPanel::getPlayPosition() const {
  auto* player = getPlayer();
  if (player == nullptr) return 0;
  const auto position = player->getPosition();
  if (!position.hasValue()) return 0;
  const auto seconds = position->getTimeInSeconds();
  return seconds ? secondsToTicks(*seconds) : 0;
}

void UtteranceEditorPanel::setPlayPositionInSeconds(double seconds) {
  if (auto* player = getPlayer()) player->setPositionInSeconds(seconds);
}

// The range is in and out: once past the empty check, the caller's copy holds the clamped ends,
// even if the play range is then cleared.
void UtteranceEditorPanel::setPlayRange(juce::Range<int64_t>& range, bool keepPosition) {
  if (range.getStart() == range.getEnd()) {
    clearPlayRange();
    return;
  }
  const int64_t start = std::max<int64_t>(range.getStart(), 0);
  // With a duration of 100, a request of -20 to 150 becomes 0 to 100, while 120 to 150 becomes 120
  // to 120 and clears the range.
  const int64_t end = std::max(start, std::min(range.getEnd(), std::max<int64_t>(0, getSentenceDuration())));
  range = juce::Range<int64_t>(start, end);
  const double rate = processor.getPlaybackSampleRate();
  auto* player = getPlayer();
  if (start == end || player == nullptr || !(rate > 0.0)) {
    clearPlayRange();
    return;
  }
  playRange = {start, end, true};
  const auto first = ticksToSamplesFloor(start, rate);
  player->setPlayRange({first, std::max(first, ticksToSamplesFloor(end, rate))}, keepPosition);
  sentenceEditor.repaintTimeSelection();
}

void UtteranceEditorPanel::clearPlayRange() {
  // Without an active range neither the player nor the display is touched, so repeated calls cost
  // nothing.
  if (!playRange.active) return;
  playRange.active = false;
  if (auto* player = getPlayer()) player->clearPlayRange();
  sentenceEditor.repaintTimeSelection();
}

void UtteranceEditorPanel::clampPlayRangeToDuration() {
  const int64_t start = std::max<int64_t>(playRange.start, 0);
  const int64_t end = std::max(start, std::min(playRange.end, std::max<int64_t>(0, getSentenceDuration())));
  // A range that still fits is left alone, so the player is not set again after an edit that
  // lengthens the sentence.
  if (start == playRange.start && end == playRange.end) return;
  if (start == end) {
    clearPlayRange();
    return;
  }
  juce::Range<int64_t> range(start, end);
  setPlayRange(range, true);
}

void UtteranceEditorPanel::selectedClipsChanged(const std::vector<Clip>& clips) {
  const Clip first = clips.empty() ? Clip() : clips.front();
  // Compared before setUtterance below, while the panel still has its former target; selecting the
  // same clip again keeps the range.
  if (first.getTree() != getTargetUtterance().getTree()) clearPlayRange();
  setUtterance(first.asUtterance().value_or(Utterance()));
  sentenceEditor.targetClipChanged(first);
  updateHorizontalExtent();
}

void UtteranceEditorPanel::utteranceAnalysedDataChanged(const Utterance& utterance) {
  if (utterance.getAnalysedData().isEmpty()) clearPlayRange();
}

void UtteranceEditorPanel::utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) {
  if (kind != CurveKind::kTiming) return;
  updateHorizontalExtent();
  // The stored range belongs to the first selected clip, so new timing in another sentence must
  // not cut it.
  if (editor != nullptr && playRange.active && editor->getFirstSelectedClip().getTree() == utterance.getTree())
    clampPlayRangeToDuration();
}

}  // namespace loquen
