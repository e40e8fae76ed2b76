#pragma once

// The sentence editor's play cursor: a white line at the sentence player's
// position. While the player plays, the cursor keeps the position in view:
// the view starts at the position when it lies left of the view, and jumps
// so that the position stands at 7/8 of the width when it passes there.

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

#include "panels/common/loquen_component_common_impl.h"
#include "panels/timeline/timeline_component.h"

namespace loquen::UtteranceEditorImpl {

class TimelineCursorBase : public TimelineComponent, public juce::Timer {
 public:
  static constexpr int timerIntervalMs = 20;

  explicit TimelineCursorBase(TimelineScaleSliderAndScrollBar* timeOwner);
  ~TimelineCursorBase() override;

  virtual std::optional<juce::AudioPlayHead::PositionInfo> getPlayPosition() = 0;

  void paint(juce::Graphics& g) override;
  // Follows a playing position and repaints.
  void timerCallback() override;

 private:
  // The width the 7/8 rule refers to: the enclosing viewport's, else the
  // cursor's own.
  int getFollowWidth() const;
};

class UtteranceTimelineCursor : public TimelineCursorBase,
                                public LoquenComponentCommonImpl<UtteranceTimelineCursor> {
 public:
  UtteranceTimelineCursor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);

  // The sentence player's play head; none without a main editor.
  std::optional<juce::AudioPlayHead::PositionInfo> getPlayPosition() override;
};

}  // namespace loquen::UtteranceEditorImpl
