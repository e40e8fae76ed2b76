// g++ 12 takes the iterator that juce::ListenerList registers on its own
// stack during a call for a dangling pointer (it is removed before the call
// returns).
#pragma GCC diagnostic ignored "-Wdangling-pointer"

#include "panels/parameter_panel/value_box.h"

namespace loquen {

namespace {

constexpr double kStep = 0.01;
// The arrows' colour id of the look-and-feel.
constexpr int kArrowColourId = 33;

}  // namespace

ValueBox::CustomArrowButton::CustomArrowButton(const juce::String& name, float direction, juce::Colour arrowColour)
    : juce::Button(name), colour(arrowColour) {
  // The triangle points right with its tip on the centre of the unit square, and the turn is made
  // about that centre. With direction 0.25 the base moves to the top edge and the arrow points
  // down.
  path.addTriangle(0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f);
  path.applyTransform(juce::AffineTransform::rotation(direction * juce::MathConstants<float>::twoPi, 0.5f, 0.5f));
}

juce::Colour ValueBox::CustomArrowButton::getFillColour(bool over, bool down) const {
  // Disabled is tested first, so a disabled arrow stays at 0.3 even under the mouse.
  const float alpha = !isEnabled() ? 0.3f : (over || down) ? 1.0f : 0.8f;
  return colour.withAlpha(alpha);
}

void ValueBox::CustomArrowButton::paintButton(juce::Graphics& g, bool over, bool down) {
  const float inset = down ? 2.5f : 2.0f;
  const juce::Rectangle<float> area(inset, inset, static_cast<float>(getWidth()) - 2.0f * inset,
                                    static_cast<float>(getHeight()) - 2.0f * inset);
  // The inset can use up a tiny button: at a width of 5, the pressed inset of 2.5 on both sides
  // leaves nothing to scale into.
  if (area.isEmpty() || path.isEmpty()) return;
  g.setColour(getFillColour(over, down));
  g.fillPath(path, path.getTransformToScaleToFit(area, true));
}

ValueBox::ValueBox(bool isVertical)
    : vertical(isVertical),
      incrementButton("increment button", isVertical ? 0.75f : 0.0f, juce::Colours::white),
      decrementButton("dencrement button", isVertical ? 0.25f : 0.5f, juce::Colours::white) {
  for (auto* button : {&incrementButton, &decrementButton}) {
    addAndMakeVisible(*button);
    button->setColour(findColour(kArrowColourId));
    button->setWantsKeyboardFocus(false);
    button->setMouseClickGrabsKeyboardFocus(false);
  }
  incrementButton.onClick = [this] { step(kStep); };
  decrementButton.onClick = [this] { step(-kStep); };
  // Creates the first label. It is null until here, which is why the methods below test for it.
  lookAndFeelChanged();
}

ValueBox::~ValueBox() {
  if (label != nullptr) label->removeListener(this);
}

double ValueBox::clampValue(double x) {
  if (x > 1.0) return 1.0;
  return x > 0.0 ? x : 0.0;  // also NaN
}

void ValueBox::showValue() {
  if (label != nullptr) label->setText(juce::String(value, 2), juce::dontSendNotification);
}

void ValueBox::setValue(double x) {
  const double clamped = clampValue(x);
  // An equal value leaves the label's text alone.
  if (clamped == value) return;
  value = clamped;
  showValue();
}

void ValueBox::step(double by) {
  // A step past an end lands on it: 0.995 goes up to 1. Another step up then changes nothing, and
  // the listeners are not called.
  const double next = clampValue(value + by);
  if (next == value) return;
  value = next;
  showValue();
  listeners.call([this](Listener& l) { l.valueBoxValueChanged(this, value); });
}

void ValueBox::labelTextChanged(juce::Label* changed) {
  if (changed != label.get()) return;
  const double typed = clampValue(changed->getText().getDoubleValue());
  // The same number can be typed differently, such as "7" while the value is 1, so the text is put
  // back in its two-decimal form.
  if (typed == value) {
    showValue();
    return;
  }
  // The value keeps the typed precision: "0.256" is stored as 0.256 and shown as "0.26".
  value = typed;
  showValue();
  listeners.call([this](Listener& l) { l.valueBoxValueChanged(this, value); });
}

void ValueBox::lookAndFeelChanged() {
  for (auto* button : {&incrementButton, &decrementButton}) button->setColour(findColour(kArrowColourId));
  // This slider is never shown; it only gives the look-and-feel a style from which to make a
  // matching text box.
  juce::Slider model(juce::Slider::LinearVertical,
                     vertical ? juce::Slider::TextBoxBelow : juce::Slider::TextBoxRight);
  model.setLookAndFeel(&getLookAndFeel());
  std::unique_ptr<juce::Label> made(getLookAndFeel().createSliderTextBox(model));
  model.setLookAndFeel(nullptr);
  if (made == nullptr) made = std::make_unique<juce::Label>();
  // The old label must be detached before the assignment below deletes it.
  if (label != nullptr) {
    label->removeListener(this);
    removeChildComponent(label.get());
  }
  label = std::move(made);
  showValue();
  label->setEditable(true, false, false);
  addAndMakeVisible(*label);
  label->addListener(this);
  // The box keeps its size here, so the new label has to be placed by hand.
  resized();
}

void ValueBox::resized() {
  const int w = getWidth();
  const int h = getHeight();
  if (vertical) {
    const int e = w / 3;
    // The increment button takes its height first, then the decrement button, and the label gets
    // the rest. A box 30 wide and 50 high gives 10, 10 and 30; at a height of 15 it is 10, 5 and
    // 0.
    const int d = std::min(h, e);
    const int e2 = std::min(h - d, e);
    incrementButton.setBounds(0, 0, w, d);
    decrementButton.setBounds(0, h - e2, w, e2);
    if (label != nullptr) label->setBounds(0, d, w, h - d - e2);
  } else {
    const int e = h / 2;
    const int m = std::min(w, e);
    const int m2 = std::min(w - m, e);
    incrementButton.setBounds(w - m, 0, m, h);
    decrementButton.setBounds(0, 0, m2, h);
    if (label != nullptr) label->setBounds(m2, 0, w - m - m2, h);
  }
}

}  // namespace loquen
