/*
 * Puts the circle and bar style views on two icon tabs and keeps both bound to the same waypoint,
 * so that either is current when its tab comes to the front. Tab buttons are made by index, which
 * ties the order of the addTab calls to the icons in createTabButton. A tab change is sent on as a
 * look-and-feel change, which makes the buttons parse their icons again in the colour of their new
 * state. The tab bar is narrowed after each base layout.
 */
#include "panels/parameter_panel/style_parameter_component.h"

#include <algorithm>

#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

// Look-and-feel colour ids: the front tab, the other tabs, the line under
// the tabs.
constexpr int kFrontTabColourId = 0;
constexpr int kBackTabColourId = 18;
constexpr int kTabLineColourId = 21;
// The tab bar leaves room on its left for the section's heading.
constexpr int kTabBarLeftInset = 187;
constexpr int kTabBarRightInset = 15;

// Lightens a colour by shrinking each channel's distance to 255 by a factor of 1.2: 135 becomes
// 255 - 120 / 1.2 = 155, and 255 stays. Alpha is kept.
juce::Colour raised(juce::Colour c) {
  auto lift = [](juce::uint8 v) { return static_cast<juce::uint8>(255.0 - (255.0 - v) / 1.2); };
  return juce::Colour(lift(c.getRed()), lift(c.getGreen()), lift(c.getBlue()), c.getAlpha());
}

}  // namespace

// The even-odd rule leaves the inner circle unfilled, which turns the disc into a ring.
const char* const StyleParameterComponent::kRingIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 15.9"><path fill="#fff" fill-rule="evenodd" )"
    R"(d="M8 0A7.95 7.95 0 0 1 15.9 8A7.95 7.95 0 0 1 7.9 15.9A7.95 7.95 0 0 1 0 7.9A7.95 7.95 0 0 1 8 0Z)"
    R"(M8 3A4.95 4.95 0 0 1 12.9 8A4.95 4.95 0 0 1 7.9 12.9A4.95 4.95 0 0 1 3 7.9A4.95 4.95 0 0 1 8 3Z"/></svg>)";
const char* const StyleParameterComponent::kBarsIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 18 15.9"><path fill="#fff" fill-rule="evenodd" )"
    R"(d="M0 0H3V15.9H0ZM5 0H8V15.9H5ZM10 0H13V15.9H10ZM15 0H18V15.9H15Z"/></svg>)";

StyleTabBarButton::StyleTabBarButton(const juce::String& name, juce::TabbedButtonBar& bar,
                                     const juce::String& svgText)
    : juce::TabBarButton(name, bar), svg(svgText) {
  updateIcon();
}

void StyleTabBarButton::updateIcon() {
  // The colour is fixed when the text is parsed, so a change of toggle state shows only after this
  // runs again.
  auto parsed = LoquenLookAndFeel::parseIcon(svg, getToggleState() ? juce::Colours::black : juce::Colours::white);
  if (parsed != nullptr) icon = std::move(parsed);
  repaint();
}

void StyleTabBarButton::paintButton(juce::Graphics& g, bool over, bool down) {
  const bool disabled = !isEnabled();
  // The layer fades face and icon together; it has to be closed by the matching call at the end.
  if (disabled) g.beginTransparencyLayer(0.5f);
  juce::Colour base = findColour(getToggleState() ? kFrontTabColourId : kBackTabColourId);
  if (over || down) base = raised(base);
  const float w = static_cast<float>(std::max(0, getWidth() - 4));
  const float h = static_cast<float>(getHeight());
  g.setColour(base);
  g.fillRoundedRectangle(2.0f, 0.0f, w, h, 4.0f);
  // This square fill from y = 4 down covers the lower rounded corners, leaving only the top ones
  // round.
  g.fillRect(2.0f, 4.0f, w, std::max(0.0f, h - 4.0f));
  if (icon != nullptr) {
    const juce::Rectangle<float> area(5.0f, 5.0f, static_cast<float>(std::max(0, getWidth() - 10)),
                                      static_cast<float>(std::max(0, getHeight() - 10)));
    icon->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
  }
  if (disabled) g.endTransparencyLayer();
}

StyleParameterComponent::StyleParameterComponent(LoquenProcessorEditor& owner)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop),
      LoquenComponentCommonImpl<StyleParameterComponent>(&owner),
      barContent(owner),
      circleContent(owner) {
  // The contents and viewports are members, so both setViewedComponent and addTab are told not to
  // delete them.
  barViewport.setViewedComponent(&barContent, false);
  circleViewport.setViewedComponent(&circleContent, false);
  addTab("Circle", juce::Colours::transparentBlack, &circleViewport, false);
  addTab("Bar", juce::Colours::transparentBlack, &barViewport, false);
  setTabBarDepth(kTabBarDepth);
  setOutline(0);
  resized();
  repaint();
  getTabbedButtonBar().setColour(juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
  getTabbedButtonBar().setColour(juce::TabbedButtonBar::frontTextColourId, findColour(kFrontTabColourId));
  // Only the front tab's viewport is a child of this component, so the hidden one would miss a
  // change passed down the component tree; both are called directly.
  circleViewport.lookAndFeelChanged();
  barViewport.lookAndFeelChanged();
  circleContent.updateContent();
  barContent.updateContent();
}

StyleParameterComponent::~StyleParameterComponent() {
  // Members are destroyed before the tabbed base class, so the tabs must let go of the viewports
  // first, and the viewports of their contents.
  clearTabs();
  barViewport.setViewedComponent(nullptr, false);
  circleViewport.setViewedComponent(nullptr, false);
}

void StyleParameterComponent::setStyleWaypoint(const StyleWaypoint& waypoint) {
  circleContent.setStyleWaypoint(waypoint);
  barContent.setStyleWaypoint(waypoint);
}

void StyleParameterComponent::updateContents() {
  circleContent.updateContent();
  barContent.updateContent();
}

int StyleParameterComponent::getPreferredHeight() const {
  // Both views count, not just the visible one, so switching tabs leaves the height alone:
  // contents of 120 and 200 give 230.
  return std::max(barContent.getContentHeight(), circleContent.getContentHeight()) + kTabBarDepth;
}

juce::TabBarButton* StyleParameterComponent::createTabButton(const juce::String& name, int index) {
  // The tab bar takes ownership of the returned button. Index 0 is "Circle" and 1 is "Bar", as
  // added in the constructor.
  if (index == 0) return new StyleTabBarButton(name, getTabbedButtonBar(), kRingIconSvg);
  if (index == 1) return new StyleTabBarButton(name, getTabbedButtonBar(), kBarsIconSvg);
  return nullptr;
}

void StyleParameterComponent::currentTabChanged(int, const juce::String&) { sendLookAndFeelChange(); }

void StyleParameterComponent::resized() {
  // The base layout puts the bar back at full width each time; without it the insets would add up
  // over repeated calls.
  juce::TabbedComponent::resized();
  auto& bar = getTabbedButtonBar();
  const auto b = bar.getBounds();
  const int left = b.getX() + kTabBarLeftInset;
  // At a width of 600 the bar runs from 187 to 585, 398 wide. At 200 the result would be -2, so it
  // is held at 0.
  bar.setBounds(left, b.getY(), std::max(0, b.getRight() - kTabBarRightInset - left), b.getHeight());
}

void StyleParameterComponent::paint(juce::Graphics& g) {
  g.setColour(findColour(kTabLineColourId));
  // The line sits directly under the tab bar and stops 4 pixels short of each side. The base paint
  // is not called, so its background and outline are not drawn.
  g.fillRect(4, kTabBarDepth, getWidth() - 8, 1);
}

}  // namespace loquen
