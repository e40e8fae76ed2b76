#pragma once

// The mixdown export: writes the whole project mix to one WAV file (48,000
// Hz, two channels, the "default_wav_bitdepth" setting) one second per
// posted step, inside a small dialog with a progress bar and "Cancel". The
// file is written to a temporary sibling that replaces the target only
// when complete.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "processor/mixed_audio_processor.h"

namespace loquen {

class LoquenProcessor;

class ExportMixedAudioFileComponent : public juce::Component {
 public:
  static constexpr int kBlockSamples = 48000;

  ExportMixedAudioFileComponent(LoquenProcessor& processor, const juce::File& target);
  ~ExportMixedAudioFileComponent() override;

  void resized() override;
  void parentHierarchyChanged() override;

  double getProgress() const noexcept { return progress; }
  int64_t getSamplesWritten() const noexcept { return written; }
  bool isWriting() const noexcept { return writer != nullptr; }
  // The message of the last error box; empty when none was shown.
  const juce::String& getLastError() const noexcept { return lastError; }
  juce::TextButton& getCancelButton() noexcept { return cancelButton; }
  const juce::File& getTemporaryFile() const { return file.getFile(); }

  // Shows the component in the modal "Export Mixdown WAV File" dialog (the
  // component is not owned by the dialog).
  static juce::DialogWindow* showInDialog(ExportMixedAudioFileComponent& component, juce::Component* parent);

 private:
  class PlayHead : public juce::AudioPlayHead {
   public:
    PlayHead(double rate, int64_t samples) : sampleRate(rate), position(samples) {}
    juce::Optional<PositionInfo> getPosition() const override;

   private:
    double sampleRate;
    int64_t position;
  };

  void postStep();
  void step();
  void postClose();
  void showError(const juce::String& message);
  // The box text of a failed write: the target's whole path and, when
  // known, the system's reason.
  juce::String writeFailure(const juce::String& reason) const;
  // Whether every sentence sounding in [from, from + count) at 48,000 Hz
  // has its audio; sets `failed` when one of them cannot get it.
  bool isRangeSynthesized(int64_t from, int count, bool& failed);
  void finishWriting();
  void abandon();

  double progress = 0.0;
  juce::ProgressBar progressBar{progress};
  juce::TextButton cancelButton;
  juce::TemporaryFile file;
  std::unique_ptr<juce::AudioFormatWriter> writer;
  // The file stream the writer owns and writes to; null without a writer.
  juce::FileOutputStream* fileStream = nullptr;
  LoquenProcessor* processor;
  MixedAudioProcessor mixer;
  juce::AudioBuffer<float> block;
  int64_t written = 0;
  juce::String lastError;

  JUCE_DECLARE_WEAK_REFERENCEABLE(ExportMixedAudioFileComponent)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportMixedAudioFileComponent)
};

}  // namespace loquen
