/*
 * Drives the tooltip's show and hide decisions with made-up pointer positions and millisecond
 * counts, so no real timer or mouse takes part.
 */
#include <gtest/gtest.h>

#include "panels/utterance_editor/curves/selection_tooltip_clock.h"

namespace loquen::UtteranceEditorImpl {
namespace {

using Action = SelectionTooltipClock::Action;

TEST(SelectionTooltipClock, ShowsAfterStillnessAndHidesOnTheNextBigMove) {
  SelectionTooltipClock clock;
  // Ticks come 123 ms apart: five make 615 ms, too short for the 700 ms wait, and six make 738 ms.
  uint32_t now = 1'000'000;
  juce::Point<int> pointer(500, 500);
  // A big move at the first tick starts the wait.
  EXPECT_EQ(clock.tick(true, pointer, now), Action::none);
  // Slow movement (12 pixels a tick) neither hides nor delays it.
  int shownAt = -1;
  // Movement counts from one tick to the next: the pointer travels 96 pixels in all, yet no single
  // step exceeds 12.
  for (int tick = 1; tick <= 8; ++tick) {
    pointer += {12, 0};
    const Action a = clock.tick(true, pointer, now + 123u * static_cast<uint32_t>(tick));
    if (a == Action::show) shownAt = tick;
    EXPECT_NE(a, Action::hide);
  }
  EXPECT_EQ(shownAt, 6) << "the first tick more than 700 ms after the move (738 ms)";
  EXPECT_TRUE(clock.isShown());
  // 9 and 9 pixels: 12.7, truncated 12, is not more than 12.
  pointer += {9, 9};
  EXPECT_EQ(clock.tick(true, pointer, now + 123u * 9), Action::none);
  // 10 and 9 pixels make 13.45, truncated 13, which is over the limit and restarts the wait.
  pointer += {10, 9};
  EXPECT_EQ(clock.tick(true, pointer, now + 123u * 10), Action::hide);
  EXPECT_FALSE(clock.isShown());
  EXPECT_EQ(clock.tick(true, pointer, now + 123u * 15), Action::none) << "615 ms";
  EXPECT_EQ(clock.tick(true, pointer, now + 123u * 16), Action::show);
  EXPECT_EQ(clock.tick(false, pointer, now + 123u * 17), Action::hide) << "no text";
  EXPECT_EQ(clock.tick(false, pointer, now + 123u * 18), Action::none);
}

TEST(SelectionTooltipClock, CounterWrapsAround) {
  SelectionTooltipClock clock;
  EXPECT_EQ(clock.tick(true, {100, 100}, 0xffffff00u), Action::none);
  // The counter wraps after 256 ms and reads 445 here; unsigned subtraction still gives 701 ms.
  EXPECT_EQ(clock.tick(true, {100, 100}, 0xffffff00u + 701u), Action::show);
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
