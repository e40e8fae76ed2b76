#pragma once

// What a panel offers the time-selection templates (TimeSelectionRuler<Panel>,
// TimeSelectionLayer<Panel>) that find it among their ancestors: the
// selection in ticks (none, or a range), the end time that selections stop
// at, the play position, and the time-selection tool and band colour of the
// panel.

#include "panels/timeline/timeline_scale_slider.h"

#include <concepts>
#include <optional>

namespace loquen {

template <typename Panel>
concept TimeSelectionOwner = std::derived_from<Panel, juce::Component> &&
    requires(Panel& panel, const Panel& constPanel, TickRange range, bool keepPlayPosition, double seconds) {
  { constPanel.getTimeSelection() } -> std::convertible_to<std::optional<TickRange>>;
  // An empty range drops the selection; keepPlayPosition false lets the
  // panel move playback to the start of the new selection.
  panel.setTimeSelection(range, keepPlayPosition);
  panel.clearTimeSelection();
  { constPanel.getTimeSelectionEndTime() } -> std::convertible_to<juce::int64>;
  { constPanel.getPlayPositionTicks() } -> std::convertible_to<juce::int64>;
  panel.setPlayPositionInSeconds(seconds);
  { constPanel.isTimeSelectionToolActive() } -> std::convertible_to<bool>;
  // The colour id of the layer's band; none draws no band.
  { constPanel.getTimeSelectionColourId() } -> std::convertible_to<std::optional<int>>;
};

}  // namespace loquen
