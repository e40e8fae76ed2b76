#pragma once

// The lower strip of the main window in which the user edits the first
// selected sentence: a resize edge, a row of tool buttons, the sentence
// transport and six tabs (accent, style, volume, pitch, alpha, huskiness),
// the sentence editor in a timeline viewport, and the scroll bars and zoom
// sliders of the time axis (bottom) and of the curve rows' value axis
// (right, shown only while a curve row is on top).
//
// The panel is both axis owners of the sentence editor: the horizontal
// zoom slider gives the pixels per tick, the horizontal scroll bar (in
// seconds) the visible time range; the vertical zoom slider and scroll bar
// are handed to the curve row that is shown. The play range (chosen with
// the time-selection tool on the ruler or the layer) is the sentence
// player's loop range.
//
// File map: utterance_editor_panel.cpp (construction, layout, tabs, tools,
// tooltips, commands), utterance_editor_panel_axes.cpp (both axes, the
// content extent, scrolling and the wheel rules of the scroll bars),
// utterance_editor_panel_play_range.cpp (binding, play range, player).

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "editor/panel_placeholders.h"
#include "editor/selection_listener.h"
#include "panels/timeline/timeline_vertical_scale_slider.h"
#include "panels/timeline/virtual_timeline_viewport.h"
#include "panels/utterance_editor/play_range_owner.h"
#include "panels/utterance_editor/utterance_component_impl.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "ui/loquen_scale_slider.h"
#include "ui/tool_bar_buttons.h"

namespace loquen {

class UtteranceEditorPanel : public UtteranceEditorPanelBase,
                             public juce::ApplicationCommandTarget,
                             public juce::Button::Listener,
                             public juce::ScrollBar::Listener,
                             public juce::Slider::Listener,
                             public TimelineScaleSliderAndScrollBar,
                             public TimelineVerticalScaleSliderAndScrollBar,
                             public UtteranceListener,
                             public SelectionListener,
                             public UtteranceComponentImpl<UtteranceEditorPanel>,
                             public UtteranceEditorImpl::PlayRangeOwner {
 public:
  static constexpr int resizerHeight = 5;
  static constexpr int toolRowHeight = 32;
  static constexpr int buttonWidth = 32;
  static constexpr int buttonGroupGap = 16;
  static constexpr int maximumSliderLength = 100;
  static constexpr int backgroundColourId = 1173;
  static constexpr int firstTabColourId = 1103;
  static constexpr double initialPixelsPerSecond = 500.0;
  static constexpr double timeScrollLimitSeconds = 900.0;

  class TabbedButtonBar : public juce::TabbedButtonBar {
   public:
    class TabBarButton : public juce::TabBarButton {
     public:
      TabBarButton(const juce::String& name, juce::TabbedButtonBar& bar, int normalIconId, int currentIconId);
      void lookAndFeelChanged() override;
      void paintButton(juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
      void clicked(const juce::ModifierKeys& mods) override;
      // The icon square, the name and a small margin (see `nameWidth`).
      int getBestTabLength(int depth) override;
      // The whole button takes clicks: the tabs stand edge to edge.
      bool hitTest(int x, int y) override;
      // The width the look-and-feel's tab painter needs from the name's
      // start (x = depth + 2) to its end: the name in Arial of height 15.
      int nameWidth() const;

     private:
      const int normalIconId, currentIconId;
      std::unique_ptr<juce::Drawable> normalIcon, currentIcon;
    };

    explicit TabbedButtonBar(UtteranceEditorPanel& owner);
    juce::TabBarButton* createTabButton(const juce::String& name, int index) override;
    void currentTabChanged(int index, const juce::String& name) override;
    // Lays the tabs out edge to edge from the left, each as wide as its icon
    // and name need; see the .cpp.
    void resized() override;

   private:
    UtteranceEditorPanel& panel;
  };

  class HorizontalScrollBar : public juce::ScrollBar {
   public:
    HorizontalScrollBar() : juce::ScrollBar(false) {}
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  };

  class VerticalScrollBar : public juce::ScrollBar {
   public:
    VerticalScrollBar() : juce::ScrollBar(true) {}
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  };

  explicit UtteranceEditorPanel(LoquenProcessorEditor& editor);
  ~UtteranceEditorPanel() override;

  // ---- What the main editor calls ----
  void setTab(int index);
  void showTab(int index) override { setTab(index); }
  void showAdjacentTab(bool previous) override;
  int getCurrentTab() const override { return tabBar.getCurrentTabIndex(); }
  // 0 selection, 1 draw, 2 line, 3 eraser, 4 time selection.
  void selectTool(int index) override;
  int getCurrentTool() const override;
  juce::Button& getLoopButton() override { return loopButton; }
  std::optional<juce::Range<int64_t>> getTimeSelection() const override;
  void setTimeSelection(juce::Range<int64_t> ticks, bool keepPosition) override;
  int64_t getCursorPosition() const override { return getPlayPosition(); }
  void setCursorPosition(int64_t ticks) override;
  bool selectStyleWaypoint(const StyleWaypoint& waypoint) override;
  const StyleWaypoint& getSelectedWaypoint() const override;
  void addStyleWaypointSelectionListener(UtteranceEditorImpl::StyleWaypointSelectionListener* listener) override {
    sentenceEditor.getStyleEditor().addSelectionListener(listener);
  }
  void removeStyleWaypointSelectionListener(UtteranceEditorImpl::StyleWaypointSelectionListener* listener) override {
    sentenceEditor.getStyleEditor().removeSelectionListener(listener);
  }

  // ---- PlayRangeOwner ----
  UtteranceEditorImpl::PlayRange getPlayRange() const override { return playRange; }
  void setPlayRange(juce::Range<int64_t>& range, bool keepPosition) override;
  void clearPlayRange() override;
  int64_t getSentenceDuration() const override;
  int64_t getPlayPosition() const override;
  void setPlayPositionInSeconds(double seconds) override;
  bool isTimeSelectionToolActive() const override { return timeSelectionToolButton.getToggleState(); }

  // ---- Horizontal axis ----
  double getScale() const override;
  void forwardWheelToScaleSlider(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  TickRange getTotalTimeRange() const override;
  TickRange getVisibleTimeRange() const override;
  void setVisibleTimeRange(juce::int64 start, juce::int64 length, juce::NotificationType notification) override;
  void setVisibleTimeStart(juce::int64 start, juce::NotificationType notification) override;

  // ---- Vertical axis ----
  void setScaleRange(juce::Range<double> range) override;
  juce::Range<double> getScaleRange() const override;
  void setVerticalScale(double scale, juce::NotificationType notification) override;
  double getVerticalScale() const override;
  void scaleSliderMouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  void setScrollRangeLimits(juce::Range<double> range, juce::NotificationType notification) override;
  juce::Range<double> getScrollRangeLimits() const override;
  void setScrollRange(juce::Range<double> range, juce::NotificationType notification) override;
  void setScrollRangeStart(double start, juce::NotificationType notification) override;
  juce::Range<double> getScrollRange() const override;

  // Sizes the viewport's content for the bound sentence and the zoom.
  void updateHorizontalExtent();

  // ---- Commands ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

  // ---- Listeners ----
  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;
  void utteranceAnalysedDataChanged(const Utterance& utterance) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;
  void buttonClicked(juce::Button* button) override;
  void sliderValueChanged(juce::Slider* slider) override;
  void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

  // ---- juce::Component ----
  void lookAndFeelChanged() override;
  void paint(juce::Graphics& g) override;
  void resized() override;

  void updateTooltips();

  // ---- Parts ----
  UtteranceEditor& getUtteranceEditor() noexcept { return sentenceEditor; }
  VirtualTimelineViewport& getViewport() noexcept { return viewport; }
  TabbedButtonBar& getTabBar() noexcept { return tabBar; }
  juce::Button& getSelectionToolButton() noexcept { return selectionToolButton; }
  juce::Button& getDrawToolButton() noexcept { return drawToolButton; }
  juce::Button& getLineToolButton() noexcept { return lineToolButton; }
  juce::Button& getEraserToolButton() noexcept { return eraserToolButton; }
  juce::Button& getTimeSelectionToolButton() noexcept { return timeSelectionToolButton; }
  juce::Button& getRewindButton() noexcept { return rewindButton; }
  juce::Button& getPlayButton() noexcept { return playButton; }
  juce::Button& getPauseButton() noexcept { return pauseButton; }
  HorizontalScrollBar& getHorizontalScrollBar() noexcept { return horizontalScrollBar; }
  LoquenScaleSlider& getHorizontalScaleSlider() noexcept { return horizontalScaleSlider; }
  VerticalScrollBar& getVerticalScrollBar() noexcept { return verticalScrollBar; }
  LoquenScaleSlider& getVerticalScaleSlider() noexcept { return verticalScaleSlider; }
  juce::ResizableEdgeComponent& getResizer() noexcept { return resizer; }

 private:
  // The tab bar's change handler: raises the tab's rows.
  void tabChanged(int index);
  // The five tool buttons in the order selection, draw, line, eraser, time selection.
  std::array<LoquenProcessorEditorImpl::EditorBase::ToggleToolButton*, 5> getToolButtons();
  // The clamp of an active range after a durations change.
  void clampPlayRangeToDuration();
  NestedAudioPlayer* getPlayer() const;

  TabbedButtonBar tabBar;
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton selectionToolButton{"selection button", 10, 11};
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton drawToolButton{"draw button", 12, 13};
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton lineToolButton{"line button", 14, 15};
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton eraserToolButton{"eraser button", 16, 17};
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton timeSelectionToolButton{"time selection tool button", 18, 19};
  LoquenProcessorEditorImpl::EditorBase::ToolButton rewindButton{"rewind button", 5};
  LoquenProcessorEditorImpl::EditorBase::ToolButton playButton{"play button", 3};
  LoquenProcessorEditorImpl::EditorBase::ToolButton pauseButton{"pause button", 4};
  LoquenProcessorEditorImpl::EditorBase::ToggleToolButton loopButton{"loop button", 32, 33};
  HorizontalScrollBar horizontalScrollBar;
  LoquenScaleSlider horizontalScaleSlider{false};
  VerticalScrollBar verticalScrollBar;
  LoquenScaleSlider verticalScaleSlider{true};
  double verticalScale = 1.0;
  UtteranceEditor sentenceEditor;
  VirtualTimelineViewport viewport;
  UtteranceEditorImpl::PlayRange playRange;
  juce::ResizableEdgeComponent resizer{this, nullptr, juce::ResizableEdgeComponent::topEdge};

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceEditorPanel)
};

}  // namespace loquen
