// The synthesized results of every sentence: one result cache per
// sentence, filled lazily from the calling thread's engine holder and
// dropped or emptied by the tree routing when an edit makes it stale.

#include <algorithm>
#include <cmath>

#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

// The lock keeps an edit on another thread from changing the tree during the read. An empty data
// text counts as not analysed.
bool hasAnalysedData(LoquenProcessor& processor, const juce::ValueTree& utterance) {
  const juce::ScopedLock held(processor.getProjectLock());
  return utterance.getChildWithName(ids::SynthesisData)[ids::data].toString().isNotEmpty();
}

class ScopedMessageThreadWaitCursor {
 public:
  ScopedMessageThreadWaitCursor() : shown(juce::MessageManager::existsAndIsCurrentThread()) {
    if (shown) juce::MouseCursor::showWaitCursor();
  }
  ~ScopedMessageThreadWaitCursor() {
    if (shown) juce::MouseCursor::hideWaitCursor();
  }

 private:
  bool shown;
};

}  // namespace

// Search and insertion share one hold of the lock, so two threads asking at once cannot make two
// caches for a sentence. The shared pointer keeps a cache alive for its caller even if
// invalidateUtteranceCache drops it meanwhile.
std::shared_ptr<UtteranceCache> LoquenProcessor::getUtteranceCache(const juce::ValueTree& utterance, bool create) {
  const juce::SpinLock::ScopedLockType held(utteranceCachesLock);
  for (const auto& [tree, cache] : utteranceCaches)
    if (tree == utterance) return cache;
  if (!create) return nullptr;
  auto cache = std::make_shared<UtteranceCache>();
  utteranceCaches.emplace_back(utterance, cache);
  return cache;
}

// Removes the whole result cache, so the next reader starts with a new one. A caller that still
// holds the old pointer keeps writing to a cache no longer in the list.
void LoquenProcessor::invalidateUtteranceCache(const juce::ValueTree& utterance) {
  bool hadCache = false;
  {
    const juce::SpinLock::ScopedLockType held(utteranceCachesLock);
    const auto before = utteranceCaches.size();
    utteranceCaches.erase(std::remove_if(utteranceCaches.begin(), utteranceCaches.end(),
                                         [&](const auto& pair) { return pair.first == utterance; }),
                          utteranceCaches.end());
    hadCache = utteranceCaches.size() != before;
  }
  // The listeners are called after the lock is released: a spin lock is not re-entrant, and a
  // listener that asked for a cache would wait forever.
  if (hadCache) {
    const Clip clip = Clip::fromUtteranceTree(this, utterance, &getProjectLock());
    if (clip.isValid()) getClipCacheBroadcaster().call(&ClipCacheListener::clipCacheInvalidated, clip);
  }
  // The audio goes also when the sentence has no result cache: a sentence
  // pasted from another shares that one's audio and must not keep it.
  forgetSentenceFailure(utterance);
  removeClipAudio(utterance);
}

// Keeps the cache object, unlike invalidateUtteranceCache, but empties its timing. With the audio
// gone, findNextUtteranceToSynthesize picks the sentence again.
void LoquenProcessor::resetUtteranceResults(const juce::ValueTree& utterance) {
  if (const auto cache = getUtteranceCache(utterance, false)) cache->setTiming({});
  forgetSentenceFailure(utterance);
  removeClipAudio(utterance);
}

// Fills the timing from the holder, converted from seconds to ticks.
void LoquenProcessor::updateSynthesizedTiming(const juce::ValueTree& utterance) {
  const SynthesizerResult result = getSynthesizer(utterance, false, nullptr);
  if (result.holder == nullptr) return;
  const auto cache = getUtteranceCache(utterance, true);
  // getSynthesizer may have stored the timing already: when it prepares a sentence without one, it
  // calls this method itself, and the outer call then has nothing left to do.
  if (cache->hasTiming()) return;
  std::vector<int64_t> ticks;
  // A value that is not finite becomes kUnsetTicks rather than being skipped, so the later entries
  // keep their index.
  for (double seconds : result.holder->getCurrentValues(CurveKind::kTiming))
    ticks.push_back(std::isfinite(seconds) ? secondsToTicks(seconds) : kUnsetTicks);
  cache->setTiming(std::move(ticks));
}

// The curve is read from the holder after getSynthesizer has had the chance to prepare this
// sentence, as the holder may last have served another one. Without a holder the cache stays as it
// was.
void LoquenProcessor::updateGeneratedCurve(const juce::ValueTree& utterance, CurveKind kind) {
  if (!isDrawnCurve(kind)) return;
  const auto cache = getUtteranceCache(utterance, true);
  const SynthesizerResult result = getSynthesizer(utterance, false, nullptr);
  if (result.holder != nullptr) cache->setGeneratedCurve(kind, result.holder->getGeneratedCurve(kind));
}

void LoquenProcessor::updateCurrentCurve(const juce::ValueTree& utterance, CurveKind kind) {
  if (!isFrameCurve(kind)) return;
  const auto cache = getUtteranceCache(utterance, true);
  const SynthesizerResult result = getSynthesizer(utterance, false, nullptr);
  if (result.holder != nullptr) cache->setCurrentCurve(kind, result.holder->getCurrentValues(kind));
}

// Returns the cached curve if there is one and computes it otherwise. An empty curve looks the
// same as one never computed, so it is tried again on each call.
std::vector<double> LoquenProcessor::getSynthesisValues(const juce::ValueTree& utterance, CurveKind kind) {
  if (!hasAnalysedData(*this, utterance)) return {};
  const auto cache = getUtteranceCache(utterance, true);
  if (auto values = cache->getGeneratedCurve(kind); !values.empty()) return values;
  // Placed after the cache lookup, so the cursor changes only when something has to be computed.
  const ScopedMessageThreadWaitCursor cursor;
  if (!cache->hasTiming()) updateSynthesizedTiming(utterance);
  updateGeneratedCurve(utterance, kind);
  return cache->getGeneratedCurve(kind);
}

std::vector<int64_t> LoquenProcessor::getSynthesisTiming(const juce::ValueTree& utterance, CurveKind kind) {
  if (kind != CurveKind::kTiming || !hasAnalysedData(*this, utterance)) return {};
  const auto cache = getUtteranceCache(utterance, true);
  if (auto timing = cache->getTiming(kind); !timing.empty()) return timing;
  const ScopedMessageThreadWaitCursor cursor;
  updateSynthesizedTiming(utterance);
  return cache->getTiming(kind);
}

// The timing kind needs no curve update: filling the timing is the only step before the cache is
// read again.
std::vector<double> LoquenProcessor::getSynthesisTimingSeconds(const juce::ValueTree& utterance, CurveKind kind) {
  if (!hasAnalysedData(*this, utterance)) return {};
  const auto cache = getUtteranceCache(utterance, true);
  if (auto values = cache->getCurrentCurve(kind); !values.empty()) return values;
  const ScopedMessageThreadWaitCursor cursor;
  if (!cache->hasTiming()) updateSynthesizedTiming(utterance);
  if (kind != CurveKind::kTiming) updateCurrentCurve(utterance, kind);
  return cache->getCurrentCurve(kind);
}

// Returns the phoneme count that getSynthesizer left in the cache, or 0 without a cache; asking
// does not create one.
int LoquenProcessor::getUtteranceFrameCount(const juce::ValueTree& utterance) {
  const auto cache = getUtteranceCache(utterance, false);
  return cache != nullptr ? cache->getPhonemeCount() : 0;
}

}  // namespace loquen
