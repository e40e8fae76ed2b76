/*
 * Restyles the base look-and-feel for the application's own widgets, using plain font heights,
 * keyboard focus rings, and colours read by scheme id or by number. setDarkMode lays the colour
 * scheme over the base's table, and the drawing methods look colours up from there at paint time.
 * Slider and table header methods test the component's class first and pass ordinary ones to the
 * base or to JUCE, so the special drawing stays limited to LoquenScaleSlider and
 * LoquenTableHeader. Fonts named "Arial" are resolved in getTypefaceForFont, which getFontForText
 * also uses to test whether a text can be shown.
 */
#include "ui/loquen_look_and_feel.h"

#include "ui/colour_scheme.h"
#include "ui/icon_buttons.h"
#include "ui/icon_set.h"
#include "ui/loquen_scale_slider.h"

namespace loquen {

namespace LoquenLookAndFeelImpl {

constexpr float focusRingCorner = 6.0f;
// The face drawn for "Arial", which this system does not have.
const char* const arialSubstituteName = "Liberation Sans";

// Callers pass a rectangle already set in by half a pixel, so the one-pixel line stays inside the
// component. The colour is asked of the component, so one set on it takes precedence.
void drawFocusRing(juce::Graphics& g, juce::Component& component, juce::Rectangle<float> ring) {
  g.setColour(component.findColour(SchemeIds::focusRing));
  g.drawRoundedRectangle(ring, focusRingCorner, 1.0f);
}

// Label state colours: stress/mora/syllable fills and texts.
constexpr int fillFlag1 = 1053, fillFlag2 = 1052, fillFlag4 = 1051, fillFlags8And16 = 1046, fillFlag8 = 1047,
              fillDefault = 1045;
// The text colours do not split by the same cases as the fills: textFlag8Clear also serves labels
// whose fill comes from flag 2 or flag 4. drawSyllableLabel makes the choice.
constexpr int textFlag1 = 1054, textFlag8Clear = 1048, textFlags8And16 = 1049, textFlag8 = 1050;

// From 20 to 31 the even ids take the tab text colour and the odd ones the front tab's. The odd
// ids from 7 to 19, and 33, take the "on" colour. An id not listed, such as 8, falls to the plain
// tool button colour.
int iconColourId(int iconId) {
  switch (iconId) {
    case 7: case 9: case 11: case 13: case 15: case 17: case 19: case 33:
      return SchemeIds::toolButtonIconOn;
    case 20: case 22: case 24: case 26: case 28: case 30:
      return SchemeIds::tabText;
    case 21: case 23: case 25: case 27: case 29: case 31:
      return SchemeIds::tabTextFront;
    default:
      return SchemeIds::toolButtonIcon;
  }
}

}  // namespace LoquenLookAndFeelImpl

// Together with the ignored handler below, this keeps the text box out of the accessibility tree,
// so that it is not presented as an element separate from its slider.
LoquenLookAndFeel::SliderLabel::SliderLabel() { setAccessible(false); }

std::unique_ptr<juce::AccessibilityHandler> LoquenLookAndFeel::SliderLabel::createAccessibilityHandler() {
  return createIgnoredAccessibilityHandler(*this);
}

// JUCE's label builds the editor; centring it as well keeps the text from jumping sideways when
// editing starts.
juce::TextEditor* LoquenLookAndFeel::SliderLabel::createEditorComponent() {
  auto* editor = juce::Label::createEditorComponent();
  editor->setJustification(juce::Justification::centred);
  return editor;
}

// The base constructor has already applied its dark table, so the base part of this call returns
// early. The call is still needed because it applies the colour scheme. A virtual call in a
// constructor runs this class's version, even when a subclass is being built.
LoquenLookAndFeel::LoquenLookAndFeel() { setDarkMode(true); }

LoquenLookAndFeel::~LoquenLookAndFeel() = default;

// Unlike the base, this has no early return: the scheme is applied again even when the theme stays
// the same.
void LoquenLookAndFeel::setDarkMode(bool dark) {
  LookAndFeel_PL::setDarkMode(dark);
  darkModeCopy = dark;
  // The scheme comes after the base's table so that it wins wherever both set the same id.
  applyColourScheme(*this, dark);
}

// The new face is stored before the cache is cleared, so the next lookup already finds it. Passing
// null hands the choice back to the base's typeface.
void LoquenLookAndFeel::setTypeface(juce::Typeface::Ptr typeface) {
  uiTypeface = std::move(typeface);
  // Fonts resolved before keep their cached face otherwise.
  juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr LoquenLookAndFeel::getTypefaceForFont(const juce::Font& font) {
  // This face takes precedence over the base's default typeface, which is reached just when
  // uiTypeface is null.
  if (uiTypeface != nullptr && font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName()) return uiTypeface;
  if (font.getTypefaceName() == "Arial") {
    // The copy keeps the height and style of the font asked for, so bold text looks for a bold
    // face of the substitute. The lookup goes straight to JUCE, since the base's replacement face
    // concerns the default sans-serif name alone.
    juce::Font substitute(font);
    substitute.setTypefaceName(LoquenLookAndFeelImpl::arialSubstituteName);
    return juce::LookAndFeel_V4::getTypefaceForFont(substitute);
  }
  // The base's default typeface or default sans-serif name, when set.
  return LookAndFeel_PL::getTypefaceForFont(font);
}

// Bypasses LookAndFeel_PL, whose override is silent, and uses JUCE's own sound.
void LoquenLookAndFeel::playAlertSound() { juce::LookAndFeel::playAlertSound(); }

// The cap of 15 is reached at a height of 20. The base's toggle button drawing and width fitting
// call this override, and drawToggleButton below repeats the formula for its focus ring, so the
// two must stay in step.
juce::Font LoquenLookAndFeel::getComponentFont(juce::Component& component) {
  return juce::Font(juce::jmin(static_cast<float>(component.getHeight()) * 0.75f, 15.0f));
}
// The base measures and paints tooltips with this font, so changing it resizes them too.
juce::Font LoquenLookAndFeel::getSmallBoldFont() { return juce::Font(13.0f, juce::Font::bold); }
juce::Font LoquenLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight) {
  return juce::Font(juce::jmin(static_cast<float>(buttonHeight) * 0.6f, 16.0f));
}
juce::Font LoquenLookAndFeel::getComboBoxFont(juce::ComboBox& box) {
  return juce::Font(juce::jmin(static_cast<float>(box.getHeight()) * 0.85f, 16.0f));
}
juce::Font LoquenLookAndFeel::getPopupMenuFont() { return juce::Font(18.0f); }
juce::Font LoquenLookAndFeel::getSliderPopupFont(juce::Slider&) { return juce::Font(15.0f, juce::Font::bold); }
juce::Font LoquenLookAndFeel::getAlertWindowTitleFont() { return juce::Font(18.0f, juce::Font::bold); }
juce::Font LoquenLookAndFeel::getAlertWindowMessageFont() { return juce::Font(16.0f); }
juce::Font LoquenLookAndFeel::getAlertWindowFont() { return juce::Font(14.0f); }
// Returns the label's font as it is, which cancels the base's swap of JUCE's default label font
// for a compact one.
juce::Font LoquenLookAndFeel::getLabelFont(juce::Label& label) { return label.getFont(); }
juce::Font LoquenLookAndFeel::getStatusBarFont() { return juce::Font(15.0f); }
// The name is resolved by getTypefaceForFont, which puts the substitute face in its place.
juce::Font LoquenLookAndFeel::getParameterLabelFont() { return juce::Font("Arial", 15.0f, juce::Font::plain); }

// Goes past LookAndFeel_PL, which would raise the row height to suit the menu font. Here the rows
// keep the height of the box's label.
juce::PopupMenu::Options LoquenLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) {
  return juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu(box, label);
}

void LoquenLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& backgroundColour, bool highlighted, bool down) {
  juce::LookAndFeel_V4::drawButtonBackground(g, button, backgroundColour, highlighted, down);
  // Passing true counts focus held by a child as well. The ring is drawn after the background so
  // that it lies on top. A button 80 wide gets a ring from 0.5 to 79.5, and jmax keeps an empty
  // button from giving a negative size.
  if (button.hasKeyboardFocus(true))
    LoquenLookAndFeelImpl::drawFocusRing(
        g, button,
        {0.5f, 0.5f, static_cast<float>(juce::jmax(0, button.getWidth() - 1)),
         static_cast<float>(juce::jmax(0, button.getHeight() - 1))});
}

void LoquenLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                         bool down) {
  LookAndFeel_PL::drawToggleButton(g, button, highlighted, down);
  if (!button.hasKeyboardFocus(true)) return;
  // f and t repeat getComponentFont and the base's tickSize, so the ring matches what was just
  // painted. Change them together.
  const float f = juce::jmin(static_cast<float>(button.getHeight()) * 0.75f, 15.0f);
  const float t = f * 1.1f;
  // With text, this is the width changeToggleButtonWidthToFitText would choose: at a height of 16,
  // text 50 wide gives 50 + 13 + 10 + 4 = 77. Without text, the tick box from 4 to 17.2 gets a
  // ring ending at 21.2, the same 4 pixels beyond it.
  float ringWidth = button.getButtonText().isNotEmpty()
                        ? juce::Font(f).getStringWidthFloat(button.getButtonText()) +
                              static_cast<float>(juce::roundToInt(t)) + 10.0f + 4.0f
                        : t + 8.0f;
  // Text wider than the button would push the ring past the right edge. For a button 77 wide the
  // limit is 76.5, which is also where the ring then ends.
  ringWidth = juce::jmin(ringWidth, static_cast<float>(button.getWidth()) - 0.5f);
  LoquenLookAndFeelImpl::drawFocusRing(g, button,
                                       {0.5f, 0.5f, ringWidth - 0.5f, static_cast<float>(button.getHeight()) - 1.0f});
}

// A button with text is drawn as usual, focus ring included. One without text gets its tick box
// centred in the cell: in 40 by 20, t is 16.5 and the box starts at (11.75, 1.75). This second
// path draws no ring.
void LoquenLookAndFeel::drawTableToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                              bool down) {
  if (button.getButtonText().isNotEmpty()) {
    drawToggleButton(g, button, highlighted, down);
    return;
  }
  const float t = juce::jmin(static_cast<float>(button.getHeight()) * 0.75f, 15.0f) * 1.1f;
  drawTickBox(g, button, (static_cast<float>(button.getWidth()) - t) * 0.5f,
              (static_cast<float>(button.getHeight()) - t) * 0.5f, t, t, button.getToggleState(),
              button.isEnabled(), highlighted, down);
}

void LoquenLookAndFeel::drawStretchableLayoutResizerBar(juce::Graphics& g, int, int, bool, bool isMouseOver,
                                                        bool isMouseDragging) {
  // The base leaves an idle bar unpainted; here it is filled with the editor background, so it
  // blends in until the mouse is over it or drags it.
  g.fillAll(findColour(isMouseOver || isMouseDragging ? SchemeIds::resizerBarActive : SchemeIds::editorBackground));
}

namespace LoquenLookAndFeelImpl {
// Gives null for another slider class and for a scale slider in a style that is not linear;
// callers then treat the slider as ordinary. The cast also gives null while the juce::Slider base
// is still being constructed, because the object is not a LoquenScaleSlider yet. The returned
// pointer carries no ownership.
LoquenScaleSlider* asLinearScaleSlider(juce::Slider& slider) {
  auto* scale = dynamic_cast<LoquenScaleSlider*>(&slider);
  const auto style = slider.getSliderStyle();
  if (scale == nullptr || (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearVertical))
    return nullptr;
  return scale;
}
}  // namespace LoquenLookAndFeelImpl

// The button is returned as a raw pointer and the caller takes ownership of it.
juce::Button* LoquenLookAndFeel::createSliderButton(juce::Slider& slider, bool isIncrement) {
  if (LoquenLookAndFeelImpl::asLinearScaleSlider(slider) != nullptr) return new ScaleSliderButton(isIncrement);
  auto* button = new juce::TextButton(isIncrement ? "+" : "-", {});
  return button;
}

juce::Slider::SliderLayout LoquenLookAndFeel::getSliderLayout(juce::Slider& slider) {
  auto layout = LookAndFeel_PL::getSliderLayout(slider);
  auto* scale = LoquenLookAndFeelImpl::asLinearScaleSlider(slider);
  if (scale == nullptr) return layout;
  // A reference, so trimming it changes the layout that is returned.
  auto& bounds = layout.sliderBounds;
  // Limits what a button takes to the space still there. With 50 pixels and two buttons of 30, the
  // first takes 30, the second 20, and the track is left with nothing instead of a negative width.
  const auto clip = [](int extent, int available) { return juce::jlimit(0, juce::jmax(0, available), extent); };
  if (slider.getSliderStyle() == juce::Slider::LinearHorizontal) {
    // The buttons' space comes off the track so that the thumb does not travel beneath them. Zoom
    // out sits at the low end, left or bottom, and zoom in at the high end, right or top. A
    // missing button takes no space.
    if (auto* out = scale->getZoomOutButton()) bounds.removeFromLeft(clip(out->getWidth(), bounds.getWidth()));
    if (auto* in = scale->getZoomInButton()) bounds.removeFromRight(clip(in->getWidth(), bounds.getWidth()));
  } else {
    if (auto* in = scale->getZoomInButton()) bounds.removeFromTop(clip(in->getHeight(), bounds.getHeight()));
    if (auto* out = scale->getZoomOutButton()) bounds.removeFromBottom(clip(out->getHeight(), bounds.getHeight()));
  }
  return layout;
}

// A scale slider shows a plain track without a filled value part, and a thumb that spans the whole
// slider.
void LoquenLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                         juce::Slider& slider) {
  if (LoquenLookAndFeelImpl::asLinearScaleSlider(slider) == nullptr) {
    LookAndFeel_PL::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    return;
  }
  const bool horizontal = style == juce::Slider::LinearHorizontal;
  const juce::Rectangle<float> bounds(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height));
  juce::Path track;
  if (horizontal) {
    track.startNewSubPath(bounds.getX(), bounds.getCentreY());
    track.lineTo(bounds.getRight(), bounds.getCentreY());
  } else {
    track.startNewSubPath(bounds.getCentreX(), bounds.getBottom());
    track.lineTo(bounds.getCentreX(), bounds.getY());
  }
  const float thickness = juce::jmin(6.0f, (horizontal ? bounds.getHeight() : bounds.getWidth()) * 0.25f);
  // The colours are asked of the look-and-feel itself, so one set on the slider has no effect
  // here, unlike in the base's drawing.
  g.setColour(findColour(juce::Slider::backgroundColourId));
  g.strokePath(track, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
  g.setColour(findColour(juce::Slider::thumbColourId));
  // The thumb takes its length from the whole component and not from the track's bounds, with a
  // pixel left free at both ends. At position 50 in a slider 24 high it covers 48 to 52 across and
  // 1 to 23 down.
  const auto w = static_cast<float>(slider.getWidth()), h = static_cast<float>(slider.getHeight());
  g.fillRect(horizontal ? juce::Rectangle<float>(sliderPos - 2.0f, 1.0f, 4.0f, h - 2.0f)
                        : juce::Rectangle<float>(1.0f, sliderPos - 2.0f, w - 2.0f, 4.0f));
}

// The slider takes ownership of the returned label.
juce::Label* LoquenLookAndFeel::createSliderTextBox(juce::Slider& slider) {
  auto* label = new SliderLabel();
  label->setJustificationType(juce::Justification::centred);
  label->setKeyboardType(juce::TextInputTarget::decimalKeyboard);
  const auto style = slider.getSliderStyle();
  // In the bar styles the text lies on top of the bar, so the label's background is made
  // transparent to let the bar show. The editor keeps a 70% background so that typed text stays
  // readable over it.
  const bool bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
  const auto text = slider.findColour(juce::Slider::textBoxTextColourId);
  const auto background = slider.findColour(juce::Slider::textBoxBackgroundColourId);
  const auto outline = slider.findColour(juce::Slider::textBoxOutlineColourId);
  label->setColour(juce::Label::textColourId, text);
  label->setColour(juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : background);
  label->setColour(juce::Label::outlineColourId, outline);
  // The label does not draw with the TextEditor ids itself. JUCE copies them to the editor when
  // editing starts, so they are stored on the label.
  label->setColour(juce::TextEditor::textColourId, text);
  label->setColour(juce::TextEditor::backgroundColourId, background.withAlpha(bar ? 0.7f : 1.0f));
  label->setColour(juce::TextEditor::outlineColourId, outline);
  label->setColour(juce::TextEditor::highlightColourId, slider.findColour(juce::Slider::textBoxHighlightColourId));
  // This overrides the text colour set above, so it has to come after it. The editor's text colour
  // stays as it was.
  if (bar && getCurrentColourScheme() == getGreyColourScheme())
    label->setColour(juce::Label::textColourId, juce::Colours::black.withAlpha(0.7f));
  return label;
}

// Chooses by the header's class, as drawTableHeaderColumn does, so both parts of a header come
// from the same style.
void LoquenLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header) {
  if (dynamic_cast<LoquenTableHeader*>(&header) != nullptr)
    drawLoquenTableHeaderBackground(g, header);
  else
    juce::LookAndFeel_V4::drawTableHeaderBackground(g, header);
}

void LoquenLookAndFeel::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header,
                                              const juce::String& columnName, int columnId, int width, int height,
                                              bool isMouseOver, bool isMouseDown, int columnFlags) {
  if (dynamic_cast<LoquenTableHeader*>(&header) != nullptr)
    drawLoquenTableHeaderColumn(g, header, columnName, columnId, width, height, isMouseOver, isMouseDown,
                                columnFlags);
  else
    juce::LookAndFeel_V4::drawTableHeaderColumn(g, header, columnName, columnId, width, height, isMouseOver,
                                                isMouseDown, columnFlags);
}

void LoquenLookAndFeel::drawLoquenTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header) {
  const int height = header.getHeight();
  g.setColour(header.findColour(juce::TableHeaderComponent::backgroundColourId));
  // The bottom two pixel rows are left out of the fill: a header 24 high is filled down to 22. For
  // a height below 2 the fill is empty rather than negative.
  g.fillRect(0, 0, header.getWidth(), height - juce::jmin(height, 2));
  g.setColour(header.findColour(juce::TableHeaderComponent::outlineColourId));
  int x = 0;
  // Passing true counts and indexes visible columns, so a hidden one leaves no gap. Columns of 100
  // and 80 get their lines at x = 99 and x = 179, on their last pixel. A column of zero width gets
  // no line.
  for (int i = 0; i < header.getNumColumns(true); ++i) {
    const int width = header.getColumnWidth(header.getColumnIdOfIndex(i, true));
    const int line = juce::jmin(width, 1);
    g.fillRect(x + width - line, 0, line, height);
    x += width;
  }
}

void LoquenLookAndFeel::drawLoquenTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header,
                                                    const juce::String& columnName, int columnId, int width,
                                                    int height, bool isMouseOver, bool isMouseDown,
                                                    int columnFlags) {
  auto* own = dynamic_cast<LoquenTableHeader*>(&header);
  // The cast is repeated because the header's own type decides which titles are drawn and supplies
  // the font. A column that declines is skipped whole, including its hover and pressed fill.
  if (own == nullptr || !own->shouldDrawColumnHeader(columnId)) return;
  const auto highlight = header.findColour(juce::TableHeaderComponent::highlightColourId);
  if (isMouseDown)
    g.fillAll(highlight);
  else if (isMouseOver)
    g.fillAll(highlight.withMultipliedAlpha(0.625f));

  // Keeps one pixel free on both sides, so a column 100 wide uses 1 to 99. Below a width of 3 the
  // area is empty.
  juce::Rectangle<int> area(1, 0, width < 3 ? 0 : width - 2, height);
  const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
  const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
  if (forwards || backwards) {
    juce::Path arrow;
    // Negative y is up, so a forwards sort points the triangle upwards and a backwards sort
    // downwards. The size does not matter here, as the path is scaled to fit with its proportions
    // kept.
    arrow.addTriangle(0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
    // removeFromRight also shortens the area, which keeps the title from running under the arrow.
    // At 24 high and 100 wide the arrow's strip is 12 and the title keeps 86.
    const auto square = area.removeFromRight(juce::jmin(height / 2, area.getWidth())).reduced(2).toFloat();
    g.setColour(juce::Colour(0x99000000));
    g.fillPath(arrow, arrow.getTransformToScaleToFit(square, true));
  }
  g.setColour(header.findColour(juce::TableHeaderComponent::textColourId));
  g.setFont(own->getColumnHeaderFont());
  g.drawFittedText(columnName, area, juce::Justification::centredLeft, 1);
}

void LoquenLookAndFeel::drawTableListBoxOutline(juce::Graphics& g, int width, int height, bool thick,
                                                juce::Component* component) {
  if (component == nullptr) return;
  g.setColour(component->findColour(juce::TextEditor::focusedOutlineColourId));
  g.drawRect(0, 0, width, height, thick ? 2 : 1);
}

// The lowest flag wins, and 16 counts just together with 8. Flags 10 (2 and 8) give 1052 and flags
// 24 (8 and 16) give 1046, while 16 alone gives the default 1045.
juce::Colour LoquenLookAndFeel::getLabelStateColour(int flags) const {
  using namespace LoquenLookAndFeelImpl;
  int id = fillDefault;
  if ((flags & 1) != 0) id = fillFlag1;
  else if ((flags & 2) != 0) id = fillFlag2;
  else if ((flags & 4) != 0) id = fillFlag4;
  else if ((flags & 8) != 0) id = (flags & 16) != 0 ? fillFlags8And16 : fillFlag8;
  return findColour(id);
}

void LoquenLookAndFeel::drawStressLabel(juce::Graphics& g, juce::Component& label, int flags) {
  g.setColour(getLabelStateColour(flags));
  g.fillEllipse(label.getLocalBounds().toFloat());
}

void LoquenLookAndFeel::drawSyllableLabel(juce::Graphics& g, juce::Label& label, int flags) {
  using namespace LoquenLookAndFeelImpl;
  g.setColour(getLabelStateColour(flags));
  g.fillRoundedRectangle(label.getLocalBounds().toFloat(), 7.0f);
  // Flags 2 and 4 choose the fill but not the text colour. Flags 2 pair fill 1052 with text 1048,
  // whereas flags 10 pair the same fill with text 1050. Flag 1 overrides the rest in both.
  int textId = textFlag8;
  if ((flags & 1) != 0) textId = textFlag1;
  else if ((flags & 8) == 0) textId = textFlag8Clear;
  else if ((flags & 16) != 0) textId = textFlags8And16;
  g.setColour(findColour(textId));
  g.setFont(label.getFont());
  g.drawText(label.getText(), label.getLocalBounds(), juce::Justification::centred, true);
}

void LoquenLookAndFeel::drawBoundaryComponent(juce::Graphics& g, juce::Component& component, bool highlighted,
                                              bool active) {
  // Highlighting shows just while the component is active. The numbers must be registered colour
  // ids, since JUCE's findColour asserts and returns black for an unknown one.
  g.setColour(findColour(active ? (highlighted ? 1059 : 1058) : 1060));
  g.fillEllipse(juce::Rectangle<float>(9.0f, 9.0f).withCentre(component.getLocalBounds().toFloat().getCentre()));
}

void LoquenLookAndFeel::drawPauseLabel(juce::Graphics& g, juce::Component& component, bool highlighted,
                                       bool active) {
  g.setColour(findColour(active ? (highlighted ? 1056 : 1055) : 1057));
  const auto bounds = component.getLocalBounds().toFloat();
  // The mark shrinks with a small component, separately in width and height: one of 8 by 20 gets
  // an ellipse of 8 by 13.
  g.fillEllipse(juce::Rectangle<float>(juce::jmin(bounds.getWidth(), 11.0f), juce::jmin(bounds.getHeight(), 13.0f))
                    .withCentre(bounds.getCentre()));
}

void LoquenLookAndFeel::drawSplitter(juce::Graphics& g, juce::Component& component, bool highlighted, bool enabled,
                                     bool edited) {
  // The first match decides: disabled, then highlighted, then edited. An edited splitter therefore
  // loses its own colour while highlighted.
  const int id = !enabled ? 1064 : highlighted ? 1063 : edited ? 1062 : 1061;
  g.setColour(findColour(id));
  g.fillEllipse(static_cast<float>(component.getWidth() - 9) / 2.0f, static_cast<float>(component.getHeight() - 9) / 2.0f,
                9.0f, 9.0f);
}

// Returns the font unchanged when its face can show the whole text, otherwise a copy with the
// default sans-serif name and the same height and style. One missing character switches the whole
// text, so a string is not given two faces. Outlines are built anew on every call, so the cost
// grows with the length of the text.
juce::Font LoquenLookAndFeel::getFontForText(const juce::Font& font, const juce::String& text) {
  if (font.getTypefaceName() != "Arial") return font;
  auto typeface = getTypefaceForFont(font);
  if (typeface == nullptr) return font;
  // Turns the outline into a string so that two shapes can be compared for equality. A character
  // for which no glyph comes back gives an empty string.
  const auto outlineOf = [&typeface](juce::juce_wchar character) {
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
    juce::Path outline;
    if (!glyphs.isEmpty()) typeface->getOutlineForGlyph(glyphs.getFirst(), outline);
    return outline.toString();
  };
  // A character the face lacks is drawn as its "missing glyph" box, the
  // shape it gives a noncharacter.
  const auto missing = outlineOf(0xfffe);
  for (auto p = text.getCharPointer(); !p.isEmpty();) {
    const auto character = p.getAndAdvance();
    // Whitespace has no outline and would otherwise be taken for a missing character.
    if (juce::CharacterFunctions::isWhitespace(character)) continue;
    const auto outline = outlineOf(character);
    if (outline.isEmpty() || outline == missing) {
      juce::Font fallback(font);
      fallback.setTypefaceName(juce::Font::getDefaultSansSerifFontName());
      return fallback;
    }
  }
  return font;
}

void LoquenLookAndFeel::drawEditorTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                            bool isMouseDown, juce::Drawable* icon) {
  const float c = isMouseOver || isMouseDown ? 0.2f : 0.0f;
  const bool disabled = !button.isEnabled();
  // The whole tab is painted into a layer and blended at half strength, so overlapping parts fade
  // as one. The layer must be closed below, so an early return in between would leave it open.
  if (disabled) g.beginTransparencyLayer(0.5f);
  const auto bounds = button.getLocalBounds().toFloat();
  const auto tabColour = button.getTabBackgroundColour();
  const bool front = button.isFrontTab();
  g.setColour(tabColour.brighter(c));
  g.fillRoundedRectangle(bounds, 4.0f);
  g.setColour(front ? tabColour.brighter(c) : findColour(SchemeIds::tabBody).brighter(c));
  // Covers everything from y = 6 down, past the corner radius of 4, which squares off the lower
  // corners. On a back tab this part has the body colour, so the tab's own colour remains as a
  // strip along the top.
  g.fillRect(bounds.withTrimmedTop(6.0f));
  const int h = button.getHeight();
  g.setColour(findColour(front ? SchemeIds::tabTextFront : SchemeIds::tabText));
  g.setFont(juce::Font("Arial", 15.0f, juce::Font::plain));
  // The text starts to the right of the icon: at a height of 24 the icon spans x from 4 to 22, the
  // text begins at 26 and its baseline is at 18.
  g.drawSingleLineText(button.getButtonText(), h + 2, 3 * h / 4);
  if (icon != nullptr)
    icon->drawWithin(g, {4.0f, 6.0f, static_cast<float>(h - 6), static_cast<float>(h - 8)},
                     juce::RectanglePlacement::centred, 1.0f);
  if (disabled) g.endTransparencyLayer();
}

std::unique_ptr<juce::Drawable> LoquenLookAndFeel::parseIcon(const juce::String& svg, juce::Colour colour) {
  auto drawable = drawableFromSvg(svg);
  if (drawable == nullptr) return nullptr;
  // White parts of the drawing act as the mask for the tint; other colours stay. When white is
  // asked for there is nothing to replace.
  if (colour != juce::Colours::white) drawable->replaceColour(juce::Colours::white, colour);
  return drawable;
}

// The colour is fixed when the icon is made, so icons have to be created again after a theme
// change. The result is null when the drawing could not be parsed.
std::unique_ptr<juce::Drawable> LoquenLookAndFeel::createIcon(int iconId) {
  return parseIcon(getIconSvg(iconId), findColour(LoquenLookAndFeelImpl::iconColourId(iconId)));
}

// Reaches windows on the desktop, and JUCE passes the change on to their children. The count is
// read again on each pass and the pointer is checked, because a window may close in response.
void sendLookAndFeelChangeToAllWindows() {
  auto& desktop = juce::Desktop::getInstance();
  for (int i = 0; i < desktop.getNumComponents(); ++i)
    if (auto* window = desktop.getComponent(i)) window->sendLookAndFeelChange();
}

juce::Font getThemedFontSize13(juce::Component*) { return juce::Font(13.0f); }
juce::Font getThemedFontSize14(juce::Component*) { return juce::Font(14.0f); }

}  // namespace loquen
