#pragma once

// Locale-free fixed-notation number text ("%.Nf" in the C locale).

#include <juce_core/juce_core.h>

#include <charconv>

namespace loquen {

inline juce::String formatFixed(double value, int decimals) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) return juce::String(value, decimals);
  return juce::String(buffer, static_cast<size_t>(written.ptr - buffer));
}

}  // namespace loquen
