/*
 * Renders the mix on the message thread in a chain of posted steps, so the dialog can repaint and
 * take clicks between blocks. The constructor opens the temporary file, creates the writer and
 * posts the first step. Each step waits until the sentences of its block have audio, renders the
 * block through the mixer and appends it to the file. After the last block a step closes the
 * writer, moves the file over the target and posts one more step, which finds no writer and closes
 * the dialog. A failed block, or removal from the parent, goes through abandon, which drops the
 * writer and the temporary file.
 */
#include "editor/export_mixed_audio_file_component.h"

#include <cmath>

#include "common/project_sample_rate.h"
#include "common/temporary_sibling_file.h"
#include "constants/config_keys.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/track.h"
#include "data/utterance.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

constexpr int kWidth = 600;
// Rows laid out by resized: 20 gap, 24 bar, 20 gap and 30 button make 94, which leaves 20 below
// the button.
constexpr int kHeight = 114;
// How long a step waits before looking again for sentences still being
// synthesised.
constexpr int kSynthesisPollMs = 20;

// Texts of the error box that the translation tables do not hold (yet):
// they pass through the table and are shown as they are.
const char* const kExportFailed = "Export failed";
const char* const kInternalError = "Internal error";
const char* const kFailedToOpen = "Failed to open file";

}  // namespace

// Reports a fixed place, the first sample of the block being rendered: sample 96,000 at 48,000 Hz
// is 2.0 seconds.
juce::Optional<juce::AudioPlayHead::PositionInfo> ExportMixedAudioFileComponent::PlayHead::getPosition() const {
  PositionInfo info;
  info.setTimeInSamples(position);
  info.setTimeInSeconds(static_cast<double>(position) / sampleRate);
  info.setTimeSignature(juce::AudioPlayHead::TimeSignature{4, 4});
  info.setIsPlaying(false);
  return info;
}

ExportMixedAudioFileComponent::ExportMixedAudioFileComponent(LoquenProcessor& owner, const juce::File& target)
    : cancelButton(TRANS("Cancel")),
      file(target, LoquenProcessorImpl::createTemporarySiblingFile(target, "wav")),
      processor(&owner),
      mixer(owner, true) {
  setSize(kWidth, kHeight);
  addAndMakeVisible(progressBar);
  addAndMakeVisible(cancelButton);
  // Only closes the dialog; the file is cleaned up when the component loses its parent or is
  // destroyed.
  cancelButton.onClick = [this] { postClose(); };

  auto stream = std::make_unique<juce::FileOutputStream>(file.getFile(), 32768);
  if (!stream->openedOk()) {
    postClose();
    // The whole path and the system's reason, so the user can act on it.
    const juce::String reason = stream->getStatus().getErrorMessage();
    showError(juce::translate(kFailedToOpen) + ": " + target.getFullPathName() +
              (reason.isNotEmpty() ? "\n\n" + reason : juce::String()));
    return;
  }
  // FileOutputStream opens an existing file at its end, so any content is cut off before the
  // header is written.
  stream->setPosition(0);
  stream->truncate();
  progress = 0.0;
  int bits = ConfigDefaults::defaultWavBitDepth;
  if (LoquenConfig* settings = owner.getSettings()) bits = settings->getDefaultWavBitDepth();
  juce::WavAudioFormat wav;
  writer.reset(wav.createWriterFor(stream.get(), kProjectSampleRate, 2, bits, {}, 0));
  // The writer owns the stream only when it was created; until then the stream stays with the
  // unique_ptr.
  if (writer != nullptr) {
    fileStream = stream.release();
  } else {
    // Closes the file before deleting it, since Windows refuses to delete a file that is open in
    // this way.
    stream.reset();
    file.deleteTemporaryFile();
    postClose();
    showError(writeFailure({}));
    return;
  }
  if (owner.getProjectLength() <= 0) return;
  written = 0;
  mixer.prepareToPlay(kProjectSampleRate, kBlockSamples);
  block.setSize(static_cast<int>(writer->getNumChannels()), kBlockSamples);
  block.clear();
  postStep();
}

ExportMixedAudioFileComponent::~ExportMixedAudioFileComponent() { abandon(); }

// Each row takes at most what is left. At height 50 the gap takes 20, the bar 24, the second gap 6
// and the button nothing.
void ExportMixedAudioFileComponent::resized() {
  auto area = getLocalBounds();
  area.removeFromTop(std::min(20, area.getHeight()));
  auto bar = area.removeFromTop(std::min(24, area.getHeight()));
  progressBar.setBounds(bar.reduced(20, 0));
  area.removeFromTop(std::min(20, area.getHeight()));
  auto button = area.removeFromTop(std::min(30, area.getHeight()));
  cancelButton.setBounds(button.withSizeKeepingCentre(100, button.getHeight()));
}

void ExportMixedAudioFileComponent::parentHierarchyChanged() {
  // After a finished export the writer is already null, so closing the dialog then abandons
  // nothing.
  if (getParentComponent() == nullptr && writer != nullptr) abandon();
}

// The writer goes before the temporary file because destroying it closes the stream. May run
// twice, as the destructor calls it again.
void ExportMixedAudioFileComponent::abandon() {
  mixer.releaseResources();
  block.setSize(0, 0);
  writer.reset();
  fileStream = nullptr;
  file.deleteTemporaryFile();
}

void ExportMixedAudioFileComponent::postStep() {
  juce::Component::SafePointer<ExportMixedAudioFileComponent> self(this);
  juce::MessageManager::callAsync([self] {
    if (self != nullptr) self->step();
  });
}

void ExportMixedAudioFileComponent::postClose() {
  juce::Component::SafePointer<ExportMixedAudioFileComponent> self(this);
  juce::MessageManager::callAsync([self] {
    if (self == nullptr) return;
    // The dialog is looked up when the message runs, not when it is posted: a failure in the
    // constructor comes before the component is in any dialog.
    if (auto* dialog = self->findParentComponentOfClass<juce::DialogWindow>()) dialog->exitModalState(0);
  });
}

void ExportMixedAudioFileComponent::showError(const juce::String& message) {
  lastError = message;
  juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, juce::translate(kExportFailed), message,
                                         TRANS("OK"));
}

// Stops at the first sentence without complete audio. False with `failed` unset means wait and ask
// again; false with it set ends the export.
bool ExportMixedAudioFileComponent::isRangeSynthesized(int64_t from, int count, bool& failed) {
  failed = false;
  const juce::ScopedLock held(processor->getProjectLock());
  const PluginData& root = processor->getPluginData();
  auto& cache = processor->getAudioCacheManager();
  bool anySolo = false;
  // A muted track that is soloed still counts here, so it silences the unsoloed tracks without
  // being waited for itself.
  for (int t = 0; t < root.getNumTracks(); ++t)
    if (root.getTrack(t).isSoloed()) anySolo = true;
  for (int t = 0; t < root.getNumTracks(); ++t) {
    const Track track = root.getTrack(t);
    if (track.isMuted() || (anySolo && !track.isSoloed())) continue;
    for (int c = 0; c < track.getNumClips(); ++c) {
      const auto utterance = track.getClip(c).asUtterance();
      // Clips that are not sentences, disabled sentences and those without analysed data are not
      // waited for.
      if (!utterance || utterance->isDisabled() || utterance->getAnalysedData().isEmpty()) continue;
      const auto toSamples = [](int64_t ticks) {
        return static_cast<int64_t>(
            std::floor(static_cast<double>(ticks) * kProjectSampleRate / static_cast<double>(kTicksPerSecond)));
      };
      const int64_t begin = toSamples(utterance->getStartTime());
      const int64_t end = toSamples(utterance->getStartTime() + utterance->getDuration());
      // Both ranges exclude their end: for the block from 48,000 to 96,000, a sentence ending at
      // 48,000 or starting at 96,000 is skipped.
      if (end <= from || begin >= from + count) continue;
      const auto source = cache.getSourceAudio(utterance->getTree()).first;
      // Audio that is filled only in part counts as missing.
      if (source != nullptr && source->validEnd == source->samples.getNumSamples()) continue;
      if (processor->isSynthesisBlocked(utterance->getTree())) {
        failed = true;
        return false;
      }
      return false;
    }
  }
  return true;
}

void ExportMixedAudioFileComponent::step() {
  if (writer == nullptr || processor == nullptr) {
    postClose();
    return;
  }
  // Read again at every step, with the same rounding down as the sentence positions.
  const int64_t end = static_cast<int64_t>(
      std::floor(static_cast<double>(processor->getProjectLength()) * kProjectSampleRate / static_cast<double>(kTicksPerSecond)));
  if (written < end) {
    const int count = static_cast<int>(std::min<int64_t>(kBlockSamples, end - written));
    bool failed = false;
    if (!isRangeSynthesized(written, count, failed)) {
      if (failed) {
        abandon();
        postClose();
        showError(TRANS("Failed to synthesize."));
        return;
      }
      juce::Component::SafePointer<ExportMixedAudioFileComponent> self(this);
      // `written` is unchanged, so the same block is tried again. The delay keeps the wait from
      // flooding the message queue.
      juce::Timer::callAfterDelay(kSynthesisPollMs, [self] {
        if (self != nullptr) self->step();
      });
      return;
    }
    PlayHead head(writer->getSampleRate(), written);
    mixer.setPlayHead(&head);
    juce::MidiBuffer midi;
    // Renders a full block even at the end, but only `count` samples are written: 120,000 samples
    // go out as 48,000, 48,000 and 24,000.
    mixer.processBlock(block, midi);
    // The play head is a local of this step, so the mixer must not keep its address.
    mixer.setPlayHead(nullptr);
    // The stream's status too: a flush that could not write (a full disk)
    // is not reported by the writer's flush.
    const bool ok =
        writer->writeFromAudioSampleBuffer(block, 0, count) && writer->flush() && fileStream->getStatus().wasOk();
    if (!ok) {
      // Read before abandon, which destroys the stream.
      const juce::String reason = fileStream->getStatus().getErrorMessage();
      abandon();
      postClose();
      showError(writeFailure(reason));
      return;
    }
    written += count;
    progress = static_cast<double>(written) / static_cast<double>(end);
    postStep();
    return;
  }
  block.setSize(0, 0);
  mixer.releaseResources();
  // Destroying the writer completes the WAV header and closes the file, which must happen before
  // the file is moved.
  writer.reset();
  fileStream = nullptr;
  if (file.overwriteTargetFileWithTemporary()) {
    postStep();
  } else {
    file.deleteTemporaryFile();
    postClose();
    showError(writeFailure({}));
  }
}

juce::String ExportMixedAudioFileComponent::writeFailure(const juce::String& reason) const {
  return juce::translate(kInternalError) + ": " + file.getTargetFile().getFullPathName() +
         (reason.isNotEmpty() ? "\n\n" + reason : juce::String());
}

juce::DialogWindow* ExportMixedAudioFileComponent::showInDialog(ExportMixedAudioFileComponent& component,
                                                                juce::Component* parent) {
  juce::DialogWindow::LaunchOptions options;
  options.content.setNonOwned(&component);
  options.dialogTitle = TRANS("Export Mixdown WAV File");
  options.componentToCentreAround = parent;
  // Otherwise Escape would close the dialog and so drop a running export.
  options.escapeKeyTriggersCloseButton = false;
  options.useNativeTitleBar = false;
  options.resizable = false;
  return options.launchAsync();
}

}  // namespace loquen
