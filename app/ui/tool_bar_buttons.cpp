/*
 * Supplies the icon buttons and the drop-down button of a tool bar. The icon buttons copy their
 * own colour ids onto the ids JUCE paints with and fetch their icons from the look-and-feel. Both
 * steps run at construction and again on every look-and-feel change, because the copied colours
 * and images would otherwise stay as they were. The drop-down button looks its colours up on each
 * paint instead.
 */
#include "ui/tool_bar_buttons.h"

#include "ui/loquen_look_and_feel.h"

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

ToolButtonBase::ToolButtonBase(const juce::String& componentId)
    : juce::DrawableButton(componentId, juce::DrawableButton::ImageOnButtonBackground) {
  setComponentID(componentId);
}

void ToolButtonBase::applyColours() {
  // The background ids here are this class's own, which hide the ones of the same name in
  // juce::DrawableButton.
  setColour(juce::TextButton::buttonColourId, findColour(backgroundColourId));
  setColour(juce::TextButton::buttonOnColourId, findColour(backgroundOnColourId));
  setColour(juce::TextButton::textColourOffId, findColour(iconColourId));
  setColour(juce::TextButton::textColourOnId, findColour(iconOnColourId));
}

juce::Rectangle<float> ToolButtonBase::getImageBounds() const {
  // A 32 × 28 button leaves a 20 × 16 image at (6, 6); below 12 pixels the size stops at 0.
  return juce::Rectangle<int>(iconInset, iconInset, juce::jmax(0, getWidth() - 2 * iconInset),
                              juce::jmax(0, getHeight() - 2 * iconInset))
      .toFloat();
}

std::unique_ptr<juce::Drawable> ToolButtonBase::makeIcon(int iconNumber) {
  if (auto* own = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel())) return own->createIcon(iconNumber);
  LoquenLookAndFeel temporary;
  return temporary.createIcon(iconNumber);
}

ToolButton::ToolButton(const juce::String& componentId, int iconNumber) : ToolButtonBase(componentId), icon(iconNumber) {
  refresh();
}

void ToolButton::lookAndFeelChanged() {
  ToolButtonBase::lookAndFeelChanged();
  refresh();
}

void ToolButton::refresh() {
  applyColours();
  const auto image = makeIcon(icon);
  // setImages makes its own copies, so the icon can be freed when this function returns.
  setImages(image.get());
}

ToggleToolButton::ToggleToolButton(const juce::String& componentId, int offIconNumber, int onIconNumber)
    : ToolButtonBase(componentId), offIcon(offIconNumber), onIcon(onIconNumber) {
  setClickingTogglesState(true);
  refresh();
}

void ToggleToolButton::lookAndFeelChanged() {
  ToolButtonBase::lookAndFeelChanged();
  refresh();
}

void ToggleToolButton::refresh() {
  applyColours();
  const auto off = makeIcon(offIcon);
  const auto on = makeIcon(onIcon);
  // The null entries are the over, down and disabled images, for which JUCE falls back to the
  // normal ones.
  setImages(off.get(), nullptr, nullptr, nullptr, on.get());
}

DropDownButton::DropDownButton(const juce::String& componentId) : juce::Button(componentId) {
  setComponentID(componentId);
}

juce::Path DropDownButton::makeArrow(int width, int height) {
  // Integer halving keeps the top edge on a whole pixel: 17 × 25 gives (2, 12), (8.5, 16) and (15,
  // 12).
  const float middle = static_cast<float>(height / 2);
  juce::Path arrow;
  arrow.startNewSubPath(2.0f, middle);
  arrow.lineTo(static_cast<float>(width) / 2.0f, middle + 4.0f);
  arrow.lineTo(static_cast<float>(width - 2), middle);
  arrow.closeSubPath();
  return arrow;
}

void DropDownButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  getLookAndFeel().drawButtonBackground(g, *this, findColour(backgroundColourId), highlighted, down);
  g.setColour(findColour(arrowColourId));
  g.strokePath(makeArrow(getWidth(), getHeight()), juce::PathStrokeType(1.0f));
}

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase
