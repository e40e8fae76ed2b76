#pragma once

// The "Circle" view of the style weights: a ring chart of the bound
// waypoint's weights over one row per style with the style's name (over a
// bar in the style's colour) and a numeric box. A chart drag shows the
// normalised weights in the boxes while it moves and writes them once, when
// it ends; a box writes the values of all the boxes as they are.

#include <memory>
#include <vector>

#include "panels/parameter_panel/pie_chart.h"
#include "panels/parameter_panel/style_controller_component_base.h"

namespace loquen {

class CircleStyleContent : public StyleControllerComponentImpl<CircleStyleContent>,
                           public ValueBox::Listener,
                           public PieChart::Listener {
 public:
  explicit CircleStyleContent(LoquenProcessorEditor& editor);
  ~CircleStyleContent() override;

  // 220 plus 29 per style of the bound sentence's voice.
  int getContentHeight() const;

  void updateContent() override;
  void resized() override;
  void paint(juce::Graphics& g) override;

  void valueBoxValueChanged(loquen::ValueBox* box, double value) override;
  void pieChartValuesChanged(PieChart* chart) override;
  void pieChartDragEnded(PieChart* chart) override;

  PieChart& getPieChart() noexcept { return pieChart; }
  const std::vector<std::unique_ptr<StyleControllerComponentBase::Label>>& getLabels() const noexcept {
    return labels;
  }
  const std::vector<std::unique_ptr<StyleControllerComponentBase::ValueBox>>& getValueBoxes() const noexcept {
    return valueBoxes;
  }

  static constexpr int kWidth = 342;

 private:
  PieChart pieChart;
  std::vector<std::unique_ptr<StyleControllerComponentBase::Label>> labels;
  std::vector<std::unique_ptr<StyleControllerComponentBase::ValueBox>> valueBoxes;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CircleStyleContent)
};

}  // namespace loquen
