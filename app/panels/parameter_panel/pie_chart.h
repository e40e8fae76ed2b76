#pragma once

// A ring of coloured sectors, one per style weight, separated by small gaps,
// that the user reshapes by dragging: dragging the gap in front of a sector
// moves that sector's start (the others grow or shrink in proportion), and
// dragging a sector's body turns it, moving weight from the neighbour it
// turns into to the one it leaves. The chart always holds weights that sum
// to 1 and knows nothing of the project: its owner sets the weights and the
// colours, shows the weights live (pieChartValuesChanged) and stores them
// when the user lets go (pieChartDragEnded).
//
//   chart.addListener(this);
//   chart.setColours(voice.emotionColours);
//   chart.setValues(waypoint.getValues());
//
// Angles are radians clockwise from 12 o'clock. A drag acts on the sector or
// gap found by the last mouse move before the button went down; with fewer
// than two weights the chart ignores the mouse.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <vector>

namespace loquen {

class PieChart : public juce::Component {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // The weights changed during a drag.
    virtual void pieChartValuesChanged(PieChart* chart) = 0;
    // The user let go after dragging a sector or a gap.
    virtual void pieChartDragEnded(PieChart* chart) = 0;
  };

  PieChart();
  ~PieChart() override = default;

  // Copies and normalises the weights; the ring's rotation is reset when the
  // sector drawn first is no longer there.
  void setValues(const std::vector<double>& weights);
  void getValues(std::vector<double>& out) const { out = values; }
  const std::vector<double>& getValues() const noexcept { return values; }

  // Colour texts (hexadecimal digits, others skipped), each made opaque.
  void setColours(const std::vector<juce::String>& colourTexts);
  void setColours(const juce::StringArray& colourTexts);
  // The colour of sector `index`: its own, else the default table's, else the
  // table's first; at half alpha while the chart is disabled.
  juce::Colour getSectorColour(std::size_t index) const;

  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // Non-negative weights scaled to sum to 1 (never above 1 through
  // rounding); equal shares when nothing is positive. Negative weights count
  // as 0.
  static void normalise(std::vector<double>& weights);

  // The state the mouse handlers keep, for tests and painting.
  int getHoveredIndex() const noexcept { return hoveredIndex; }
  bool isHoveringGap() const noexcept { return hoveringGap; }
  float getStartAngle() const noexcept { return startAngle; }
  std::size_t getFirstIndex() const noexcept { return firstIndex; }

  // The ring's geometry for the current size and weight count.
  struct Geometry {
    float outerRadius, thickness, middleRadius, halfGap, sweep;
  };
  Geometry getGeometry() const;
  // Start and end angle of the sector drawn at position k of the drawing
  // order (its index is (firstIndex + k) mod n).
  std::pair<float, float> getSectorAngles(std::size_t k) const;

  void mouseMove(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void enablementChanged() override { repaint(); }
  void paint(juce::Graphics& g) override;

 private:
  juce::Point<float> centre() const;
  static float pointerAngle(juce::Point<float> relative);

  std::vector<double> values{1.0};
  std::vector<juce::Colour> colours;
  int hoveredIndex = -1;
  bool hoveringGap = false;
  juce::Point<float> lastMousePosition;
  float startAngle = 0.0f;
  std::size_t firstIndex = 0;
  std::vector<Listener*> listeners;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PieChart)
};

}  // namespace loquen
