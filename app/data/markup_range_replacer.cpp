#include "data/markup_range_replacer.h"

namespace loquen {

MarkupRangeReplacer::MarkupRangeReplacer(juce::XmlElement& rootElement, std::vector<MarkupRange> prepared)
    : root(rootElement), ranges(std::move(prepared)) {}

void MarkupRangeReplacer::apply(juce::XmlElement& parent) {
  for (int i = 0; i < parent.getNumChildElements(); ++i) {
    juce::XmlElement* child = parent.getChildElement(i);
    if (!child->isTextElement()) {
      apply(*child);
      continue;
    }
    const int end = position + child->getText().length();
    // Cuts the first `count` characters off the text element; removes it
    // when nothing is left (false), else leaves `i` on it (true).
    auto consume = [&](int count) {
      const juce::String text = child->getText();
      if (count < text.length()) {
        child->setText(text.substring(count));
        ++i;
        return true;
      }
      parent.removeChildElement(child, true);
      return false;
    };
    bool alive = true;
    while (alive && current < ranges.size()) {
      const MarkupRange& r = ranges[current];
      if (r.start == -1) {
        ++current;
        continue;
      }
      if (r.start + r.length > end) break;
      if (r.start < position) {
        ++current;
        continue;
      }
      if (r.start > position) {
        const juce::String text = child->getText();
        const int cut = r.start - position;
        parent.insertChildElement(juce::XmlElement::createTextElement(text.substring(0, cut)), i);
        ++i;
        child->setText(text.substring(cut));
        position = r.start;
      }
      const bool runStarts = &parent == &root && (current == 0 || ranges[current - 1].group != r.group);
      size_t last = current;
      bool contiguous = true;
      if (runStarts) {
        while (last + 1 < ranges.size() && ranges[last + 1].group == r.group) {
          if (ranges[last + 1].start != ranges[last].start + ranges[last].length) contiguous = false;
          ++last;
        }
      }
      if (runStarts && contiguous && r.group != nullptr) {
        const int runEnd = ranges[last].start + ranges[last].length;
        parent.insertChildElement(new juce::XmlElement(*r.group), i);
        // The run removes no characters of later text elements.
        alive = consume(std::min(runEnd, end) - position);
        position = runEnd;
        current = last + 1;
      } else {
        if (r.element != nullptr) parent.insertChildElement(new juce::XmlElement(*r.element), i);
        alive = consume(r.length);
        position += r.length;
        ++current;
      }
      if (!alive) {
        // A zero-length range at the end of a used-up text element is dropped.
        while (current < ranges.size() && ranges[current].length == 0 && ranges[current].start == end) ++current;
      }
    }
    position = end;
  }
}

}  // namespace loquen
