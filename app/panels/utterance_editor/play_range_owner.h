#pragma once

// What the sentence editor's ruler, time-selection layer, waveform and rows
// ask of the panel that holds them (found as the nearest ancestor of this
// type): the sentence's play range (the time selection of the sentence
// editor, also the sentence player's loop range), the sentence's length,
// the sentence player's position and the time-selection tool.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace loquen::UtteranceEditorImpl {

struct PlayRange {
  int64_t start = 0;
  int64_t end = 0;
  bool active = false;
};

class PlayRangeOwner {
 public:
  virtual PlayRange getPlayRange() const = 0;
  // Clamps the range to the sentence and writes the clamped range back; an
  // empty result clears the play range.
  virtual void setPlayRange(juce::Range<int64_t>& range, bool keepPosition) = 0;
  virtual void clearPlayRange() = 0;
  // The first selected sentence's length in ticks (0 without one).
  virtual int64_t getSentenceDuration() const = 0;
  // The sentence player's position in ticks (0 when unknown).
  virtual int64_t getPlayPosition() const = 0;
  virtual void setPlayPositionInSeconds(double seconds) = 0;
  virtual bool isTimeSelectionToolActive() const = 0;

 protected:
  ~PlayRangeOwner() = default;
};

// The nearest owner above `component`; null without one.
inline PlayRangeOwner* findPlayRangeOwner(const juce::Component* component) {
  for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr;
       c = c->getParentComponent())
    if (auto* owner = dynamic_cast<PlayRangeOwner*>(c)) return owner;
  return nullptr;
}

}  // namespace loquen::UtteranceEditorImpl
