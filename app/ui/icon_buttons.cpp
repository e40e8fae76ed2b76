/*
 * Builds button images from SVG text. The zoom and menu buttons bake the label text colour into
 * their image, so a look-and-feel change has to build it again. The solo and mute buttons use
 * fixed colours instead and paint their own background, under an image that is a child drawable.
 * The constructors run the same update methods, so a new button already has its images.
 */
#include "ui/icon_buttons.h"

#include "constants/icons.h"
#include "ui/icon_set.h"

namespace loquen {

namespace IconButtonsImpl {
constexpr int deepBackgroundId = 16;
constexpr int panelBackgroundId = 15;
}  // namespace IconButtonsImpl

LoquenLookAndFeel::ScaleSliderButton::ScaleSliderButton(bool isIncrement)
    : juce::DrawableButton({}, juce::DrawableButton::ImageOnButtonBackgroundOriginalSize), increment(isIncrement) {
  setEdgeIndent(3);
  rebuildImage();
}

void LoquenLookAndFeel::ScaleSliderButton::lookAndFeelChanged() {
  juce::DrawableButton::lookAndFeelChanged();
  rebuildImage();
}

void LoquenLookAndFeel::ScaleSliderButton::rebuildImage() {
  // The text colour goes into the parsed icon, and setImages keeps its own copy, so the local one
  // may go. When parsing gives nothing, the previous image stays.
  if (auto image = LoquenLookAndFeel::parseIcon(getNamedIconSvg(increment ? "zoom_in" : "zoom_out"),
                                                findColour(juce::Label::textColourId)))
    setImages(image.get());
  setColour(juce::TextButton::buttonColourId, findColour(IconButtonsImpl::deepBackgroundId));
}

MenuButton::MenuButton(const juce::String& name) : juce::DrawableButton(name, juce::DrawableButton::ImageOnButtonBackground) {
  setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop |
                    juce::Button::ConnectedOnBottom);
  updateAppearance();
}

void MenuButton::updateAppearance() {
  setTooltip(TRANS("Menu"));
  setColour(juce::TextButton::buttonColourId, findColour(IconButtonsImpl::panelBackgroundId));
  if (auto image = LoquenLookAndFeel::parseIcon(Icons::menu, findColour(juce::Label::textColourId)))
    setImages(image.get());
}

SoloMuteButton::SoloMuteButton(bool isSolo)
    : juce::DrawableButton(isSolo ? "solo button" : "mute button", juce::DrawableButton::ImageFitted), solo(isSolo) {
  setEdgeIndent(3);
  setColour(juce::DrawableButton::backgroundColourId, juce::Colour(0xff505050));
  setColour(juce::DrawableButton::backgroundOnColourId, juce::Colour(solo ? 0xffffc000 : 0xffda2a2a));
  updateImages();
}

void SoloMuteButton::updateImages() {
  auto normal = drawableFromSvg(solo ? Icons::soloOff : Icons::muteOff);
  auto on = drawableFromSvg(solo ? Icons::soloOn : Icons::muteOn);
  // With null over, down and disabled images the button falls back to the normal one, or to the on
  // image while toggled.
  setImages(normal.get(), nullptr, nullptr, nullptr, on.get());
  setTooltip(solo ? "Solo" : "Mute");
}

// Leaves 4.5 pixels on every side: a 32 by 32 button gets a 23 by 23 image area, and jmax keeps
// tiny buttons from giving a negative size.
juce::Rectangle<float> SoloMuteButton::getImageBounds() const {
  return {4.5f, 4.5f, static_cast<float>(juce::jmax(0, getWidth() - 9)),
          static_cast<float>(juce::jmax(0, getHeight() - 9))};
}

void SoloMuteButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) {
  auto base = findColour(getToggleState() ? juce::DrawableButton::backgroundOnColourId
                                          : juce::DrawableButton::backgroundColourId);
  const float factor = hasKeyboardFocus(true) ? 1.3f : 0.9f;
  // The off grey's brightness of 0.31 becomes about 0.41 with focus and 0.28 without. The cap
  // matters for the solo on colour, whose brightness is already 1.
  base = base.withBrightness(juce::jmin(1.0f, base.getBrightness() * factor));
  if (!isEnabled()) base = base.withMultipliedAlpha(0.5f);
  // Judged on the adjusted colour, so the overlay darkens light backgrounds and lightens dark
  // ones.
  const auto contrast = base.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white;
  if (isButtonDown)
    base = base.overlaidWith(contrast.withAlpha(0.2f));
  else if (isMouseOver)
    base = base.overlaidWith(contrast.withAlpha(0.05f));

  const auto bounds = juce::Rectangle<float>(0.5f, 0.5f, static_cast<float>(juce::jmax(0, getWidth() - 1)),
                                             static_cast<float>(juce::jmax(0, getHeight() - 1)));
  const bool left = isConnectedOnLeft(), right = isConnectedOnRight(), top = isConnectedOnTop(),
             bottom = isConnectedOnBottom();
  juce::Path shape;
  // A corner is round when neither of its two edges is connected: joined on the left alone, the
  // button keeps its two right corners round.
  shape.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 4.0f, 4.0f,
                            !(top || left), !(top || right), !(bottom || left), !(bottom || right));
  g.setColour(base);
  g.fillPath(shape);
  // The image is the button's child drawable, placed by getImageBounds.
}

}  // namespace loquen
