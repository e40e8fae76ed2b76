/*
 * Keeps a thumbnail of the sentence's audio and stretches it over the sentence's duration when
 * painting. A rebuild reloads it at once, while audio changes start a one-shot timer whose
 * callback reloads it. The play range is read at paint time, so a moved range needs a repaint but
 * no reload.
 */
#include "panels/utterance_editor/waveform_background.h"

#include <cmath>

#include "panels/utterance_editor/play_range_owner.h"

namespace loquen::UtteranceEditorImpl {

WaveformBackground::WaveformBackground(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {
  setInterceptsMouseClicks(false, false);
}

WaveformBackground::~WaveformBackground() { stopTimer(); }

void WaveformBackground::rebuild() {
  reloadThumbnail();
  repaint();
}

void WaveformBackground::clipAudioChanged(const Clip&) {
  // A running timer is left alone, not restarted, so steady changes can't put the reload off for
  // ever.
  if (isTimerRunning()) return;
  if (!getTargetUtterance().isInProject()) return;
  startTimer(reloadDelayMs);
}

void WaveformBackground::timerCallback() {
  // JUCE timers repeat until stopped; stopping also lets the next change start a new delay.
  stopTimer();
  reloadThumbnail();
  repaint();
}

void WaveformBackground::reloadThumbnail() {
  ++reloads;
  const Utterance utterance = getTargetUtterance();
  if (!utterance.getTree().isValid()) {
    thumbnail.clear();
    return;
  }
  std::shared_ptr<ClipAudioBuffer> audio;
  {
    const DataNode::ScopedLock held(utterance);
    audio = utterance.getAudioBuffer();
  }
  if (audio == nullptr || audio->samples.getNumSamples() <= 0 || audio->samples.getNumChannels() <= 0) {
    thumbnail.clear();
    return;
  }
  const int length = audio->samples.getNumSamples();
  // With 1000 samples, limits of -20 and 1200 become 0 and 1000; end can't fall below start.
  const int start = juce::jlimit(0, length, audio->validStart);
  const int end = juce::jlimit(start, length, audio->validEnd);
  thumbnail.reset(1, audio->sampleRate, length);
  if (end > start) {
    // This buffer refers to the samples without copying them, and only to the first channel;
    // adding it at start keeps the audio at its place in the full length.
    juce::AudioBuffer<float> block(audio->samples.getArrayOfWritePointers(), 1, start, end - start);
    thumbnail.addBlock(start, block, 0, end - start);
  }
}

void WaveformBackground::paint(juce::Graphics& g) {
  const double length = thumbnail.getTotalLength();
  if (!(length > 0.0)) return;
  const Utterance utterance = getTargetUtterance();
  if (!utterance.getTree().isValid()) return;
  const int x0 = timeToX(0);
  const int x1 = timeToX(utterance.getDuration());
  const juce::Rectangle<int> area(x0, 0, std::max(0, x1 - x0), getHeight());
  const auto* owner = findPlayRangeOwner(this);
  const PlayRange range = owner != nullptr ? owner->getPlayRange() : PlayRange();
  if (!range.active) {
    g.setColour(findColour(waveformColourId, true));
    thumbnail.drawChannels(g, area, 0.0, length, 1.0f);
    return;
  }
  const int xs = timeToX(range.start), xe = timeToX(range.end);
  const juce::Rectangle<int> band(xs, 0, xe - xs, getHeight());
  {
    juce::Graphics::ScopedSaveState saved(g);
    // Both passes draw the same area and differ only in clip and colours, so the waveform lines up
    // at the band's edges.
    g.excludeClipRegion(band);
    g.setColour(findColour(waveformColourId, true));
    thumbnail.drawChannels(g, area, 0.0, length, 1.0f);
  }
  juce::Graphics::ScopedSaveState saved(g);
  g.reduceClipRegion(band);
  g.fillAll(findColour(rangeBackgroundColourId, true));
  g.setColour(findColour(rangeWaveformColourId, true));
  thumbnail.drawChannels(g, area, 0.0, length, 1.0f);
}

}  // namespace loquen::UtteranceEditorImpl
