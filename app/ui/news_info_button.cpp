#include "ui/news_info_button.h"

#include "constants/icons.h"
#include "ui/icon_set.h"

namespace loquen {

NewsInfoButton::NewsInfoButton() : juce::DrawableButton("NewsInfoButton", juce::DrawableButton::ImageOnButtonBackground) {
  setWantsKeyboardFocus(false);
  setColour(juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
  updateIcon();
  updateAccessibleTexts();
}

void NewsInfoButton::updateIcon() {
  const juce::Colour colour = findColour(juce::TextButton::textColourOffId);
  // The drawing is white; white becomes the button's text colour.
  if (auto drawable = drawableFromSvg(Icons::information)) {
    if (colour != juce::Colours::white) drawable->replaceColour(juce::Colours::white, colour);
    setImages(drawable.get());
  }
  setTooltip(TRANS("New Arrivals"));
}

NewsInfoButton::ScreenReader& NewsInfoButton::screenReader() {
  // JUCE 7 offers no test for a running screen reader, and on Linux it has no
  // accessibility bridge: no reader is assumed.
  static ScreenReader reader{[] { return false; }, [](const juce::String& text) {
                               juce::AccessibilityHandler::postAnnouncement(
                                   text, juce::AccessibilityHandler::AnnouncementPriority::medium);
                             }};
  return reader;
}

void NewsInfoButton::lookAndFeelChanged() {
  juce::DrawableButton::lookAndFeelChanged();
  updateIcon();
  updateAccessibleTexts();
}

void NewsInfoButton::updateAccessibleTexts() {
  const juce::String title = TRANS("News");
  if (getTitle() != title) {
    setTitle(title);
    if (auto* handler = getAccessibilityHandler()) handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
  }
  setDescription(newArrivals ? TRANS("New Arrivals") : TRANS("No new arrivals."));
}

void NewsInfoButton::setHasNewArrivals(bool hasNew) {
  newArrivals = hasNew;
  updateAccessibleTexts();
  if (hasNew && screenReader().isRunning && screenReader().isRunning())
    screenReader().announce(TRANS("New Arrivals"));
  repaint();
}

juce::Rectangle<float> NewsInfoButton::getImageBounds() const {
  return juce::Rectangle<float>(7.0f, 7.0f, static_cast<float>(juce::jmax(0, getWidth() - 14)),
                                static_cast<float>(juce::jmax(0, getHeight() - 14)));
}

void NewsInfoButton::paintOverChildren(juce::Graphics& g) {
  if (!newArrivals) return;
  const int side = juce::jmin(getHeight() / 4, getWidth() / 4);
  g.setColour(juce::Colour(0xffff0000));
  g.fillEllipse(2.0f, 2.0f, static_cast<float>(side), static_cast<float>(side));
}

}  // namespace loquen
