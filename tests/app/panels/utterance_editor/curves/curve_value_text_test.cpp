/*
 * Checks the text made for a curve value, and the table of curve kinds, against literal
 * expectations. A pitch goes in as the natural log of a frequency and must come out as hertz plus
 * the nearest note with its offset in cents. The second test pins the kind numbers 5 to 8 as
 * literals, so renumbering the kinds breaks it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "panels/utterance_editor/curves/curve_kind_table.h"
#include "panels/utterance_editor/curves/curve_value_text.h"

namespace loquen::UtteranceEditorImpl {
namespace {

// An octave is 1200 cents and doubles the frequency, hence ln 2 / 1200 a cent. For -895 cents: 440
// * 2^(-895/1200) = 262.4 Hz.
double centsAboveA4(double cents) { return std::log(440.0) + cents / 1200.0 * std::log(2.0); }

TEST(CurveValueText, TextsWithUnitsForEveryKind) {
  struct Case {
    CurveKind kind;
    double value;
    const char* text;
  };
  // One unit of volume is worth 20 / ln 10 = 8.7 dB, which takes -90.3 to -81.6.
  const Case cases[] = {
      {CurveKind::kPitch, std::log(440.0), "440.0Hz [A4+00]"},
      {CurveKind::kPitch, std::log(27.5), "27.5Hz [A0+00]"},
      {CurveKind::kPitch, std::log(220.0), "220.0Hz [A3+00]"},
      {CurveKind::kPitch, centsAboveA4(-30.0), "432.4Hz [A4-30]"},
      // C4 is 9 semitones below A4.
      {CurveKind::kPitch, centsAboveA4(-900.0 + 5.0), "262.4Hz [C4+05]"},
      // 49 cents above G#4 rounds to G#4, 51 to A4.
      {CurveKind::kPitch, centsAboveA4(-51.0), "427.2Hz [G#4+49]"},
      {CurveKind::kPitch, centsAboveA4(-49.0), "427.7Hz [A4-49]"},
      // Below A0 the octave and the note index stay non-negative.
      {CurveKind::kPitch, std::log(27.5) - 150.0 / 1200.0 * std::log(2.0), "25.2Hz [G#0-50]"},
      {CurveKind::kVolume, 0.0, "-90.3dB"},
      {CurveKind::kVolume, 1.0, "-81.6dB"},
      {CurveKind::kAlpha, 0.5, "0.50"},
      {CurveKind::kHuskiness, -12.345, "-12.35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(getValueText(toInt(c.kind), c.value), juce::String(c.text));
  }
  EXPECT_EQ(getValueTexts(toInt(CurveKind::kPitch), std::log(440.0)), juce::StringArray({"440.0", "A4+00"}));
  EXPECT_TRUE(getValueText(toInt(CurveKind::kTiming), 1.0).isEmpty()) << "no text for a kind that is no curve";
}

TEST(CurveValueText, KindTableNamesAxesAndColours) {
  EXPECT_EQ(getCurveKindName(5), "Alpha Details");
  EXPECT_EQ(getCurveKindName(6), "Volume");
  EXPECT_EQ(getCurveKindName(7), "Pitch");
  EXPECT_EQ(getCurveKindName(8), "Huskiness");
  EXPECT_TRUE(getCurveKindName(9).isEmpty());
  const CurveKindInfo* pitch = findCurveKindInfo(7);
  ASSERT_NE(pitch, nullptr);
  // The ends are ln 55 and ln 1760, five octaves apart.
  EXPECT_DOUBLE_EQ(pitch->low, 4.007333185232471);
  EXPECT_DOUBLE_EQ(pitch->high, 7.473069088032197);
  EXPECT_DOUBLE_EQ(pitch->maxScale, 1731.2340490667561);
  EXPECT_EQ(getCurveLineColourId(7), 1111);
  EXPECT_EQ(getCurveFillColourId(6), 1110);
  EXPECT_EQ(getCurveLineColourId(3), kOtherCurveColourId);
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
