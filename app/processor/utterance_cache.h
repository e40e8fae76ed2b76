#pragma once

// The synthesized results of one sentence as last read from the engine:
// the phoneme list, the state timing in ticks and the curves, generated and
// current, tagged with the holder version they belong to. Every operation
// takes the cache's own spin lock.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/curve_kind.h"

namespace loquen {

class UtteranceCache {
 public:
  UtteranceCache() = default;

  // The drawn curves (generated and current) and the style weights per
  // frame (current only); other kinds are neither kept nor given.
  void setGeneratedCurve(CurveKind kind, std::vector<double> values);
  std::vector<double> getGeneratedCurve(CurveKind kind) const;
  void setCurrentCurve(CurveKind kind, std::vector<double> values);
  std::vector<double> getCurrentCurve(CurveKind kind) const;

  // A different timing empties every curve; an empty one also resets the
  // version to -1.
  void setTiming(std::vector<int64_t> ticks);
  // The timing (the state ends); empty for any other kind.
  std::vector<int64_t> getTiming(CurveKind kind) const;
  bool hasTiming() const;

  void setPhonemes(std::vector<std::string> list);
  int getPhonemeCount() const;

  void setVersion(int value);
  int getVersion() const;

 private:
  std::vector<double>* generatedSlot(CurveKind kind);
  std::vector<double>* currentSlot(CurveKind kind);

  mutable juce::SpinLock lock;
  int version = -1;
  std::vector<std::string> phonemes;
  std::vector<double> currentStyle;
  std::vector<int64_t> timing;
  std::vector<double> currentC0, currentLogF0, currentAlpha, currentHusky;
  std::vector<double> generatedC0, generatedLogF0, generatedAlpha, generatedHusky;
};

}  // namespace loquen
