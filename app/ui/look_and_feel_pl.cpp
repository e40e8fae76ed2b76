/*
 * Derives fonts, sizes and painting for JUCE's stock widgets from the height of the component at
 * hand and from colours looked up at paint time. The constructor and setDarkMode both fill the
 * colour table through applyColourTable, so colours are in place before the first widget is drawn.
 * Measuring and painting share helpers: tooltips go through layoutTooltip, toggle buttons through
 * tickSize and getComponentFont, so a change to a helper moves both sides together. Several font
 * getters are virtual and are called from the drawing code, so a subclass changes what is painted
 * here by overriding them.
 */
#include "ui/look_and_feel_pl.h"

#include "constants/colour_table.h"

namespace loquen {

namespace LookAndFeelPlImpl {
// Own colour ids of the base table the drawing reads.
constexpr int accentId = 0;
constexpr int deepBackgroundId = 16;
}  // namespace LookAndFeelPlImpl

// darkMode starts as true, so this applies the dark table. Calling setDarkMode(true) here would
// return early and leave the table unapplied.
LookAndFeel_PL::LookAndFeel_PL() { applyColourTable(); }

void LookAndFeel_PL::applyColourTable() {
  // The qualifier is needed: inside the class the plain name finds the member without parameters,
  // which hides the free function.
  loquen::applyColourTable(*this, darkMode);
  // This changes the colour scheme and not the colours registered by id. JUCE code that reads the
  // scheme directly, such as the V4 call-out box background, gets its colour from here.
  getCurrentColourScheme().setUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground,
                                       juce::Colour(darkMode ? widgetBackgroundDark : widgetBackgroundLight));
}

// An unchanged theme returns early. The flag is stored before the table is applied because
// applyColourTable reads it. Components are not notified here, so the caller sends the
// look-and-feel change afterwards.
void LookAndFeel_PL::setDarkMode(bool dark) {
  if (dark == darkMode) return;
  darkMode = dark;
  applyColourTable();
}

void LookAndFeel_PL::playAlertSound() {}

// The replacement face answers just for JUCE's default sans-serif placeholder name; a font naming
// another face goes on to JUCE. The font's style is not looked at, so a bold request for the
// default name gets this same face.
juce::Typeface::Ptr LookAndFeel_PL::getTypefaceForFont(const juce::Font& font) {
  if (defaultTypeface != nullptr && font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    return defaultTypeface;
  return juce::LookAndFeel_V4::getTypefaceForFont(font);
}

// The 12.0f is a placeholder that withPointHeight overwrites. Point heights are converted through
// the typeface's own metrics, so pointFont(13.0f) and juce::Font(13.0f) generally differ in size.
juce::Font LookAndFeel_PL::pointFont(float pointHeight, int styleFlags) {
  return juce::Font(juce::Font::getDefaultSansSerifFontName(), 12.0f, styleFlags).withPointHeight(pointHeight);
}

// Three quarters of the height, capped at 12: a component 10 high gets 7.5, and from 16 upwards
// the cap holds. These are plain heights, not point heights.
juce::Font LookAndFeel_PL::getComponentFont(juce::Component& component) {
  return juce::Font(juce::jmin(12.0f, static_cast<float>(component.getHeight()) * 0.75f));
}

juce::Font LookAndFeel_PL::getSmallBoldFont() { return pointFont(11.0f, juce::Font::bold); }

juce::Font LookAndFeel_PL::getTextButtonFont(juce::TextButton&, int buttonHeight) {
  return juce::Font(juce::jmin(13.0f, static_cast<float>(buttonHeight) * 0.6f));
}

// positionComboBoxText puts this font on the box's label. A box 15 high gives 12.75; one 16 high
// would give 13.6 and is capped at 13.
juce::Font LookAndFeel_PL::getComboBoxFont(juce::ComboBox& box) {
  return juce::Font(juce::jmin(13.0f, static_cast<float>(box.getHeight()) * 0.85f));
}

juce::Font LookAndFeel_PL::getPopupMenuFont() { return pointFont(13.5f); }
juce::Font LookAndFeel_PL::getSliderPopupFont(juce::Slider&) { return pointFont(12.0f, juce::Font::bold); }
juce::Font LookAndFeel_PL::getAlertWindowTitleFont() { return pointFont(14.5f, juce::Font::bold); }
juce::Font LookAndFeel_PL::getAlertWindowMessageFont() { return pointFont(13.0f); }
juce::Font LookAndFeel_PL::getAlertWindowFont() { return pointFont(11.0f); }

juce::Font LookAndFeel_PL::getLabelFont(juce::Label& label) {
  // A label still carrying JUCE's default label font gets the compact one.
  const auto font = label.getFont();
  // The test compares values, so a label explicitly given a plain 15.0f font counts as untouched
  // and is made compact too.
  if (font == juce::Font(15.0f)) return pointFont(12.0f);
  return font;
}

// JUCE takes 0.7 of the bar height as the menu bar font height, so dividing by 0.7 inverts that: a
// font 14 high asks for a bar 20 high.
int LookAndFeel_PL::getDefaultMenuBarHeight() { return juce::roundToInt(pointFont(12.0f).getHeight() / 0.7f); }

void LookAndFeel_PL::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent& menuBar) {
  g.fillAll(menuBar.findColour(LookAndFeelPlImpl::deepBackgroundId));
}

int LookAndFeel_PL::getCallOutBoxBorderSize(const juce::CallOutBox&) { return 0; }
float LookAndFeel_PL::getCallOutBoxCornerSize(const juce::CallOutBox&) { return 0.0f; }

// An idle bar paints nothing, so whatever lies behind it shows through. The cast to uint8 selects
// the withAlpha overload that counts from 0 to 255, where 0x80 is about half; the bare integer
// would be ambiguous between that one and the float overload.
void LookAndFeel_PL::drawStretchableLayoutResizerBar(juce::Graphics& g, int, int, bool, bool isMouseOver,
                                                     bool isMouseDragging) {
  if (isMouseOver || isMouseDragging)
    g.fillAll(findColour(LookAndFeelPlImpl::accentId).withAlpha(static_cast<juce::uint8>(0x80)));
}

// The label comes from the base class and is handed on to the slider, which owns it.
juce::Label* LookAndFeel_PL::createSliderTextBox(juce::Slider& slider) {
  auto* label = juce::LookAndFeel_V4::createSliderTextBox(slider);
  label->setFont(pointFont(12.0f));
  return label;
}

juce::PopupMenu::Options LookAndFeel_PL::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) {
  auto options = juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu(box, label);
  int idealWidth = 0, idealHeight = 0;
  // With -1 there is no standard row height to obey, so the ideal height follows from the popup
  // menu font. The width is filled in as well but plays no part.
  getIdealPopupMenuItemSize({}, false, -1, idealWidth, idealHeight);
  // JUCE's options start with rows as high as the label. A label 16 high with an ideal height of
  // 22 gets rows of 22, while a taller label keeps its own height.
  if (idealHeight > label.getHeight()) options = options.withStandardItemHeight(idealHeight);
  return options;
}

// The 20 pixels taken off the width keep the text clear of the arrow in drawComboBox. In a box 100
// wide the label ends at 81 and the arrow's points start at 83. The font is set here so that it
// follows the box height whenever the box is laid out.
void LookAndFeel_PL::positionComboBoxText(juce::ComboBox& box, juce::Label& label) {
  label.setBounds(1, 1, box.getWidth() - 20, box.getHeight() - 2);
  label.setFont(getComboBoxFont(box));
}

void LookAndFeel_PL::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                  juce::ComboBox& box) {
  // Inside a property panel's choice row the box gets square corners.
  const float corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
  const juce::Rectangle<int> bounds(0, 0, width, height);
  g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
  g.fillRoundedRectangle(bounds.toFloat(), corner);
  g.setColour(box.findColour(juce::ComboBox::outlineColourId));
  // Pulling the outline in by half a pixel puts the one-pixel line wholly inside the bounds.
  g.drawRoundedRectangle(bounds.toFloat().reduced(0.5f, 0.5f), corner, 1.0f);

  const auto w = static_cast<float>(width);
  const auto middle = static_cast<float>(height) / 2.0f;
  juce::Path arrow;
  // For a box of 100 by 24 the points are (83, 10), (87, 15) and (92, 10), an open arrow pointing
  // down.
  arrow.startNewSubPath(w - 17.0f, middle - 2.0f);
  arrow.lineTo(w - 13.0f, middle + 3.0f);
  arrow.lineTo(w - 8.0f, middle - 2.0f);
  g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(box.isEnabled() ? 0.9f : 0.2f));
  g.strokePath(arrow, juce::PathStrokeType(2.0f));
}

// Lines wrap at 400 pixels at most, with their lengths evened out. getTooltipBounds and
// drawTooltip both come here, so the measured and the painted line breaks agree.
juce::TextLayout LookAndFeel_PL::layoutTooltip(const juce::String& text, juce::Colour colour) {
  juce::AttributedString attributed;
  attributed.setJustification(juce::Justification::centred);
  attributed.append(text, getSmallBoldFont(), colour);
  juce::TextLayout layout;
  layout.createLayoutWithBalancedLineLengths(attributed, 400.0f);
  return layout;
}

juce::Rectangle<int> LookAndFeel_PL::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea) {
  // Colour has no effect on the measurements, so black stands in for the real text colour.
  const auto layout = layoutTooltip(tipText, juce::Colours::black);
  const int w = static_cast<int>(layout.getWidth() + 14.0f);
  const int h = static_cast<int>(layout.getHeight() + 6.0f);
  // The tip opens towards the middle of the parent area. With a centre at 500 and a tip 112 wide,
  // a pointer at 800 puts it at 676 and a pointer at 200 puts it at 224. The last step then keeps
  // the result inside the area.
  const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
  const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
  return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

void LookAndFeel_PL::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) {
  const juce::Rectangle<int> bounds(width, height);
  g.setColour(findColour(juce::TooltipWindow::backgroundColourId));
  // The fill covers the full rectangle, so the corners outside the rounded outline carry the
  // background colour too.
  g.fillRect(bounds);
  g.setColour(findColour(juce::TooltipWindow::outlineColourId));
  g.drawRoundedRectangle(bounds.toFloat().reduced(0.5f, 0.5f), 5.0f, 1.0f);
  layoutTooltip(text, findColour(juce::TooltipWindow::textColourId)).draw(g, bounds.toFloat());
}

// A height of 16 gives 12 * 1.1 = 13.2; from 20 upwards the cap gives 16.5.
float LookAndFeel_PL::tickSize(int height) {
  return juce::jmin(15.0f, static_cast<float>(height) * 0.75f) * 1.1f;
}

void LookAndFeel_PL::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) {
  const float t = tickSize(button.getHeight());
  const float top = (static_cast<float>(button.getHeight()) - t) * 0.5f;
  // A button in a radio group gets a circle with a dot, others get the tick box. For t = 16.5 the
  // dot is inset by 5.125 on each side, leaving a diameter of 6.25.
  if (button.getRadioGroupId() != 0) {
    const juce::Rectangle<float> circle(4.0f, top, t, t);
    g.setColour(button.findColour(juce::ToggleButton::tickDisabledColourId));
    g.drawEllipse(circle, 1.0f);
    if (button.getToggleState()) {
      g.setColour(button.findColour(juce::ToggleButton::tickColourId));
      g.fillEllipse(circle.reduced(t * 0.25f + 1.0f));
    }
  } else {
    drawTickBox(g, button, 4.0f, top, t, t, button.getToggleState(), button.isEnabled(), highlighted, down);
  }

  g.setColour(button.findColour(juce::ToggleButton::textColourId));
  g.setFont(getComponentFont(button));
  // The opacity has to come after setColour, which would otherwise replace it.
  if (!button.isEnabled()) g.setOpacity(0.5f);
  const int textX = juce::roundToInt(t) + 10;
  // At a height of 16 the text starts at 13 + 10 = 23, so a button 100 wide leaves 75 for it. The
  // lower limit keeps a very narrow button from giving a negative width.
  const int textWidth = juce::jmax(0, button.getWidth() - textX - 2);
  g.drawFittedText(button.getButtonText(), textX, 0, textWidth, button.getHeight(),
                   juce::Justification::centredLeft, 10);
}

// Mirrors the spacing of drawToggleButton. At a height of 16, text 50 wide gives 13 + 50 + 14 =
// 77, and drawing then has 77 - 23 - 2 = 52 for the text, so it fits. Change the two together.
void LookAndFeel_PL::changeToggleButtonWidthToFitText(juce::ToggleButton& button) {
  const auto font = getComponentFont(button);
  const int t = juce::roundToInt(tickSize(button.getHeight()));
  const int textWidth = static_cast<int>(std::ceil(font.getStringWidthFloat(button.getButtonText())));
  button.setSize(t + textWidth + 14, button.getHeight());
}

void LookAndFeel_PL::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                      juce::Slider& slider) {
  // Bars and sliders with two or three thumbs keep JUCE's drawing; what follows handles a single
  // thumb on a straight track.
  if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical) {
    juce::LookAndFeel_V4::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                           slider);
    return;
  }
  const bool horizontal = style == juce::Slider::LinearHorizontal;
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  const auto fw = static_cast<float>(width), fh = static_cast<float>(height);
  const float thickness = horizontal ? fh : fw;
  const float trackWidth = juce::jmin(6.0f, thickness * 0.25f);

  // y grows downwards, so a vertical track starts at the bottom edge, where the low values are.
  const juce::Point<float> start = horizontal ? juce::Point<float>(fx, fy + fh * 0.5f)
                                              : juce::Point<float>(fx + fw * 0.5f, fy + fh);
  const juce::Point<float> end = horizontal ? juce::Point<float>(fx + fw, fy + fh * 0.5f)
                                            : juce::Point<float>(fx + fw * 0.5f, fy);
  const juce::Point<float> thumb = horizontal ? juce::Point<float>(sliderPos, fy + fh * 0.5f)
                                              : juce::Point<float>(fx + fw * 0.5f, sliderPos);
  const juce::PathStrokeType stroke(trackWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

  juce::Path background;
  background.startNewSubPath(start);
  background.lineTo(end);
  g.setColour(slider.findColour(juce::Slider::backgroundColourId));
  g.strokePath(background, stroke);

  // The value part is stroked over the background with the same width, from the start to the
  // thumb, so it must come second.
  juce::Path value;
  value.startNewSubPath(start);
  value.lineTo(thumb);
  g.setColour(slider.findColour(juce::Slider::trackColourId));
  g.strokePath(value, stroke);

  const float r = static_cast<float>(getSliderThumbRadius(slider));
  // The thumb is a thin bar across the track: a radius of 10 gives 5 along it and 13 across it.
  const float along = 0.5f * r, across = 1.3f * r;
  g.setColour(slider.findColour(juce::Slider::thumbColourId));
  g.fillRect(horizontal ? juce::Rectangle<float>(along, across).withCentre(thumb)
                        : juce::Rectangle<float>(across, along).withCentre(thumb));
}

// Component::getLookAndFeel already climbs the parents and ends at the default, so just the null
// component needs a branch.
juce::LookAndFeel& findLookAndFeel(juce::Component* component) {
  return component != nullptr ? component->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
}

juce::Font makeThemedFont(juce::Component* component, float pointHeight, float height, int styleFlags) {
  // The cast gives null for a look-and-feel of another class, which then gets the point height.
  auto* base = dynamic_cast<LookAndFeel_PL*>(&findLookAndFeel(component));
  if (base != nullptr && base->usesPlainFontHeights()) return juce::Font(height, styleFlags);
  return juce::Font(juce::Font::getDefaultSansSerifFontName(), 12.0f, styleFlags).withPointHeight(pointHeight);
}

}  // namespace loquen
