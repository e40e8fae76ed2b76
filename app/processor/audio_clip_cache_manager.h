#pragma once

// The shared cache of clip audio: synthesized sentences and decoded audio
// files, keyed by the clip node, handed out at the project rate (48,000
// Hz) and at the playback rate with per-entry incremental conversion.

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/clip_audio_cache.h"

namespace plloquen2 {
class Resampler;
}

namespace loquen::LoquenProcessorImpl {

// Conversion state of one entry towards one rate.
class ClipResamplers {
 public:
  ClipResamplers(int channels, double inputRate, double outputRate);
  ~ClipResamplers();

  // The samples [start, end) at the output rate converted from `source`,
  // and whether the end of the source was reached; none when the input is
  // not written yet or the conversion fails.
  std::optional<std::pair<juce::AudioBuffer<float>, bool>> convert(const ClipAudioBuffer& source, int start, int end);

 private:
  void reset(int channels, double input, double output);
  void restart();

  double inputRate = 0.0;
  double outputRate = 0.0;
  std::vector<std::unique_ptr<plloquen2::Resampler>> slots;
  int inputConsumed = 0;
  int nextOutput = 0;
  int inputLatency = 0;
  int outputLatency = 0;
};

class AudioClipCacheManager : public ClipAudioCache {
 public:
  // Longest audio file decoded: one hour (the timeline's limit).
  static constexpr double kMaxFileSeconds = 3600.0;

  AudioClipCacheManager(double playbackRate, double projectRate);
  ~AudioClipCacheManager() override;

  juce::CriticalSection& getLock() override { return lock; }
  std::shared_ptr<ClipAudioBuffer> findSourceAudio(const juce::ValueTree& clip) override;
  std::optional<juce::AudioBuffer<float>> getAudioAtProjectRate(const juce::ValueTree& clip, int first,
                                                               int end) override;
  std::optional<juce::AudioBuffer<float>> getAudioAtPlaybackRate(const juce::ValueTree& clip, int first,
                                                                int end) override;
  int64_t loadAudioFile(const juce::ValueTree& clip, const juce::String& path, int64_t storedDuration) override;
  int64_t copyEntry(const juce::ValueTree& target, const juce::ValueTree& source) override;
  void removeEntry(const juce::ValueTree& clip) override;
  // Tells the owner's listeners that the clip's audio changed (through
  // `clipChangedAnnouncer`, which the processor sets).
  void announceClipChanged(const juce::ValueTree& clip) override;
  std::function<void(const juce::ValueTree&)> clipChangedAnnouncer;

  // The whole clip at the project rate: the stored buffer when the source
  // has that rate, else a conversion made for this call of a complete
  // source; null otherwise.
  std::shared_ptr<ClipAudioBuffer> getFullAudio(const juce::ValueTree& clip);
  struct EntryInfo {
    juce::String path;
    int64_t length = 0;
    // True when the entry has no source audio or has it at the playback rate.
    bool ready = false;
  };
  std::optional<EntryInfo> getEntryInfo(const juce::ValueTree& clip);
  // The source's length in ticks from its size and rate.
  std::optional<int64_t> getSourceLength(const juce::ValueTree& clip);
  // Removes the clip's pair and every pair sharing its entry.
  void removeEntryAndSharers(const juce::ValueTree& clip);

  // Stores synthesized or decoded audio (null: none) with its version; the
  // length in ticks.
  int64_t setAudio(const juce::ValueTree& clip, std::shared_ptr<ClipAudioBuffer> audio, int version);
  // The source buffer and version; null and -1 without an entry.
  std::pair<std::shared_ptr<ClipAudioBuffer>, int> getSourceAudio(const juce::ValueTree& clip);
  void setPlaybackSampleRate(double rate);
  void setProjectSampleRate(double rate);
  // Whether the clip has a pair.
  bool hasEntry(const juce::ValueTree& clip);

 private:
  struct CacheEntry {
    juce::String path;
    int64_t length = 0;
    int version = -1;
    std::shared_ptr<ClipAudioBuffer> source, atPlaybackRate, atProjectRate;
    std::unique_ptr<ClipResamplers> playbackResamplers;
    int playbackEnd = -1;
    std::unique_ptr<ClipResamplers> projectResamplers;
    int projectEnd = -1;
  };
  struct RateFields {
    std::shared_ptr<ClipAudioBuffer> CacheEntry::*audio;
    std::unique_ptr<ClipResamplers> CacheEntry::*resamplers;
    int CacheEntry::*endCount;
  };

  std::shared_ptr<CacheEntry>* find(const juce::ValueTree& clip);
  void store(const juce::ValueTree& clip, std::shared_ptr<CacheEntry> entry);
  std::optional<juce::AudioBuffer<float>> getAudioAtRate(const juce::ValueTree& clip, int first, int end,
                                                        const RateFields& fields, double rate);
  void changeRate(double& stored, double rate, const RateFields& fields);

  juce::CriticalSection lock;
  std::vector<std::pair<juce::ValueTree, std::shared_ptr<CacheEntry>>> entries;
  double playbackRate;
  double projectRate;
  juce::AudioFormatManager formats;
};

}  // namespace loquen::LoquenProcessorImpl
