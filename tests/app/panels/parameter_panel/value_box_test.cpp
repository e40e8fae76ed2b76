// The value box: typed entries clamped and shown with two decimals, the
// arrows at the limits, setValue telling nobody, and both layouts.

#include <gtest/gtest.h>

#include <cmath>

#include "app/support/app_test_support.h"
#include "panels/parameter_panel/value_box.h"

namespace loquen::test {
namespace {

// Each test works a ValueBox through its label and arrow buttons, without a window, while a
// Recorder collects what the listener callback hears. Typing and arrows notify only when the
// stored value really changes, whereas setValue stores and shows silently. Both ways keep the
// value within 0 to 1.
struct Recorder : ValueBox::Listener {
  std::vector<double> heard;
  void valueBoxValueChanged(ValueBox*, double value) override { heard.push_back(value); }
};

// The synchronous notification runs the label's listeners before setText returns, so the checks
// can follow at once.
void type(ValueBox& box, const juce::String& text) { box.getLabel()->setText(text, juce::sendNotificationSync); }

TEST(ValueBox, TypedEntries) {
  const struct {
    const char* typed;
    double stored;
    // Only the text is rounded: 0.456 is stored in full and shown as 0.46.
    const char* shown;
    bool heard;
  } cases[] = {
      {"2", 1.0, "1.00", true},  {"-3", 0.0, "0.00", true}, {"word", 0.0, "0.00", false},
      {"0.456", 0.456, "0.46", true}, {"0.456", 0.456, "0.46", false},
  };
  // Each from 0.5, except the repeated one, which starts at its own value.
  for (const auto& c : cases) {
    ValueBox box(true);
    Recorder recorder;
    // Rows that expect silence start at their stored value, so "word" begins at 0.0 and leaves it
    // there; the others start at 0.5 and have a change to report.
    box.setValue(c.heard ? 0.5 : c.stored);
    box.addListener(&recorder);
    type(box, c.typed);
    EXPECT_DOUBLE_EQ(box.getValue(), c.stored) << c.typed;
    EXPECT_EQ(box.getLabel()->getText(), c.shown) << c.typed;
    EXPECT_EQ(recorder.heard.size(), c.heard ? 1u : 0u) << c.typed;
  }
}

TEST(ValueBox, TypingTheCurrentValueReformatsAndNotifiesNobody) {
  ValueBox box(false);
  Recorder recorder;
  box.setValue(0.5);
  box.addListener(&recorder);
  type(box, "0.5");
  // The number is equal but the text is not, so the label is rewritten without a callback.
  EXPECT_EQ(box.getLabel()->getText(), "0.50");
  EXPECT_TRUE(recorder.heard.empty());
}

TEST(ValueBox, ArrowsStepAndStopAtTheLimits) {
  ValueBox box(true);
  Recorder recorder;
  box.addListener(&recorder);
  // A new box stands at 0, so the down arrow has nothing to change.
  box.getDecrementButton().onClick();
  EXPECT_TRUE(recorder.heard.empty());
  box.getIncrementButton().onClick();
  ASSERT_EQ(recorder.heard.size(), 1u);
  EXPECT_NEAR(box.getValue(), 0.01, 1e-12);
  EXPECT_EQ(box.getLabel()->getText(), "0.01");
  box.setValue(1.0);
  recorder.heard.clear();
  box.getIncrementButton().onClick();
  EXPECT_TRUE(recorder.heard.empty());
  EXPECT_EQ(box.getValue(), 1.0);
}

TEST(ValueBox, SetValueTellsNobody) {
  ValueBox box(true);
  Recorder recorder;
  box.addListener(&recorder);
  box.setValue(0.3);
  EXPECT_EQ(box.getLabel()->getText(), "0.30");
  // NaN compares false with every limit, so it needs a case of its own: it becomes 0, while 7 is
  // clamped to 1.
  box.setValue(std::nan(""));
  EXPECT_EQ(box.getValue(), 0.0);
  box.setValue(7.0);
  EXPECT_EQ(box.getValue(), 1.0);
  EXPECT_TRUE(recorder.heard.empty());
}

TEST(ValueBox, Layouts) {
  ValueBox vertical(true);
  // The arrows take 14 pixels each at top and bottom, leaving the label 50 - 28 = 22.
  vertical.setSize(42, 50);
  EXPECT_EQ(vertical.getIncrementButton().getBounds(), juce::Rectangle<int>(0, 0, 42, 14));
  EXPECT_EQ(vertical.getDecrementButton().getBounds(), juce::Rectangle<int>(0, 36, 42, 14));
  EXPECT_EQ(vertical.getLabel()->getBounds(), juce::Rectangle<int>(0, 14, 42, 22));
  ValueBox horizontal(false);
  // Lying down, the arrows are 12 wide with decrement on the left, leaving 151 - 24 = 127.
  horizontal.setSize(151, 24);
  EXPECT_EQ(horizontal.getIncrementButton().getBounds(), juce::Rectangle<int>(139, 0, 12, 24));
  EXPECT_EQ(horizontal.getDecrementButton().getBounds(), juce::Rectangle<int>(0, 0, 12, 24));
  EXPECT_EQ(horizontal.getLabel()->getBounds(), juce::Rectangle<int>(12, 0, 127, 24));
  // The arrows' names, and their alpha while the box is disabled.
  EXPECT_EQ(vertical.getDecrementButton().getName(), "dencrement button");
  vertical.setEnabled(false);
  // Colours hold alpha in 8 bits, so 0.3 comes back as 76/255 or 77/255; the tolerance covers
  // both.
  EXPECT_NEAR(vertical.getIncrementButton().getFillColour(false, false).getFloatAlpha(), 0.3f, 0.005f);
}

}  // namespace
}  // namespace loquen::test
