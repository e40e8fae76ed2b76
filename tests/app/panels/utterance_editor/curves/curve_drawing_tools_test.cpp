/*
 * Plays mouse gestures on the curve surface and checks what the draw, line and eraser tools leave
 * behind. While dragging, the draw and line tools write into a buffer of their own; the release
 * stores the result in the sentence's edited curve as one undo step. The expected numbers rest on
 * the fixture's scale: 2000 pixels per second and 10 per frame, so frame i is centred at x = 10 *
 * i + 5, and 100 pixels of height are 1 on the logarithmic pitch axis.
 */
#include "curve_surface_fixture.h"

namespace loquen::UtteranceEditorImpl {
namespace {

class CurveDrawingTools : public CurveSurfaceFixture {
 protected:
  // Valid only while a drawing tool is selected; with another tool the cast throws std::bad_cast.
  // The reference follows the live buffer, so a test that needs an earlier state copies it.
  const FrameCurve& buffer() {
    return dynamic_cast<Surface::DrawingToolmpl&>(surface.getTool()).getBuffer();
  }
};

TEST_F(CurveDrawingTools, DrawStoresTheLineBetweenTheDragsEndsAsOneStep) {
  surface.setToolId(Surface::drawToolId);
  const juce::Point<float> from(xAt(0.10), yAtHz(220.0)), to(xAt(0.20), yAtHz(440.0));
  press(from);
  drag(to);
  const FrameCurve forward = buffer();
  release(to);
  ASSERT_TRUE(undo().canUndo());
  EXPECT_EQ(undo().getUndoDescription(), "Change Pitch");
  const FrameCurve stored = edited();
  ASSERT_EQ(stored.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    const double c = static_cast<double>(frameCentre(i));
    // Share of the way through the drag, which starts at 0.1 s and lasts 0.1 s, both 2,700,000
    // ticks. Frame 30 is centred at 0.1525 s and gives 0.525.
    const double w = (c - 2'700'000.0) / 2'700'000.0;
    // The stored curve is compared away from the ends of the line: frames 19, 20 and 39 to 41 are
    // left open here, while the buffer is checked for each frame.
    if (i >= 21 && i <= 38) EXPECT_NEAR(stored[i], std::log(220.0) + w * std::log(2.0), 2e-3);
    if (i < 19 || i > 41) EXPECT_TRUE(std::isnan(stored[i])) << stored[i];
    // The frames of the drag: centres in [0.1 s, 0.2 s).
    EXPECT_EQ(std::isfinite(forward[i]), i >= 20 && i < 40);
  }
  EXPECT_EQ(surface.getTool().getType(), Surface::drawToolId);

  // Right to left writes the same frames.
  press(to);
  drag(from);
  EXPECT_TRUE(sameCurve(buffer(), forward));
  release(from);
  // One undo for each of the two strokes.
  undo().undo();
  undo().undo();
  EXPECT_TRUE(edited().empty());
}

TEST_F(CurveDrawingTools, GesturesThatStoreNothing) {
  surface.setToolId(Surface::drawToolId);
  stroke({300.0f, 100.0f}, {300.0f, 100.0f});
  stroke({300.0f, 100.0f}, {300.0f, 250.0f});
  EXPECT_FALSE(undo().canUndo()) << "a click and a purely vertical drag";

  // Between two frame centres nothing is written; the next event goes on
  // from the latest position.
  press({201.0f, 100.0f});
  drag({205.0f, 100.0f});
  // Frame 20 is centred exactly at x = 205. The end of a segment is exclusive, so 201 to 205
  // misses it, and the next segment, 205 to 206, includes it as its start.
  EXPECT_FALSE(hasFiniteValue(buffer()));
  drag({206.0f, 100.0f});
  EXPECT_TRUE(std::isfinite(buffer()[20]));
  EXPECT_FALSE(std::isfinite(buffer()[19]));
  release({206.0f, 100.0f});

  surface.setToolId(Surface::eraserToolId);
  // Takes back the stroke just released, so that the eraser finds no edited curve.
  undo().undo();
  stroke({0.0f, 100.0f}, {1400.0f, 100.0f});
  EXPECT_FALSE(undo().canUndo()) << "erasing where nothing is edited";
}

TEST_F(CurveDrawingTools, ValuesAboveTheAxisAreStoredAsItsEnd) {
  surface.setToolId(Surface::drawToolId);
  stroke({xAt(0.3), -80.0f}, {xAt(0.4), -80.0f});
  const FrameCurve stored = edited();
  // The stroke covers frames 60 to 79, so 70 lies inside it and 50 outside.
  EXPECT_NEAR(stored[70], high(), 1e-4);
  EXPECT_TRUE(std::isnan(stored[50]));
}

TEST_F(CurveDrawingTools, LineToolKeepsOnlyTheCurrentSegment) {
  surface.setToolId(Surface::lineToolId);
  press({100.0f, 100.0f});
  drag({600.0f, 200.0f});
  EXPECT_TRUE(std::isfinite(buffer()[50]));
  drag({300.0f, 200.0f});
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::isfinite(buffer()[i]), i >= 10 && i < 30) << "no trace of the longer segment";
  }
  release({300.0f, 200.0f});
  const FrameCurve stored = edited();
  EXPECT_TRUE(std::isnan(stored[40]));
  // Frame 20 is centred at x = 205, 52.5 % of the way from the press.
  EXPECT_NEAR(stored[20], high() - 1.525, 1e-3);
}

TEST_F(CurveDrawingTools, EraserRemovesEditedValuesInOneStep) {
  surface.setToolId(Surface::drawToolId);
  stroke({0.0f, 150.0f}, {1400.0f, 150.0f});
  surface.setToolId(Surface::eraserToolId);
  stroke({400.0f, 10.0f}, {800.0f, 300.0f});
  EXPECT_EQ(undo().getUndoDescription(), "Change Pitch");
  const FrameCurve stored = edited();
  // The eraser passes over frames 40 to 79 whatever its height; 20 and 100 lie on either side.
  EXPECT_TRUE(std::isnan(stored[60]));
  EXPECT_NEAR(stored[20], high() - 1.5, 1e-3);
  EXPECT_NEAR(stored[100], high() - 1.5, 1e-3);
  undo().undo();
  EXPECT_NEAR(edited()[60], high() - 1.5, 1e-3);
}

TEST_F(CurveDrawingTools, CtrlGivesAnEraserForOneGestureExceptOverASelectionBox) {
  surface.setToolId(Surface::drawToolId);
  stroke({0.0f, 150.0f}, {1400.0f, 150.0f});
  press({400.0f, 100.0f}, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(surface.getTool().getType(), Surface::eraserToolId);
  drag({800.0f, 100.0f}, juce::ModifierKeys::ctrlModifier);
  release({800.0f, 100.0f}, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(surface.getTool().getType(), Surface::drawToolId) << "the draw tool is back after the release";
  EXPECT_TRUE(std::isnan(edited()[50]));

  surface.setToolId(Surface::selectionToolId);
  selection().selectAll();
  ASSERT_TRUE(selection().isBoxShown());
  press({400.0f, 100.0f}, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(surface.getTool().getType(), Surface::selectionToolId);
  release({400.0f, 100.0f});
  // The box is gone after the click just made, so the same press now gets the eraser.
  press({400.0f, 100.0f}, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(surface.getTool().getType(), Surface::eraserToolId) << "without a box the selection tool erases too";
  release({400.0f, 100.0f});
  EXPECT_EQ(surface.getTool().getType(), Surface::selectionToolId);
}

}  // namespace
}  // namespace loquen::UtteranceEditorImpl
