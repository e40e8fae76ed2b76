// The time ruler's pixels: ticks found by probes of their colour at the
// zooms of the track panel (scrolled to the end of the hour at the highest),
// the selected band in its own colours, and the snapshots of the ruler at
// four zooms with and without a selection and of the layer with its band
// (build/gui-snapshots/timeline/), for a person to look at.

#include "app/panels/timeline/gui/timeline_panel_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::test;

using Ruler = TimeSelectionRulerBase;

juce::Colour probe(int id) { return TestLookAndFeel::probeColour(id); }

struct RulerFixture {
  explicit RulerFixture(double pixelsPerSecond, bool probeColours) : panel(pixelsPerSecond) {
    lookAndFeel.setColour(TimelinePanel::bandColourId, juce::Colour(0x6033a0ff));
    if (probeColours)
      lookAndFeel.useProbeColours({Ruler::backgroundColourId, Ruler::ticksColourId, Ruler::textColourId,
                                   Ruler::selectedBackgroundColourId, Ruler::selectedTicksColourId,
                                   Ruler::selectedTextColourId});
    panel.setLookAndFeel(&lookAndFeel);
    host = std::make_unique<WindowHost>(panel);
  }
  ~RulerFixture() {
    host.reset();
    panel.setLookAndFeel(nullptr);
  }
  juce::Image rulerImage() { return panel.ruler.createComponentSnapshot(panel.ruler.getLocalBounds(), true, 1.0f); }

  TestLookAndFeel lookAndFeel;
  TimelinePanel panel;
  std::unique_ptr<WindowHost> host;
};

// The x of every column whose pixel at `y` has the colour.
std::vector<int> columnsOf(const juce::Image& image, int y, juce::Colour colour, int limit = 800) {
  std::vector<int> xs;
  for (int x = 0; x < std::min(limit, image.getWidth()); ++x)
    if (image.getPixelAt(x, y) == colour) xs.push_back(x);
  return xs;
}

std::vector<int> every(int step, int count, int first = 0) {
  std::vector<int> xs;
  for (int i = 0; i < count; ++i) xs.push_back(first + i * step);
  return xs;
}

TEST(TimelineRulerPixels, TicksByProbesAtEachZoom) {
  const int bottom = TimelinePanel::rulerHeight - 2;
  {
    // 1 px/s: a tick every 10 px below y 16, the minute ticks over the full height.
    RulerFixture f(1.0, true);
    const auto image = f.rulerImage();
    EXPECT_EQ(columnsOf(image, bottom, probe(Ruler::ticksColourId), 200), every(10, 20));
    EXPECT_EQ(columnsOf(image, 1, probe(Ruler::ticksColourId)), every(60, 14));
    EXPECT_EQ(image.getPixelAt(5, bottom), probe(Ruler::backgroundColourId));
  }
  {
    // 50 px/s: a tick every second, a label every 10 s.
    RulerFixture f(50.0, true);
    const auto image = f.rulerImage();
    EXPECT_EQ(columnsOf(image, bottom, probe(Ruler::ticksColourId)), every(50, 16));
    EXPECT_EQ(columnsOf(image, 1, probe(Ruler::ticksColourId)), every(500, 2));
  }
  {
    // 10,000 px/s at the end of the hour: a tick every millisecond.
    RulerFixture f(kHighestPixelsPerSecond, true);
    f.panel.scrollTo(35'990'000);
    const auto image = f.rulerImage();
    EXPECT_EQ(columnsOf(image, bottom, probe(Ruler::ticksColourId)), every(10, 80));
    EXPECT_EQ(columnsOf(image, 1, probe(Ruler::ticksColourId)), every(100, 8));
  }
}

TEST(TimelineRulerPixels, TheSelectedBandHasItsOwnColours) {
  RulerFixture f(1.0, true);
  f.panel.setTimeSelection({seconds(200), seconds(500)}, true);
  const auto image = f.rulerImage();
  EXPECT_EQ(image.getPixelAt(250, 1), probe(Ruler::selectedBackgroundColourId));
  EXPECT_EQ(image.getPixelAt(150, 1), probe(Ruler::backgroundColourId));
  EXPECT_EQ(image.getPixelAt(300, 1), probe(Ruler::selectedTicksColourId));  // a labelled tick in the band
  EXPECT_EQ(image.getPixelAt(300, 20), probe(Ruler::ticksColourId));        // and below it
  EXPECT_EQ(image.getPixelAt(250, 20), probe(Ruler::ticksColourId));        // a minor tick below the band
  EXPECT_EQ(image.getPixelAt(255, 20), probe(Ruler::backgroundColourId));
}

TEST(TimelineSnapshots, RulerAtFourZoomsAndTheLayerBand) {
  const struct {
    const char* name;
    double pixelsPerSecond;
    juce::int64 viewX;
  } zooms[] = {
      {"1_px_per_s", 1.0, 0},
      {"50_px_per_s", 50.0, 0},
      {"1000_px_per_s_after_a_minute", 1000.0, 59'800},
      {"10000_px_per_s_end_of_hour", kHighestPixelsPerSecond, 35'999'260},
  };
  for (const auto& zoom : zooms) {
    SCOPED_TRACE(zoom.name);
    RulerFixture f(zoom.pixelsPerSecond, false);
    f.panel.scrollTo(zoom.viewX);
    auto plain = writeSnapshot(f.panel.rulerViewport, juce::String("ruler_") + zoom.name, "timeline");
    EXPECT_TRUE(plain.existsAsFile());
    const auto start = f.panel.ruler.xToTime(200), end = f.panel.ruler.xToTime(520);
    f.panel.setTimeSelection({start, end}, true);
    EXPECT_TRUE(f.panel.ruler.getEndHandle().isVisible());
    auto selected = writeSnapshot(f.panel.rulerViewport, juce::String("ruler_") + zoom.name + "_selection", "timeline");
    EXPECT_TRUE(selected.existsAsFile());
  }
  RulerFixture f(100.0, false);
  f.panel.setTimeSelection({seconds(2), seconds(5.5)}, true);
  EXPECT_TRUE(writeSnapshot(f.panel, "layer_band", "timeline").existsAsFile());
}

}  // namespace
