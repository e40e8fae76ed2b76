// The audio callback of the processor and the project mix: what the device
// hears (the host's play head, the editor's mix or sentence player, or the
// REST sentence), the published play-head position, and the mix of every
// track's clips from the audio cache.

#include <algorithm>
#include <cmath>

#include "common/project_sample_rate.h"
#include "data/audio_clip.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/track.h"
#include "data/utterance.h"
#include "processor/editor_audio_processors.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

// Normalises the cosine pan law in renderMix so that the centre has gain 1, since cos(pi/4) times
// this factor is 1. A hard-panned side therefore reaches 1.414 times the track gain.
constexpr float kSqrt2 = 1.41421356237f;

// Enters the project lock: on the scheduler thread by trying it while
// running queued jobs or sleeping 1 ms, elsewhere blocking.
void enterProjectLock(juce::CriticalSection& lock, LoquenBackgroundSynthesisThread& scheduler, bool onScheduler) {
  if (!onScheduler) {
    lock.enter();
    return;
  }
  while (!lock.tryEnter())
    if (!scheduler.runOneJob()) juce::Thread::sleep(1);
}

// Overwrites while the channel is still silent and adds afterwards. The caller must set its flag
// to false after the first call, or the next clip would replace the earlier one where they
// overlap.
void addWithGain(juce::AudioBuffer<float>& out, int channel, int offset, const juce::AudioBuffer<float>& in,
                 int inChannel, int count, float gain, bool& outCleared) {
  if (outCleared)
    out.copyFrom(channel, offset, in.getReadPointer(inChannel), count, gain);
  else
    out.addFrom(channel, offset, in.getReadPointer(inChannel), count, gain);
}

}  // namespace

// Renders `count` samples from `start`, counted at the chosen rate. An invalid root, a rate of
// zero or an empty request gives a buffer with no samples, which processBlock takes as silence.
// The project lock is held throughout, except while waiting for a sentence.
juce::AudioBuffer<float> LoquenProcessor::renderMix(int64_t start, int count, int channels, bool atProjectRate) {
  if (count <= 0 || channels <= 0) return {};
  juce::CriticalSection& lock = getProjectLock();
  const bool onScheduler = isSchedulerThread();
  enterProjectLock(lock, schedulerThread, onScheduler);
  // Releases the lock on every return path. The wait further down exits and re-enters the lock by
  // hand, so it must hold it again before anything can return.
  struct Exit {
    juce::CriticalSection& lock;
    ~Exit() { lock.exit(); }
  } exitAtEnd{lock};

  const PluginData& root = getPluginData();
  if (!root.isValid()) return {};
  const double rate = atProjectRate ? kProjectSampleRate : getPlaybackSampleRate();
  if (rate <= 0.0) return {};

  juce::AudioBuffer<float> out(channels, count);
  out.clear();
  // The first add of each channel copies into the cleared output.
  bool cleared[2] = {true, true};

  // The mix waits for sentences still being synthesised at most for the
  // block's own duration, in 10 ms steps.
  int waitsLeft = std::max(1, static_cast<int>(std::ceil(static_cast<double>(count) * 100.0 / rate)));

  // Mute wins over solo: a track that is both still sets anySolo and silences the unsoloed tracks,
  // but is skipped itself.
  bool anySolo = false;
  for (int t = 0; t < root.getNumTracks(); ++t)
    if (root.getTrack(t).isSoloed()) anySolo = true;

  for (int t = 0; t < root.getNumTracks(); ++t) {
    const Track track = root.getTrack(t);
    if (!track.isValid() || track.isMuted() || (anySolo && !track.isSoloed())) continue;
    const double volume = track.getVolume();
    // Decibels to linear gain: -6 dB gives 10^-0.3, about 0.501. At -100 dB or lower the gain is
    // exactly 0.
    const float g = volume > -100.0 ? static_cast<float>(std::pow(10.0, volume * 0.05)) : 0.0f;
    float left = g, right = g;
    if (channels > 1) {
      const double pan = track.getPan();
      if (pan != 0.0) {
        // Pan from -1 to 1 maps to an angle from 0 to pi/2. For 0.5 the cosine is 0.383, so left
        // is 0.541 g and right 1.307 g, and the sum of squares stays 2 g². The max keeps rounding
        // from handing sqrt a negative number.
        const double c = std::cos((pan + 1.0) * juce::MathConstants<double>::pi / 4.0);
        left = g * kSqrt2 * static_cast<float>(c);
        right = g * kSqrt2 * static_cast<float>(std::sqrt(std::max(0.0, 1.0 - c * c)));
      }
    }
    for (int i = 0; i < track.getNumClips(); ++i) {
      const Clip clip = track.getClip(i);
      if (!clip.isValid() || clip.isDisabled() || clip.isEmpty()) continue;
      // Each pass is one attempt to get the clip's audio. The start is computed anew every time,
      // because an edit may have moved the clip while the lock was released.
      for (;;) {
        const int64_t d = static_cast<int64_t>(
            std::floor(static_cast<double>(clip.getStartTime()) * rate / static_cast<double>(kTicksPerSecond)));
        if (d >= start + count) break;
        // The wanted range in samples from the clip's own start. With start 1000, count 512 and a
        // clip at 1200, first is 0, end 312 and offset 200; with the clip at 900 they are 100, 612
        // and 0.
        const int64_t first = std::max<int64_t>(start - d, 0);
        const int64_t end = start + count - d;
        // getAudio is given int positions, so a range that ends beyond int is left out instead of
        // wrapping in the cast.
        if (end > std::numeric_limits<int>::max()) break;
        const int offset = static_cast<int>(std::max<int64_t>(d - start, 0));
        const auto audio = clip.getAudio(static_cast<int>(first), static_cast<int>(end), atProjectRate);
        if (audio) {
          const int n = std::min(count - offset, audio->getNumSamples());
          if (n > 0 && !audio->hasBeenCleared()) {
            addWithGain(out, 0, offset, *audio, 0, n, left, cleared[0]);
            cleared[0] = false;
            if (channels > 1 || audio->getNumChannels() > 1) {
              // A mono clip feeds its one channel to both outputs. A stereo clip in a mono mix
              // adds its second channel onto output 0, which works only because cleared[0] was set
              // to false just before.
              const int outChannel = channels > 1 ? 1 : 0;
              const int inChannel = audio->getNumChannels() > 1 ? 1 : 0;
              addWithGain(out, outChannel, offset, *audio, inChannel, n, right, cleared[outChannel]);
              cleared[outChannel] = false;
            }
          }
          break;
        }
        if (clip.getKind() != Clip::kUtterance) break;
        // Stays -1 when the cache has no source audio for the sentence. Otherwise it is the end of
        // the valid audio converted to the output rate, so that it compares with `end`.
        int64_t synthesized = -1;
        {
          const juce::ScopedLock cacheHeld(audioCache.getLock());
          const auto source = audioCache.findSourceAudio(clip.getTree());
          if (source != nullptr && source->sampleRate > 0.0)
            synthesized =
                static_cast<int64_t>(std::floor(static_cast<double>(source->validEnd) * rate / source->sampleRate));
        }
        // Waiting is pointless when the source already covers the range, the synthesis is blocked
        // or the budget is spent; the clip is then left out of this block.
        if ((synthesized >= 0 && synthesized >= end) || waitsLeft <= 0 || isSynthesisBlocked(clip.getTree())) break;
        // The budget is shared by all clips of the call and rounded up: 512 samples at 48000 Hz
        // give 1.07, so two waits.
        --waitsLeft;
        // Other threads can take the project lock during the sleep.
        lock.exit();
        juce::Thread::sleep(10);
        enterProjectLock(lock, schedulerThread, onScheduler);
      }
    }
  }
  // When no clip was added, the buffer keeps JUCE's cleared flag, which lets processBlock skip the
  // copy.
  if (cleared[0] && (channels < 2 || cleared[1]))
    out.clear();
  else
    out.setNotClear();
  return out;
}

void LoquenProcessor::setPositionInfo(const juce::AudioPlayHead::PositionInfo& info) {
  const juce::SpinLock::ScopedLockType held(positionLock);
  position = info;
}

juce::AudioPlayHead::PositionInfo LoquenProcessor::getPositionInfo() const {
  const juce::SpinLock::ScopedLockType held(positionLock);
  return position;
}

// The old set is destroyed before the new one is built, so references from an earlier call are
// dangling after this one.
EditorAudioProcessors& LoquenProcessor::createEditorAudioProcessors() {
  editorProcessors.reset();
  editorProcessors = std::make_unique<EditorAudioProcessors>(*this);
  return *editorProcessors;
}

void LoquenProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  if (buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0) return;
  buffer.clear();
  juce::AudioPlayHead* host = getPlayHead();
  if (host == nullptr) return;

  const auto hostPosition = host->getPosition();
  const bool hostPlaying = hostPosition && hostPosition->getIsPlaying();
  bool published = false;
  if (hostPosition && hostPosition->getTimeInSamples() && hostPlaying &&
      (!lastPlayHeadSamples || *lastPlayHeadSamples != *hostPosition->getTimeInSamples())) {
    setPositionInfo(*hostPosition);
    published = true;
  }
  // A stopped mix player still publishes its position when it was moved, so seeking shows.
  // Otherwise the last position stays and only its playing flag is dropped.
  if (!published && editorProcessors != nullptr) {
    const auto mixPosition = editorProcessors->mixPlayer.getPosition();
    const auto time = mixPosition ? mixPosition->getTimeInSamples() : juce::Optional<int64_t>();
    const bool moved = time && (!lastPlayHeadSamples || *lastPlayHeadSamples != *time);
    if (mixPosition && (mixPosition->getIsPlaying() || moved)) {
      setPositionInfo(*mixPosition);
      if (time) lastPlayHeadSamples = *time;
    } else {
      auto current = getPositionInfo();
      current.setIsPlaying(false);
      setPositionInfo(current);
    }
  }

  // Host playback takes precedence: both editor players are stopped, so they are not heard over
  // the project mix.
  if (hostPlaying) {
    if (editorProcessors != nullptr) {
      editorProcessors->mixPlayer.stop();
      editorProcessors->sentencePlayer.stop();
    }
    const auto time = getPositionInfo().getTimeInSamples();
    if (!time) return;
    const juce::AudioBuffer<float> mix = renderMix(*time, buffer.getNumSamples(), buffer.getNumChannels(), false);
    if (mix.getNumSamples() == 0 || mix.hasBeenCleared()) return;
    for (int c = 0; c < buffer.getNumChannels() && c < mix.getNumChannels(); ++c)
      buffer.copyFrom(c, 0, mix, c, 0, std::min(mix.getNumSamples(), buffer.getNumSamples()));
    return;
  }
  renderPlayers(buffer, midi);
}

// The mix player excludes the sentence player: while it plays, the sentence player is not
// processed.
void LoquenProcessor::renderPlayers(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  if (editorProcessors == nullptr) return;
  NestedAudioProcessorPlayer& mixPlayer = editorProcessors->mixPlayer;
  if (mixPlayer.isPlaying()) {
    // Set for each block because the project length can change during playback; the max keeps the
    // range from having a negative end.
    mixPlayer.setPlayRange({0, std::max<int64_t>(getProjectLengthInSamples(), 0)}, true);
    mixPlayer.process(buffer, midi);
    if (const auto after = mixPlayer.getPosition()) {
      setPositionInfo(*after);
      // Remembering the time here keeps the next processBlock from taking this advance for a seek.
      if (const auto time = after->getTimeInSamples()) lastPlayHeadSamples = *time;
    }
    return;
  }
  NestedAudioProcessorPlayer& sentencePlayer = editorProcessors->sentencePlayer;
  if (auto* sentenceProcessor = dynamic_cast<UtteranceAudioProcessor*>(sentencePlayer.getProcessor())) {
    const Utterance sentence = sentenceProcessor->getUtterance();
    // The sentence may be deleted or emptied during playback. Stopping comes before the process
    // call below, and the ranges and position are reset so that none of them carries over to the
    // next sentence.
    if (sentencePlayer.isPlaying() && (!sentence.isValid() || sentence.isEmpty())) {
      sentencePlayer.stop();
      sentencePlayer.clearPlayRange();
      sentencePlayer.clearLoopRange();
      sentencePlayer.setPositionInSeconds(0.0);
    }
  }
  if (sentencePlayer.isPlaying()) sentencePlayer.process(buffer, midi);
}

}  // namespace loquen
