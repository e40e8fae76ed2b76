/*
 * Reads cell text by scanning it character by character and refuses whatever falls outside the
 * accepted form, so the number conversion runs only on text already checked.
 */
#include "panels/sentence_list/cell_text_rules.h"

#include <cmath>
#include <cwctype>

namespace loquen::UtteranceListPanelImpl {
namespace {

constexpr double ticksPerSecond = 27000000.0;
constexpr juce::juce_wchar ideographicSpace = 0x3000;

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isBlankCharacter(juce::juce_wchar character) {
  return character == ideographicSpace || std::iswspace(static_cast<wint_t>(character)) != 0;
}

std::optional<double> parseSeconds(const juce::String& text) {
  auto p = text.getCharPointer();
  while (!p.isEmpty() && isBlankCharacter(*p)) ++p;
  const auto numberStart = p;
  if (*p == '+' || *p == '-') ++p;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  int digits = 0;
  while (isDigit(*p)) {
    ++p;
    ++digits;
  }
  if (*p == '.') {
    ++p;
    while (isDigit(*p)) {
      ++p;
      ++digits;
    }
  }
  while (!p.isEmpty() && isBlankCharacter(*p)) ++p;
  if (digits == 0 || !p.isEmpty()) return std::nullopt;

  const double value = juce::String(numberStart).getDoubleValue();
  const double ticks = value * ticksPerSecond;
  // The limit is 2 to the power 63 ticks, about 3.4e11 seconds either way; a number that overflows
  // to infinity is refused as well.
  if (!std::isfinite(ticks) || std::abs(ticks) >= 9223372036854775808.0) return std::nullopt;
  return value;
}

bool isBlank(const juce::String& text) {
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    if (!isBlankCharacter(*p)) return false;
  return true;
}

}  // namespace loquen::UtteranceListPanelImpl
