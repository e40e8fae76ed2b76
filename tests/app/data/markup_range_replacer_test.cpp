// Markup range replacement: the table of placements, runs and skipped ranges.

#include <gtest/gtest.h>

#include "data/markup_range_replacer.h"

namespace loquen::test {
namespace {

// Decodes as UTF-8 because one row holds multi-byte characters. Malformed markup gives a null
// pointer, which the loop asserts against.
std::unique_ptr<juce::XmlElement> parse(const char* xml) { return juce::parseXML(juce::String::fromUTF8(xml)); }

// Tags and text on one line (attributes play no part here).
juce::String flat(const juce::XmlElement& element) {
  // Ends the recursion: a text element has no tag to print, only its text.
  if (element.isTextElement()) return element.getText();
  juce::String children;
  for (const juce::XmlElement* child : element.getChildIterator()) children << flat(*child);
  const juce::String tag = element.getTagName();
  return children.isEmpty() ? "<" + tag + "/>" : "<" + tag + ">" + children + "</" + tag + ">";
}

TEST(MarkupRangeReplacerTest, Table) {
  // The ranges hold raw pointers to these elements, so the owners must outlive every row.
  const auto x = parse("<x>X</x>");
  const auto y = parse("<y>Y</y>");
  const auto g = parse("<g><x>X</x></g>");
  const auto h = parse("<h/>");
  struct Case {
    const char* name;
    const char* markup;
    // Each range gives element, group, length and start, counted in characters over the running
    // text. {x, g, 2, 2} on "abcdef" keeps "ab", replaces "cd" and goes on at "ef". A range 2 long
    // from 1 in "ab" would end at 3, past its text element, and is skipped.
    std::vector<MarkupRange> ranges;
    const char* expected;
  };
  // At the top level, touching ranges 1, 2 and 3 become one group, the first range's; with "c"
  // left between two ranges, each places its own element.
  const std::vector<Case> cases = {
      {"nested: the element", "<r><w>abcdef</w></r>", {{x.get(), g.get(), 2, 2}}, "<r><w>ab<x>X</x>ef</w></r>"},
      {"top level: the group", "<r>abcdef</r>", {{x.get(), g.get(), 2, 2}}, "<r>ab<g><x>X</x></g>ef</r>"},
      {"whole text element", "<r><w>ab</w></r>", {{x.get(), g.get(), 2, 0}}, "<r><w><x>X</x></w></r>"},
      {"across an element boundary", "<r>ab<w>cd</w></r>", {{x.get(), g.get(), 2, 1}}, "<r>ab<w>cd</w></r>"},
      {"three contiguous at the top", "<r>abcdef</r>",
       {{x.get(), g.get(), 1, 1}, {y.get(), g.get(), 1, 2}, {x.get(), g.get(), 1, 3}}, "<r>a<g><x>X</x></g>ef</r>"},
      {"three contiguous nested", "<r><w>abcdef</w></r>",
       {{x.get(), g.get(), 1, 1}, {y.get(), g.get(), 1, 2}, {x.get(), g.get(), 1, 3}},
       "<r><w>a<x>X</x><y>Y</y><x>X</x>ef</w></r>"},
      {"a run with a gap goes range by range", "<r>abcdef</r>",
       {{x.get(), g.get(), 1, 1}, {y.get(), g.get(), 1, 3}}, "<r>a<x>X</x>c<y>Y</y>ef</r>"},
      {"start -1", "<r>abc</r>", {{x.get(), g.get(), 1, -1}}, "<r>abc</r>"},
      {"start behind the position", "<r><w>ab</w>cd</r>", {{x.get(), g.get(), 2, 0}, {y.get(), h.get(), 1, 1}},
       "<r><w><x>X</x></w>cd</r>"},
      {"zero length at a used-up text element is dropped", "<r><w>ab</w><v>cd</v></r>",
       {{x.get(), g.get(), 2, 0}, {y.get(), h.get(), 0, 2}}, "<r><w><x>X</x></w><v>cd</v></r>"},
      {"multi-byte characters count once", "<r><w>\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86</w></r>",
       {{x.get(), g.get(), 1, 1}}, "<r><w>\xe3\x81\x82<x>X</x>\xe3\x81\x86</w></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for each row, since apply() edits the tree in place.
    auto tree = parse(c.markup);
    ASSERT_NE(tree, nullptr);
    MarkupRangeReplacer replacer(*tree, c.ranges);
    replacer.apply(*tree);
    EXPECT_EQ(flat(*tree), juce::String::fromUTF8(c.expected));
  }
  // x was placed in many rows, twice in one of them, so the replacer must insert copies and leave
  // the prepared element whole.
  EXPECT_EQ(flat(*x), "<x>X</x>") << "the prepared elements stay as they were";
}

}  // namespace
}  // namespace loquen::test
