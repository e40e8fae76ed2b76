#pragma once

// Replaces character ranges of a markup tree's text by prepared elements:
// the walk goes through the text elements in document order and puts a copy
// of each range's element in place of the characters it covers. At the top
// level a run of contiguous ranges of one enclosing element is replaced by
// one copy of that enclosing element.

#include <juce_core/juce_core.h>

#include <vector>

namespace loquen {

struct MarkupRange {
  const juce::XmlElement* element = nullptr;  // replaces the characters; holds its own text
  const juce::XmlElement* group = nullptr;    // the element that enclosed `element`
  int length = 0;
  int start = -1;  // first covered character in document order; -1: not placed
};

class MarkupRangeReplacer {
 public:
  // `ranges` sorted by start; the elements stay the caller's.
  MarkupRangeReplacer(juce::XmlElement& root, std::vector<MarkupRange> ranges);
  // Processes the children of `parent` (the caller passes the root).
  void apply(juce::XmlElement& parent);

 private:
  juce::XmlElement& root;
  std::vector<MarkupRange> ranges;
  size_t current = 0;
  int position = 0;
};

}  // namespace loquen
