#pragma once

// The "Bar" view of the style weights: one column per style of the bound
// waypoint's voice (six to a row) with the style's name, a vertical slider
// that fills from the bottom in the style's colour, and a numeric box. A
// slider drag shows its value in the box while it moves and writes all the
// sliders' weights once, when it ends; a box writes the values of all the
// boxes. The weights are stored as set, without normalising.

#include <memory>
#include <vector>

#include "panels/parameter_panel/style_controller_component_base.h"

namespace loquen {

class BarStyleContent : public StyleControllerComponentImpl<BarStyleContent>,
                        public juce::Slider::Listener,
                        public ValueBox::Listener {
 public:
  // A level that fills from the bottom, with a flat thumb bar.
  class Slider : public juce::Slider {
   public:
    Slider();
    void paint(juce::Graphics& g) override;
  };

  explicit BarStyleContent(LoquenProcessorEditor& editor);
  ~BarStyleContent() override;

  // 289 per row of six styles (at least one row).
  int getContentHeight() const;

  void updateContent() override;
  void resized() override;

  void sliderValueChanged(juce::Slider* slider) override;
  void sliderDragEnded(juce::Slider* slider) override;
  void valueBoxValueChanged(loquen::ValueBox* box, double value) override;

  const std::vector<std::unique_ptr<Slider>>& getSliders() const noexcept { return sliders; }
  const std::vector<std::unique_ptr<StyleControllerComponentBase::Label>>& getLabels() const noexcept {
    return labels;
  }
  const std::vector<std::unique_ptr<StyleControllerComponentBase::ValueBox>>& getValueBoxes() const noexcept {
    return valueBoxes;
  }

  static constexpr int kColumns = 6;
  static constexpr int kColumnWidth = 54;
  static constexpr int kRowHeight = 289;

 private:
  void clearControls();

  std::vector<std::unique_ptr<Slider>> sliders;
  std::vector<std::unique_ptr<StyleControllerComponentBase::Label>> labels;
  std::vector<std::unique_ptr<StyleControllerComponentBase::ValueBox>> valueBoxes;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BarStyleContent)
};

}  // namespace loquen
