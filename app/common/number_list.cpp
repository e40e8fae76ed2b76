#include "common/number_list.h"

#include <limits>

namespace loquen {

juce::Array<double> parseNumberList(const juce::String& text) {
  juce::Array<double> numbers;
  const auto item = [&numbers](const juce::String& part) {
    numbers.add(part.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : part.getDoubleValue());
  };
  int start = 0;
  for (;;) {
    const int comma = text.indexOfChar(start, ',');
    if (comma < 0) break;
    item(text.substring(start, comma));
    start = comma + 1;
  }
  if (start < text.length()) item(text.substring(start));
  return numbers;
}

}  // namespace loquen
