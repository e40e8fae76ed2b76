/*
 * Stores the results of one sentence and hands them out as copies, so a reader's copy stays usable
 * while another thread replaces the stored one. Curves are reached through two functions that turn
 * a kind into a pointer to the member vector; the public methods take the lock before they call
 * them. Because a changed timing empties the curves, a writer has to store the timing first and
 * the curves that belong to it afterwards.
 */
#include "processor/utterance_cache.h"

namespace loquen {

// Takes no lock, so the caller must hold it for as long as the returned pointer is used. Style
// weights give null here, as they have only a current slot.
std::vector<double>* UtteranceCache::generatedSlot(CurveKind kind) {
  switch (kind) {
    case CurveKind::kAlpha: return &generatedAlpha;
    case CurveKind::kVolume: return &generatedC0;
    case CurveKind::kPitch: return &generatedLogF0;
    case CurveKind::kHuskiness: return &generatedHusky;
    default: return nullptr;
  }
}

std::vector<double>* UtteranceCache::currentSlot(CurveKind kind) {
  switch (kind) {
    case CurveKind::kAlpha: return &currentAlpha;
    case CurveKind::kVolume: return &currentC0;
    case CurveKind::kPitch: return &currentLogF0;
    case CurveKind::kHuskiness: return &currentHusky;
    case CurveKind::kStyleWeightsPerFrame: return &currentStyle;
    default: return nullptr;
  }
}

void UtteranceCache::setGeneratedCurve(CurveKind kind, std::vector<double> values) {
  const juce::SpinLock::ScopedLockType held(lock);
  if (auto* slot = generatedSlot(kind)) *slot = std::move(values);
}

std::vector<double> UtteranceCache::getGeneratedCurve(CurveKind kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  // The lookup is non-const because the setters write through its result; here the vector is only
  // copied, and the copy is finished before the lock is released.
  auto* slot = const_cast<UtteranceCache*>(this)->generatedSlot(kind);
  return slot != nullptr ? *slot : std::vector<double>();
}

void UtteranceCache::setCurrentCurve(CurveKind kind, std::vector<double> values) {
  const juce::SpinLock::ScopedLockType held(lock);
  if (auto* slot = currentSlot(kind)) *slot = std::move(values);
}

std::vector<double> UtteranceCache::getCurrentCurve(CurveKind kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  auto* slot = const_cast<UtteranceCache*>(this)->currentSlot(kind);
  return slot != nullptr ? *slot : std::vector<double>();
}

void UtteranceCache::setTiming(std::vector<int64_t> ticks) {
  const juce::SpinLock::ScopedLockType held(lock);
  // Equal ticks return before anything is touched, so storing the same timing twice keeps the
  // curves.
  if (ticks == timing) return;
  if (ticks.empty()) version = -1;
  timing = std::move(ticks);
  // The phoneme list is not part of this reset and stays until setPhonemes replaces it.
  for (auto* curve : {&currentStyle, &currentC0, &currentLogF0, &currentAlpha, &currentHusky, &generatedC0,
                      &generatedLogF0, &generatedAlpha, &generatedHusky})
    curve->clear();
}

std::vector<int64_t> UtteranceCache::getTiming(CurveKind kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  return kind == CurveKind::kTiming ? timing : std::vector<int64_t>();
}

bool UtteranceCache::hasTiming() const {
  const juce::SpinLock::ScopedLockType held(lock);
  return !timing.empty();
}

void UtteranceCache::setPhonemes(std::vector<std::string> list) {
  const juce::SpinLock::ScopedLockType held(lock);
  phonemes = std::move(list);
}

int UtteranceCache::getPhonemeCount() const {
  const juce::SpinLock::ScopedLockType held(lock);
  return static_cast<int>(phonemes.size());
}

void UtteranceCache::setVersion(int value) {
  const juce::SpinLock::ScopedLockType held(lock);
  version = value;
}

int UtteranceCache::getVersion() const {
  const juce::SpinLock::ScopedLockType held(lock);
  return version;
}

}  // namespace loquen
