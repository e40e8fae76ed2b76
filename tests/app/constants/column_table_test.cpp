// The sentence list's column flags are the JUCE header flags they stand for.

#include "constants/column_table.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

using Header = juce::TableHeaderComponent;

TEST(ColumnTable, FlagsAreJuceHeaderFlags) {
  EXPECT_EQ(loquen::columnFixed, Header::visible | Header::appearsOnColumnMenu | Header::draggable);
  EXPECT_EQ(loquen::columnResizable, loquen::columnFixed | Header::resizable);
  EXPECT_EQ(loquen::columnSortable, loquen::columnResizable | Header::sortable);
  for (std::size_t i = 0; i < loquen::sentenceListColumns.size(); ++i)
    EXPECT_EQ(loquen::sentenceListColumns[i].id, static_cast<int>(i) + 1);
}

}  // namespace
