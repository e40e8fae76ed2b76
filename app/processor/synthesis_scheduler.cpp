// The synthesis scheduler: pass after pass it takes the project lock only
// when it is free, picks the next sentence whose audio is missing (round
// robin over the tracks), prepares an engine holder for it or synthesises
// its next tenth of a second into the audio cache without the lock.

#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "processor/loquen_processor.h"

namespace loquen {

juce::ValueTree LoquenProcessor::findNextUtteranceToSynthesize(int trackIndex) {
  const juce::ScopedLock held(getProjectLock());
  const juce::ValueTree root = getProjectHolder().getChild(0);
  if (!root.isValid()) return {};
  const juce::ValueTree track = root.getChildWithName(ids::Tracks).getChild(trackIndex);
  if (!track.hasType(ids::Track)) return {};
  const juce::ValueTree clips = track.getChildWithName(ids::Clips);
  for (int i = 0; i < clips.getNumChildren(); ++i) {
    const juce::ValueTree clip = clips.getChild(i);
    if (!clip.hasType(ids::Utterance)) continue;
    if (clip.getChildWithName(ids::SynthesisData)[ids::data].toString().isEmpty()) continue;
    const auto source = audioCache.getSourceAudio(clip).first;
    if (source == nullptr || source->validStart != 0 || source->validEnd != source->samples.getNumSamples())
      return clip;
  }
  return {};
}

void LoquenProcessor::runSynthesisScheduler() {
  while (!schedulerThread.threadShouldExit()) {
    if (schedulerThread.runOneJob()) continue;
    const int waitMs = runSchedulerPass();
    if (waitMs > 0) schedulerThread.wait(waitMs);
  }
}

int LoquenProcessor::runSchedulerPass() {
  juce::CriticalSection& lock = getProjectLock();
  if (!lock.tryEnter()) return 1;

  juce::ValueTree utterance;
  const int numTracks = getProjectHolder().getChild(0).getChildWithName(ids::Tracks).getNumChildren();
  // The turn runs from the start index to the last track, then from the
  // first track up to the start index.
  const uint64_t first = nextTrackIndex < static_cast<uint64_t>(numTracks) ? nextTrackIndex : 0;
  for (uint64_t step = 0; step < static_cast<uint64_t>(numTracks) && !utterance.isValid(); ++step) {
    const uint64_t i = (first + step) % static_cast<uint64_t>(numTracks);
    utterance = findNextUtteranceToSynthesize(static_cast<int>(i));
    if (utterance.isValid()) nextTrackIndex = (i + 1 < static_cast<uint64_t>(numTracks)) ? i + 1 : 0;
  }
  bool apiRequest = false;
  if (!utterance.isValid() && pendingApiUtteranceEnabled) {
    utterance = getPendingApiUtterance();
    apiRequest = utterance.isValid();
  }
  if (!utterance.isValid()) {
    lock.exit();
    return 100;
  }

  int waitMs = 1;
  std::shared_ptr<Loquen> target;
  int start = 0;
  const SynthesizerResult result = getSynthesizer(utterance, false, nullptr);
  if (result.prepared) {
    updateSynthesizedTiming(utterance);
    // A client waits on the request's sentence: its first chunk follows at
    // once, while project sentences keep the pause after a preparation.
    waitMs = apiRequest ? 0 : 100;
  } else if (result.holder != nullptr) {
    const auto [source, version] = audioCache.getSourceAudio(utterance);
    if (source != nullptr && version == result.holder->getPreparedVersion()) {
      target = result.holder;
      const juce::ScopedLock cacheHeld(audioCache.getLock());
      start = source->validEnd;
    }
  }
  lock.exit();
  if (target == nullptr) return waitMs;

  const int count = static_cast<int>(static_cast<uint32_t>(target->getSampleRate()) / 10u);
  const std::vector<double> samples = target->synthesize(start, count);
  if (samples.empty()) return waitMs;

  enterRunningJobs(lock, &schedulerThread);
  {
    const juce::ScopedLock cacheHeld(audioCache.getLock());
    const auto [source, version] = audioCache.getSourceAudio(utterance);
    if (source != nullptr && version == target->getPreparedVersion() && source->validEnd == start) {
      float* channel = source->samples.getWritePointer(0);
      const int size = source->samples.getNumSamples();
      for (double sample : samples) {
        if (source->validEnd >= size) break;
        channel[source->validEnd++] = static_cast<float>(sample);
      }
    }
  }
  lock.exit();
  getClipCacheBroadcaster().call(&ClipCacheListener::clipAudioCached,
                                 Clip::fromUtteranceTree(this, utterance, &getProjectLock()));
  return 0;
}

}  // namespace loquen
