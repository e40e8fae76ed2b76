#pragma once

// The synthesized audio of the target sentence, drawn behind the sentence
// editor's rows; inside the panel's active play range on a band of its own
// colour. It takes no clicks. A change of the audio reloads it 100 ms
// later, so a burst of changes during synthesis reloads it once.

#include <juce_audio_utils/juce_audio_utils.h>

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen::UtteranceEditorImpl {

class WaveformBackground : public UtteranceTimelineComponent, public juce::Timer {
 public:
  static constexpr int reloadDelayMs = 100;
  static constexpr int waveformColourId = 1174;
  static constexpr int rangeBackgroundColourId = 1175;
  static constexpr int rangeWaveformColourId = 1176;

  WaveformBackground(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~WaveformBackground() override;

  void rebuild() override;
  void clipAudioChanged(const Clip& clip) override;
  void timerCallback() override;
  void paint(juce::Graphics& g) override;

  const juce::AudioThumbnail& getThumbnail() const noexcept { return thumbnail; }
  int getReloadCount() const noexcept { return reloads; }

 private:
  void reloadThumbnail();

  juce::AudioFormatManager formatManager;
  juce::AudioThumbnailCache thumbnailCache{1};
  juce::AudioThumbnail thumbnail{12, formatManager, thumbnailCache};
  int reloads = 0;
};

}  // namespace loquen::UtteranceEditorImpl
