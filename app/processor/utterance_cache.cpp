#include "processor/utterance_cache.h"

namespace loquen {

std::vector<double>* UtteranceCache::generatedSlot(int kind) {
  switch (kind) {
    case 5: return &generatedAlpha;
    case 6: return &generatedC0;
    case 7: return &generatedLogF0;
    case 8: return &generatedHusky;
    default: return nullptr;
  }
}

std::vector<double>* UtteranceCache::currentSlot(int kind) {
  switch (kind) {
    case 5: return &currentAlpha;
    case 6: return &currentC0;
    case 7: return &currentLogF0;
    case 8: return &currentHusky;
    case 9: return &currentStyle;
    default: return nullptr;
  }
}

void UtteranceCache::setGeneratedCurve(int kind, std::vector<double> values) {
  const juce::SpinLock::ScopedLockType held(lock);
  if (auto* slot = generatedSlot(kind)) *slot = std::move(values);
}

std::vector<double> UtteranceCache::getGeneratedCurve(int kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  auto* slot = const_cast<UtteranceCache*>(this)->generatedSlot(kind);
  return slot != nullptr ? *slot : std::vector<double>();
}

void UtteranceCache::setCurrentCurve(int kind, std::vector<double> values) {
  const juce::SpinLock::ScopedLockType held(lock);
  if (auto* slot = currentSlot(kind)) *slot = std::move(values);
}

std::vector<double> UtteranceCache::getCurrentCurve(int kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  auto* slot = const_cast<UtteranceCache*>(this)->currentSlot(kind);
  return slot != nullptr ? *slot : std::vector<double>();
}

void UtteranceCache::setTiming(std::vector<int64_t> ticks) {
  const juce::SpinLock::ScopedLockType held(lock);
  if (ticks == timing) return;
  if (ticks.empty()) version = -1;
  timing = std::move(ticks);
  for (auto* curve : {&currentStyle, &currentC0, &currentLogF0, &currentAlpha, &currentHusky, &generatedC0,
                      &generatedLogF0, &generatedAlpha, &generatedHusky})
    curve->clear();
}

std::vector<int64_t> UtteranceCache::getTiming(int kind) const {
  const juce::SpinLock::ScopedLockType held(lock);
  return kind == 2 ? timing : std::vector<int64_t>();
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
