#pragma once

// The tool bar's news button: an information symbol that carries a red dot
// while the news list has items the user has not read.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen {

class NewsInfoButton : public juce::DrawableButton {
 public:
  NewsInfoButton();
  ~NewsInfoButton() override = default;

  // Stores the state, updates the accessible texts, announces "New
  // Arrivals" to a running screen reader when it turns on, repaints.
  void setHasNewArrivals(bool hasNew);
  bool hasNewArrivals() const noexcept { return newArrivals; }

  // Rebuilds the image in the current text colour and sets the tooltip.
  void updateIcon();

  // Whether a screen reader runs and how an announcement reaches it;
  // replaceable for tests.
  struct ScreenReader {
    std::function<bool()> isRunning;
    std::function<void(const juce::String&)> announce;
  };
  static ScreenReader& screenReader();

  void lookAndFeelChanged() override;
  void paintOverChildren(juce::Graphics& g) override;
  juce::Rectangle<float> getImageBounds() const override;

 private:
  void updateAccessibleTexts();

  bool newArrivals = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewsInfoButton)
};

}  // namespace loquen
