#pragma once

// The time-selection layer over the sentence editor's main area: the
// panel's play range between two edge bars (no band fill), drawn and
// changed with the time-selection tool.

#include "panels/timeline/time_selection_layer.h"

namespace loquen::UtteranceEditorImpl {

class UtteranceTimeSelectionLayer : public TimeSelectionLayerBase {
 public:
  static constexpr int edgeBarColourId = 1097;

  explicit UtteranceTimeSelectionLayer(TimelineScaleSliderAndScrollBar* timeOwner);

  std::optional<TickRange> getTimeSelection() const override;
  void setTimeSelection(TickRange range, bool keepPlayPosition) override;
  void clearTimeSelection() override;
  juce::int64 getEndTime() const override;
  void setPlayPosition(double seconds) override;
  bool isTimeSelectionToolActive() const override;
  juce::int64 getPlayPosition() const override;
  std::optional<int> getSelectionColourId() const override { return std::nullopt; }
};

}  // namespace loquen::UtteranceEditorImpl
