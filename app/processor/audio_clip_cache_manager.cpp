/*
 * Keeps the audio of clips, found by their value tree, and hands out ranges of it at the playback
 * rate or the project rate. setAudio and loadAudioFile fill an entry, which several clips can
 * share; the getters look it up under the same lock. getAudioAtRate copies samples when the source
 * already has the wanted rate and otherwise runs the entry's ClipResamplers. These keep filter
 * history between calls, so requests in sequence continue one stream and a jump restarts it.
 */
#include "processor/audio_clip_cache_manager.h"

#include <sys/stat.h>

#include <cmath>

#include "common/project_sample_rate.h"
#include "common/tick_time.h"
#include "processor/project_stream.h"
#include "synthesis/resampling/resampler.h"

namespace loquen::LoquenProcessorImpl {

namespace {
constexpr int kResamplerQuality = 10;

// Whole ticks, rounded down: 22050 samples at 44100 Hz give half of kTicksPerSecond, and audio
// shorter than one tick gives 0. An unset rate also gives 0 instead of a division by zero.
int64_t lengthInTicks(int size, double rate) {
  if (rate <= 0.0) return 0;
  return static_cast<int64_t>(std::floor(static_cast<double>(size) * static_cast<double>(kTicksPerSecond) / rate));
}
}  // namespace

// ---- ClipResamplers ----

ClipResamplers::ClipResamplers(int channels, double input, double output) { reset(channels, input, output); }

ClipResamplers::~ClipResamplers() = default;

void ClipResamplers::reset(int channels, double input, double output) {
  inputRate = input;
  outputRate = output;
  slots.clear();
  inputConsumed = nextOutput = inputLatency = outputLatency = 0;
  if (input > 0.0) {
    for (int c = 0; c < channels; ++c) {
      auto resampler = std::make_unique<plloquen2::Resampler>();
      if (!resampler->Initialize(static_cast<uint32_t>(input), static_cast<uint32_t>(output), kResamplerQuality)) {
        slots.clear();
        return;
      }
      slots.push_back(std::move(resampler));
    }
  } else {
    // Without an input rate the slots are null placeholders that only keep the channel count;
    // convert then sees a different source rate and calls reset again with it.
    slots.resize(static_cast<size_t>(channels));
  }
  if (!slots.empty() && slots[0] != nullptr) {
    inputLatency = static_cast<int>(slots[0]->GetInputLatency());
    outputLatency = static_cast<int>(slots[0]->GetOutputLatency());
  }
}

void ClipResamplers::restart() {
  for (auto& slot : slots)
    if (slot != nullptr) slot->Reset();
  inputConsumed = nextOutput = 0;
}

// Converts the output range from start up to but not including end, both counted in samples at the
// output rate. No value means that the request is invalid, its input is not written yet or the
// resampler failed. The flag is true when the end of the source is reached.
std::optional<std::pair<juce::AudioBuffer<float>, bool>> ClipResamplers::convert(const ClipAudioBuffer& source,
                                                                                 int start, int end) {
  if (start < 0 || end < start) return std::nullopt;
  if (slots.empty()) return std::make_pair(juce::AudioBuffer<float>(), true);
  // Resamplers carry history from block to block. A request that starts where the last one ended
  // continues the stream; another start discards the history, and a new source rate needs new
  // resamplers.
  if (source.sampleRate != inputRate)
    reset(static_cast<int>(slots.size()), source.sampleRate, outputRate);
  else if (start != nextOutput)
    restart();
  if (slots.empty() || slots[0] == nullptr) return std::nullopt;

  const int f = source.samples.getNumSamples();
  int g = inputConsumed;
  if (g >= f) return std::make_pair(juce::AudioBuffer<float>(static_cast<int>(slots.size()), 0), true);
  const double h = inputRate / outputRate;
  // After a jump, reading resumes at the input position matching start: with 24000 Hz in and 48000
  // Hz out h is 0.5, so output 4800 begins at input 2400.
  if (g == 0 && start != 0) {
    g = static_cast<int>(std::floor(start * h));
    if (g >= inputLatency && g - inputLatency < source.validStart) return std::nullopt;
  } else if (g < source.validStart) {
    return std::nullopt;
  }
  bool reachedEnd = false;
  // The input needed is the position matching end plus the filter's latency. When that reaches the
  // end of the source, end moves to the last output position: with 1000 input samples, h of 0.5, a
  // latency of 10 and end at 1990, 995 + 10 exceeds 1000 and end becomes 2000. The returned block
  // can thus be longer than requested.
  int64_t o = static_cast<int64_t>(std::floor(end * h)) + inputLatency;
  if (o >= f) {
    end = static_cast<int>(std::floor(f / h));
    if (start >= end) return std::make_pair(juce::AudioBuffer<float>(static_cast<int>(slots.size()), 0), true);
    reachedEnd = true;
    o = f;
  }
  // Nothing of this block has been fed to the resamplers yet, so the same request can be repeated
  // once more of the source is written.
  if (source.validEnd < o) return std::nullopt;

  const int channels = static_cast<int>(slots.size());
  juce::AudioBuffer<float> out(channels, end - start);
  out.clear();
  const int usable = std::min(channels, source.samples.getNumChannels());
  for (int c = 0; c < usable; ++c) {
    uint32_t consumed = 0, produced = 0;
    bool ok = false;
    try {
      ok = slots[static_cast<size_t>(c)]->Process(source.samples.getReadPointer(c, g), static_cast<uint32_t>(f - g),
                                                  out.getWritePointer(c), static_cast<uint32_t>(end - start),
                                                  consumed, produced);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      // Channels before the failing one have already advanced, so all are restarted to keep them
      // in step.
      restart();
      return std::nullopt;
    }
    inputConsumed = g + static_cast<int>(consumed);
    nextOutput = start + static_cast<int>(produced);
  }
  return std::make_pair(std::move(out), reachedEnd);
}

// ---- AudioClipCacheManager ----

AudioClipCacheManager::AudioClipCacheManager(double playback, double project)
    : playbackRate(playback), projectRate(project > 0.0 ? project : kProjectSampleRate) {
  formats.registerBasicFormats();
}

AudioClipCacheManager::~AudioClipCacheManager() = default;

// Compares value trees by identity, not by content. Callers hold the lock, and the returned
// pointer must not be used after entries gains or loses an element.
std::shared_ptr<AudioClipCacheManager::CacheEntry>* AudioClipCacheManager::find(const juce::ValueTree& clip) {
  for (auto& [tree, entry] : entries)
    if (tree == clip) return &entry;
  return nullptr;
}

// Points this clip at another entry; clips that shared the old one keep it. setAudio differs: it
// changes the entry in place, for all its sharers.
void AudioClipCacheManager::store(const juce::ValueTree& clip, std::shared_ptr<CacheEntry> entry) {
  if (auto* existing = find(clip))
    *existing = std::move(entry);
  else
    entries.emplace_back(clip, std::move(entry));
}

int64_t AudioClipCacheManager::setAudio(const juce::ValueTree& clip, std::shared_ptr<ClipAudioBuffer> audio,
                                        int version) {
  const juce::ScopedLock held(lock);
  if (!clip.isValid()) return 0;
  auto* slot = find(clip);
  if (slot == nullptr) {
    entries.emplace_back(clip, std::make_shared<CacheEntry>());
    slot = &entries.back().second;
  }
  CacheEntry& entry = **slot;
  if (audio != nullptr) {
    entry.length = lengthInTicks(audio->samples.getNumSamples(), audio->sampleRate);
    entry.atPlaybackRate = audio->sampleRate == playbackRate ? audio : nullptr;
    entry.atProjectRate = audio->sampleRate == projectRate ? audio : nullptr;
  } else {
    entry.length = 0;
    entry.atPlaybackRate = entry.atProjectRate = nullptr;
  }
  entry.source = std::move(audio);
  entry.version = version;
  entry.playbackEnd = entry.projectEnd = -1;
  entry.playbackResamplers.reset();
  entry.projectResamplers.reset();
  return entry.length;
}

int64_t AudioClipCacheManager::loadAudioFile(const juce::ValueTree& clip, const juce::String& path,
                                             int64_t storedDuration) {
  const juce::ScopedLock held(lock);
  for (auto& [tree, entry] : entries) {
    // A path already known is shared instead of read again, even when its entry has only a stored
    // duration. The return directly after store matters, as store may move the elements this loop
    // walks over.
    if (entry->path == path && path.isNotEmpty()) {
      const auto shared = entry;
      store(clip, shared);
      return shared->length;
    }
  }
  const juce::File file(path);
  // Only regular files are opened: a FIFO would block every user of the lock.
  if (path.isNotEmpty() && juce::File::isAbsolutePath(path) && isRegularFile(file)) {
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0 &&
        static_cast<double>(reader->lengthInSamples) / reader->sampleRate <= kMaxFileSeconds) {
      const int channels = static_cast<int>(std::min<unsigned int>(reader->numChannels, 2));
      const int size = static_cast<int>(reader->lengthInSamples);
      auto audio = std::make_shared<ClipAudioBuffer>();
      audio->samples.setSize(channels, size);
      audio->sampleRate = reader->sampleRate;
      if (reader->read(&audio->samples, 0, size, 0, true, channels > 1)) {
        const int64_t length = lengthInTicks(size, reader->sampleRate);
        if (length > 0) {
          audio->validStart = 0;
          audio->validEnd = size;
          auto entry = std::make_shared<CacheEntry>();
          entry->path = path;
          entry->length = length;
          entry->source = audio;
          if (audio->sampleRate == playbackRate) {
            entry->atPlaybackRate = audio;
            entry->playbackEnd = size;
          }
          if (audio->sampleRate == projectRate) {
            entry->atProjectRate = audio;
            entry->projectEnd = size;
          }
          store(clip, entry);
          return length;
        }
      }
    }
  }
  // The file gave no audio, but the known duration keeps the clip's length; such an entry has no
  // source, so requests for samples get nothing. Without a duration nothing is stored, and an
  // earlier entry of the clip stays.
  if (storedDuration > 0) {
    auto entry = std::make_shared<CacheEntry>();
    entry->path = path;
    entry->length = storedDuration;
    store(clip, entry);
    return storedDuration;
  }
  return 0;
}

// Serves both rates: fields picks the members of the entry that belong to the wanted rate. An
// empty buffer means that the range starts at or past the end, no value that the samples are not
// available.
std::optional<juce::AudioBuffer<float>> AudioClipCacheManager::getAudioAtRate(const juce::ValueTree& clip, int start,
                                                                            int end, const RateFields& fields,
                                                                            double rate) {
  const juce::ScopedLock held(lock);
  if (start < 0 || end < start) return std::nullopt;
  auto* slot = find(clip);
  if (slot == nullptr) return std::nullopt;
  CacheEntry& entry = **slot;
  if (const auto& audio = entry.*fields.audio) {
    const int size = audio->samples.getNumSamples();
    const int stop = std::min(end, size);
    const int channels = audio->samples.getNumChannels();
    if (start >= audio->validStart && audio->validEnd >= stop) {
      if (start >= stop) return juce::AudioBuffer<float>(channels, 0);
      juce::AudioBuffer<float> out(channels, stop - start);
      for (int c = 0; c < channels; ++c) {
        if (audio->samples.hasBeenCleared())
          out.clear(c, 0, stop - start);
        else
          out.copyFrom(c, 0, audio->samples, c, start, stop - start);
      }
      return out;
    }
    return std::nullopt;
  }
  if (entry.source == nullptr) return std::nullopt;
  const int endCount = entry.*fields.endCount;
  if (endCount > 0) {
    if (start >= endCount) return juce::AudioBuffer<float>(entry.source->samples.getNumChannels(), 0);
    end = std::min(end, endCount);
  }
  auto& resamplers = entry.*fields.resamplers;
  if (resamplers == nullptr)
    resamplers = std::make_unique<ClipResamplers>(entry.source->samples.getNumChannels(), 0.0, rate);
  auto converted = resamplers->convert(*entry.source, start, end);
  if (!converted) return std::nullopt;
  // The stream is finished, so its resamplers go and its end is kept: a block of 500 samples from
  // 1000 records 1500. Later requests from 1500 on get an empty buffer, and one that jumps back
  // starts with new resamplers.
  if (converted->second) {
    resamplers.reset();
    entry.*fields.endCount = start + converted->first.getNumSamples();
    return std::move(converted->first);
  }
  // Zero samples before the end, as for start equal to end, count as no value so that they are not
  // mistaken for the end of the clip.
  if (converted->first.getNumSamples() > 0) return std::move(converted->first);
  return std::nullopt;
}

std::optional<juce::AudioBuffer<float>> AudioClipCacheManager::getAudioAtProjectRate(const juce::ValueTree& clip,
                                                                                   int first, int end) {
  const RateFields fields{&CacheEntry::atProjectRate, &CacheEntry::projectResamplers, &CacheEntry::projectEnd};
  return getAudioAtRate(clip, first, end, fields, projectRate);
}

std::optional<juce::AudioBuffer<float>> AudioClipCacheManager::getAudioAtPlaybackRate(const juce::ValueTree& clip,
                                                                                    int first, int end) {
  const RateFields fields{&CacheEntry::atPlaybackRate, &CacheEntry::playbackResamplers, &CacheEntry::playbackEnd};
  return getAudioAtRate(clip, first, end, fields, playbackRate);
}

std::shared_ptr<ClipAudioBuffer> AudioClipCacheManager::findSourceAudio(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  return slot != nullptr ? (*slot)->source : nullptr;
}

std::pair<std::shared_ptr<ClipAudioBuffer>, int> AudioClipCacheManager::getSourceAudio(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  if (slot == nullptr) return {nullptr, -1};
  return {(*slot)->source, (*slot)->version};
}

int64_t AudioClipCacheManager::copyEntry(const juce::ValueTree& target, const juce::ValueTree& source) {
  int64_t length = 0;
  {
    const juce::ScopedLock held(lock);
    auto* from = find(source);
    if (from == nullptr) {
      // A source without an entry clears the target too. removeEntry takes the lock again, which
      // JUCE's re-entrant critical section allows.
      removeEntry(target);
      return 0;
    }
    // The pointer is copied because store may add an element and move the one that from refers to.
    // Both clips then share one entry, including its resamplers.
    const auto shared = *from;
    store(target, shared);
    length = shared->length;
  }
  // The announcement takes the project lock, which is never taken while the
  // cache's lock is held.
  if (length > 0) announceClipChanged(target);
  return length;
}

void AudioClipCacheManager::announceClipChanged(const juce::ValueTree& clip) {
  if (clipChangedAnnouncer) clipChangedAnnouncer(clip);
}

std::shared_ptr<ClipAudioBuffer> AudioClipCacheManager::getFullAudio(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  if (slot == nullptr) return nullptr;
  const CacheEntry& entry = **slot;
  const auto& source = entry.source;
  if (source == nullptr || source->sampleRate <= 0.0) return nullptr;
  // Whole-clip audio exists only once every sample is written.
  const int size = source->samples.getNumSamples();
  if (source->validStart != 0 || source->validEnd != size) return nullptr;
  if (entry.atProjectRate != nullptr) return entry.atProjectRate;
  const int channels = source->samples.getNumChannels();
  // Rounded up so that the request covers the last input sample: 1000 samples at 44100 Hz with a
  // project rate of 48000 Hz ask for 1089, and convert then cuts the end to 1088.
  const int outputSize = static_cast<int>(std::ceil(static_cast<double>(size) * projectRate / source->sampleRate));
  // Separate resamplers leave the entry's own stream undisturbed. The result is not stored, so
  // each call that gets here converts anew.
  ClipResamplers resamplers(channels, source->sampleRate, projectRate);
  auto converted = resamplers.convert(*source, 0, outputSize);
  if (!converted) return nullptr;
  auto full = std::make_shared<ClipAudioBuffer>();
  full->samples = std::move(converted->first);
  full->sampleRate = projectRate;
  full->validStart = 0;
  full->validEnd = full->samples.getNumSamples();
  return full;
}

std::optional<AudioClipCacheManager::EntryInfo> AudioClipCacheManager::getEntryInfo(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  if (slot == nullptr) return std::nullopt;
  const CacheEntry& entry = **slot;
  // The last value is false only when there is audio that has to be converted for playback.
  return EntryInfo{entry.path, entry.length, entry.source == nullptr || entry.atPlaybackRate != nullptr};
}

std::optional<int64_t> AudioClipCacheManager::getSourceLength(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  if (slot == nullptr || (*slot)->source == nullptr) return std::nullopt;
  const auto& source = *(*slot)->source;
  return lengthInTicks(source.samples.getNumSamples(), source.sampleRate);
}

void AudioClipCacheManager::removeEntryAndSharers(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  auto* slot = find(clip);
  if (slot == nullptr) return;
  // This copy keeps the entry alive and comparable while erase_if removes or moves the element
  // that slot points to.
  const std::shared_ptr<CacheEntry> shared = *slot;
  std::erase_if(entries, [&shared](const auto& pair) { return pair.second == shared; });
}

bool AudioClipCacheManager::hasEntry(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  return find(clip) != nullptr;
}

void AudioClipCacheManager::removeEntry(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == clip) {
      entries.erase(it);
      return;
    }
  }
}

// Keeps the source and drops what was derived from it for the old rate, so the next request
// converts from the source again, or copies it when the rates match. A shared entry is visited
// once per clip, which has no further effect.
void AudioClipCacheManager::changeRate(double& stored, double rate, const RateFields& fields) {
  const juce::ScopedLock held(lock);
  if (rate == stored) return;
  stored = rate;
  for (auto& [tree, entry] : entries) {
    (*entry.*fields.resamplers).reset();
    if (entry->source != nullptr && entry->source->sampleRate == rate) {
      (*entry).*fields.audio = entry->source;
      (*entry).*fields.endCount = entry->source->samples.getNumSamples();
    } else {
      (*entry).*fields.audio = nullptr;
      (*entry).*fields.endCount = -1;
    }
  }
}

void AudioClipCacheManager::setPlaybackSampleRate(double rate) {
  changeRate(playbackRate, rate,
             {&CacheEntry::atPlaybackRate, &CacheEntry::playbackResamplers, &CacheEntry::playbackEnd});
}

void AudioClipCacheManager::setProjectSampleRate(double rate) {
  changeRate(projectRate, rate, {&CacheEntry::atProjectRate, &CacheEntry::projectResamplers, &CacheEntry::projectEnd});
}

}  // namespace loquen::LoquenProcessorImpl
