#pragma once

// The "Style" section of the parameter panel: the two style views, each in
// its own viewport, on two icon tabs (a ring for "Circle", bars for "Bar").
// The panel hands both views the waypoint to edit and sizes the section by
// getPreferredHeight.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "panels/common/loquen_component_common_impl.h"
#include "panels/parameter_panel/bar_style_content.h"
#include "panels/parameter_panel/circle_style_content.h"
#include "editor/style_waypoint_selection_listener.h"
#include "ui/loquen_viewport.h"

namespace loquen {

// A tab of the style section: an icon on a face whose top corners are
// rounded; the front tab's icon is black, the others' white.
class StyleTabBarButton : public juce::TabBarButton {
 public:
  StyleTabBarButton(const juce::String& name, juce::TabbedButtonBar& bar, const juce::String& svgText);

  // Parses the SVG text again (black for the front tab); a text that does
  // not parse keeps the previous icon.
  void updateIcon();
  juce::Drawable* getIcon() const noexcept { return icon.get(); }

  void lookAndFeelChanged() override { updateIcon(); }
  void paintButton(juce::Graphics& g, bool over, bool down) override;

 private:
  std::unique_ptr<juce::Drawable> icon;
  juce::String svg;
};

class StyleParameterComponent : public juce::TabbedComponent,
                                public UtteranceEditorImpl::StyleWaypointSelectionListener,
                                private LoquenComponentCommonImpl<StyleParameterComponent> {
 public:
  explicit StyleParameterComponent(LoquenProcessorEditor& editor);
  ~StyleParameterComponent() override;

  void setStyleWaypoint(const StyleWaypoint& waypoint);
  void selectedStyleWaypointChanged(const StyleWaypoint& waypoint) override { setStyleWaypoint(waypoint); }
  void updateContents();
  // The taller view's content height plus the tab bar.
  int getPreferredHeight() const;

  BarStyleContent& getBarContent() noexcept { return barContent; }
  CircleStyleContent& getCircleContent() noexcept { return circleContent; }

  static constexpr int kTabBarDepth = 30;
  static const char* const kRingIconSvg;
  static const char* const kBarsIconSvg;

 protected:
  void currentTabChanged(int index, const juce::String& name) override;
  juce::TabBarButton* createTabButton(const juce::String& name, int index) override;

 public:
  void paint(juce::Graphics& g) override;
  void resized() override;

 private:
  BarStyleContent barContent;
  LoquenViewport barViewport;
  CircleStyleContent circleContent;
  LoquenViewport circleViewport;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StyleParameterComponent)
};

}  // namespace loquen
