#pragma once

// A number between 0 and 1 shown with two decimals in an editable label
// between two arrow buttons that step it by 0.01: arrows above and below
// the number (vertical) or left and right of it (horizontal). Listeners
// hear of the user's changes (typing, arrows); setValue tells nobody.
//
//   ValueBox box(true);
//   box.addListener(this);
//   box.setValue(0.25);   // shows "0.25", no call

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen {

class ValueBox : public juce::Component, private juce::Label::Listener {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void valueBoxValueChanged(ValueBox* box, double value) = 0;
  };

  // An arrow in a unit square, pointing `direction` of a clockwise turn
  // from the right (0 right, 0.25 down, 0.5 left, 0.75 up).
  class CustomArrowButton : public juce::Button {
   public:
    CustomArrowButton(const juce::String& name, float direction, juce::Colour colour);
    void setColour(juce::Colour newColour) {
      colour = newColour;
      repaint();
    }
    juce::Colour getArrowColour() const noexcept { return colour; }
    // The fill colour the button paints with in its current state.
    juce::Colour getFillColour(bool over, bool down) const;

   protected:
    void paintButton(juce::Graphics& g, bool over, bool down) override;

   private:
    juce::Colour colour;
    juce::Path path;
  };

  explicit ValueBox(bool vertical);
  ~ValueBox() override;

  // Clamps to [0, 1] (a value that is not a number gives 0) and shows it;
  // notifies nobody.
  void setValue(double x);
  double getValue() const noexcept { return value; }

  void addListener(Listener* listener) { listeners.add(listener); }
  void removeListener(Listener* listener) { listeners.remove(listener); }

  bool isVertical() const noexcept { return vertical; }
  juce::Label* getLabel() const noexcept { return label.get(); }
  CustomArrowButton& getIncrementButton() noexcept { return incrementButton; }
  CustomArrowButton& getDecrementButton() noexcept { return decrementButton; }

  static double clampValue(double x);

  void lookAndFeelChanged() override;
  void resized() override;

 private:
  void labelTextChanged(juce::Label* changed) override;
  void step(double by);
  void showValue();

  const bool vertical;
  double value = 0.0;
  std::unique_ptr<juce::Label> label;
  CustomArrowButton incrementButton;
  CustomArrowButton decrementButton;
  juce::ListenerList<Listener> listeners;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValueBox)
};

}  // namespace loquen
