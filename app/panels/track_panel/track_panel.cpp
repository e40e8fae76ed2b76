/*
 * Lays out the track panel and keeps its timeline views on one horizontal position and one zoom.
 * The zoom slider holds pixels per tick and the horizontal scroll bar holds seconds; updateZoom()
 * derives content widths and the visible range from the two. Moving the bar moves the ruler, and
 * timelineViewportScrolled() brings the rows, cursor, selection layer and dragger to the position
 * of whichever viewport scrolled. Rows come and go with the list, so code that touches them asks
 * the list box for its current rows, and the drop areas are matched to them again after layout,
 * vertical scrolling or a track change.
 */
#include "panels/track_panel/track_panel.h"

#include "data/ticks.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/audio_track_file_drop_area.h"
#include "panels/track_panel/intertrack_dragger.h"
#include "panels/track_panel/timeline_cursor.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel_splitter.h"
#include "panels/track_panel/track_timeline_ruler.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

#include <cmath>

namespace loquen {

namespace {

constexpr double ticksPerSecondD = static_cast<double>(kTicksPerSecond);
constexpr double hourSeconds = 3600.0;
constexpr int rulerRowHeight = 20;
constexpr int bottomEdgeHeight = 5;
constexpr int maximumZoomSliderWidth = 100;
constexpr int maximumAddButtonSize = 20;

// Halves round up, towards positive infinity, so 2.5 ticks become 3 and -2.5 become -2.
juce::int64 secondsToTicksRounded(double seconds) {
  return static_cast<juce::int64>(std::floor(seconds * ticksPerSecondD + 0.5));
}

std::unique_ptr<juce::DrawableButton> makeAddTrackButton() {
  auto button = std::make_unique<juce::DrawableButton>("TrackPanel::Button", juce::DrawableButton::ImageOnButtonBackground);
  const char* svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 12 12\"><polygon fill=\"#ffffff\" fill-rule=\"evenodd\" "
      "points=\"12,5 7,5 7,0 5,0 5,5 0,5 0,7 5,7 5,12 7,12 7,7 12,7\"/></svg>";
  // The button keeps its own copy of the drawable, so the parsed one may die at the end of the
  // statement. If parsing fails, the button comes back without an image.
  if (auto xml = juce::XmlDocument::parse(svg))
    if (auto drawable = juce::Drawable::createFromSVG(*xml)) button->setImages(drawable.get());
  return button;
}

}  // namespace

TrackPanel::TrackPanel(LoquenProcessorEditor& editorToUse)
    : loquen::TrackPanelBase(editorToUse.getProcessor(), &editorToUse.getMixPlayer()),
      LoquenComponentCommonImpl<TrackPanel>(&editorToUse) {
  // The model must exist before the list box that reads from it, and so must the ruler, which is
  // the list's wheel target.
  listModel = std::make_unique<TrackPanelImpl::TrackListModel>(editor, this, this);
  listModel->setRowXOffset(timelineXOffset);
  addTrackButton = makeAddTrackButton();
  rulerViewport = std::make_unique<TrackPanelImpl::TrackTimelineRuler>(editor, this, this);
  rulerViewport->setXOffset(timelineXOffset);
  rulerViewport->getRuler().setXOffset(timelineXOffset);
  listBox = std::make_unique<TrackPanelImpl::ListBox>(*listModel, &rulerViewport->getRuler());
  scrollBar.setSingleStepSize(0.2);
  scrollBar.setAlwaysOnTop(true);
  // Limits given in pixels per second are divided by the ticks per second because the slider's
  // value is pixels per tick. Half of the slider's travel lies below 100 pixels per second.
  zoomSlider.setRange(minimumPixelsPerSecond / ticksPerSecondD, maximumPixelsPerSecond / ticksPerSecondD);
  zoomSlider.setSkewFactorFromMidPoint(100.0 / ticksPerSecondD);
  zoomSlider.setDoubleClickReturnValue(true, initialPixelsPerSecond / ticksPerSecondD);
  zoomSlider.setValue(initialPixelsPerSecond / ticksPerSecondD, juce::dontSendNotification);
  zoomSlider.setAlwaysOnTop(true);
  cursor = std::make_unique<TrackPanelImpl::TimelineCursor>(this);
  cursor->setXOffset(timelineXOffset);
  layer = std::make_unique<TrackPanelImpl::TrackTimeSelectionLayer>(this, 0);
  layer->setXOffset(timelineXOffset);
  router.setTarget(layer.get());
  splitter = std::make_unique<TrackPanelImpl::Splitter>();
  // Only the x and the width matter here; resized() fills in the height. The splitter has no
  // parent yet, so this does not reach childBoundsChanged() while the panel is half built.
  splitter->setBounds(initialSplitterX, 0, splitterWidth, 0);
  dragger = std::make_unique<TrackPanelImpl::IntertrackDragger>(this, this);
  dragger->setXOffset(timelineXOffset);
  dragger->getTimeline().setXOffset(timelineXOffset);

  // The order sets the stacking: later children lie above earlier ones, so the cursor and the
  // router cover the list. The scroll bar and zoom slider stay in front through setAlwaysOnTop(),
  // and the dragger starts hidden.
  addAndMakeVisible(*addTrackButton);
  addAndMakeVisible(*rulerViewport);
  addAndMakeVisible(*layer);
  addAndMakeVisible(*listBox);
  addAndMakeVisible(scrollBar);
  addAndMakeVisible(zoomSlider);
  addAndMakeVisible(*cursor);
  addAndMakeVisible(router);
  addAndMakeVisible(*splitter);
  addChildComponent(*dragger);
  addAndMakeVisible(bottomEdge);

  addTrackButton->onClick = [safe = juce::Component::SafePointer<TrackPanel>(this)] {
    if (safe != nullptr) safe->showAddTrackMenu();
  };
  lookAndFeelChanged();
  listBox->getVerticalScrollBar().addListener(this);
  scrollBar.addListener(this);
  zoomSlider.addListener(this);
  editor->addSelectionListener(this);
  projectMonitor.setNode(editor->getPluginData());
  projectMonitor.addListener(this);
  processor.getEndTimeBroadcaster().add(this);
  // Comes last because it ends in resized(), which uses nearly all the children created above.
  updateTrackList();
}

TrackPanel::~TrackPanel() {
  processor.getEndTimeBroadcaster().remove(this);
  projectMonitor.removeListener(this);
  editor->removeSelectionListener(this);
  zoomSlider.removeListener(this);
  scrollBar.removeListener(this);
  listBox->getVerticalScrollBar().removeListener(this);
  router.setTarget(nullptr);
  // The drop areas were built on audio rows, so they go before the list box destroys those rows.
  dropAreas.clear();
  dragger->setVisible(false);
  // The rows and the ruler go first: their viewports still reach the slider
  // and the scroll bar while they are taken apart.
  listBox.reset();
  rulerViewport.reset();
}

juce::Component& TrackPanel::getSplitter() { return *splitter; }

int TrackPanel::getScrollBarWidth() { return getLookAndFeel().getDefaultScrollbarWidth(); }

// The x where the timeline begins, in panel coordinates. It follows the splitter as that is
// dragged.
int TrackPanel::getTimelineLeft() { return splitter->getX() + splitter->getWidth(); }

void TrackPanel::paint(juce::Graphics& g) { g.fillAll(findColour(backgroundColourId)); }

void TrackPanel::lookAndFeelChanged() {
  addTrackButton->setColour(juce::DrawableButton::backgroundColourId, findColour(addTrackButtonColourId));
  addTrackButton->setTooltip(TRANS("Add Track"));
}

// Dragging the splitter lays the panel out again. resized() sets the splitter's bounds itself and
// may come back here once, but the nested pass sets equal bounds, which sends no further change.
void TrackPanel::childBoundsChanged(juce::Component* child) {
  if (child == splitter.get()) resized();
}

// Each height is cut from what is left, so a tiny panel gives zeros, not negative sizes. With 800
// x 400, a splitter at 200 that is 4 wide and scroll bars of 8, the bottom edge takes 5 and the
// ruler 20. The list starts at 21 and is 366 high, and the bottom bar sits at 387.
void TrackPanel::resized() {
  const int w = getWidth(), h = getHeight();
  const int sbw = getScrollBarWidth();
  const int e = std::min(h, bottomEdgeHeight);
  bottomEdge.setBounds(0, h - e, w, e);
  const int h1 = h - e;
  const int sx = splitter->getX(), sw = splitter->getWidth();
  splitter->setBounds(sx, 0, sw, std::max(h1, 0));
  const int r = std::min(h1, rulerRowHeight);
  const int h2 = h1 - r;
  const int c = std::min(w, sx);
  const int b = std::min(c, maximumAddButtonSize);
  addTrackButton->setBounds(c - b, 0, b, r);
  const int xt = sx + sw;
  const int wt = std::max(0, w - xt);
  const int g = std::min(1, h2);
  const int yl = r + g;
  const int h3 = h2 - g;
  const int hs = std::min(h3, sbw);
  const int hl = h3 - hs;
  const int ys = yl + hl;
  listBox->setBounds(0, yl, w, hl);
  // Read only after the list has its new height, since that height can show or hide the vertical
  // bar.
  const int v = listBox->getVerticalScrollBar().isVisible() ? sbw : 0;
  const int t = wt - std::min(wt, v);
  rulerViewport->setBounds(xt, 0, t, r);
  // The slider gets at most half of the row: with t = 120 it is 60 wide and leaves 60 for the
  // scroll bar.
  const int u = std::min({maximumZoomSliderWidth, t / 2, t});
  zoomSlider.setBounds(xt + t - u, ys, u, hs);
  scrollBar.setBounds(xt, ys, t - u, hs);
  // The model's width serves rows made later; rows that already exist must be told directly.
  listModel->setHeaderWidth(sx);
  for (auto* row : listBox->getRowComponents()) row->setHeaderWidth(sx);
  cursor->setBounds(xt, yl, std::max(0, wt - v), hl);
  layer->setBounds(xt, yl, std::max(0, wt - v), hl);
  router.setBounds(xt, yl, wt, hl);
  updateDropAreas();
  auto* listViewport = listBox->getViewport();
  const int listContentHeight =
      listViewport->getViewedComponent() != nullptr ? listViewport->getViewedComponent()->getHeight() : 0;
  dragger->setBounds(xt, listBox->getY(), std::max(0, std::max(0, listBox->getRight() - xt) - v), listBox->getHeight());
  dragger->setContentSize(std::max<juce::int64>(0, rulerViewport->getAdapter().getVirtualBounds().getWidth()),
                          std::max(0, listContentHeight));
  dragger->setViewPositionQuietly(this, rulerViewport->getViewPosition().x, listViewport->getViewPositionY());
  updateZoom();
}

void TrackPanel::sliderValueChanged(juce::Slider* slider) {
  if (slider == &zoomSlider) updateZoom();
}

// Fits the content widths and the visible range to the current scale. The start of the view stays
// put and its end moves, unless that would run past the limit.
void TrackPanel::updateZoom() {
  const double pps = getScale() * ticksPerSecondD;
  if (pps <= 0.0) return;
  const int sbw = getScrollBarWidth();
  const int vw = getWidth() - getTimelineLeft() - (listBox->getVerticalScrollBar().isVisible() ? sbw : 0);
  // One hour of timeline in pixels: 360000 at 100 pixels per second.
  const auto hw = static_cast<juce::int64>(std::ceil(pps * hourSeconds));
  rulerViewport->setContentSize(rulerViewport->getXOffset() + sbw + hw, rulerViewport->getHeight());
  for (auto* row : listBox->getRowComponents()) {
    auto& adapter = row->getViewport().getAdapter();
    const auto bounds = adapter.getVirtualBounds();
    // Only the size changes, so the row keeps its scroll position. Each strip adds its own x
    // offset.
    adapter.setVirtualBounds(bounds.withSize(row->getTimeline().getXOffset() + sbw + hw, row->getTimeline().getHeight()));
  }
  dragger->setContentSize(sbw + hw, listBox->getViewport()->getHeight());
  // The limit exceeds the hour by the time one scroll bar width covers: 8 pixels at 100 pixels per
  // second give 3600.08 s.
  const double limit = std::max(0.0, hourSeconds + sbw / pps);
  scrollBar.setRangeLimits(0.0, limit, juce::dontSendNotification);
  double s = scrollBar.getCurrentRangeStart();
  // A panel narrower than its header makes vw negative; the maximum then leaves an empty range
  // instead of a reversed one.
  double e = std::max(s + vw / pps, s);
  if (e > limit) {
    // Slides the window back at full length. With 800 pixels at 100 per second, a start of 3598
    // would end at 3606, so the range becomes 3592.08 to 3600.08. If the window is longer than the
    // limit, it covers everything from 0.
    s = std::max(0.0, limit - vw / pps);
    e = std::max(limit, s);
  }
  // The limits were set silently, so listeners hear of the final range only, later on the message
  // thread. scrollBarMoved() then places the ruler for the new scale.
  scrollBar.setCurrentRange(s, e - s, juce::sendNotificationAsync);
  rulerViewport->repaint();
}

void TrackPanel::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) {
  if (bar == &scrollBar) {
    const double pps = getScale() * ticksPerSecondD;
    // Seconds times pixels per second, with the fraction of a pixel cut off.
    rulerViewport->setViewPosition(static_cast<juce::int64>(pps * newRangeStart), 0);
    rulerViewport->repaint();
  } else if (bar == &listBox->getVerticalScrollBar()) {
    dragger->setViewPositionQuietly(this, rulerViewport->getViewPosition().x, listBox->getViewport()->getViewPositionY());
    // Vertical scrolling can make the list create or reuse row components, so the drop areas are
    // matched again.
    updateDropAreas();
  }
}

void TrackPanel::timelineViewportScrolled(const Rect64& area, TimelineViewportWithCallback& source) {
  // Removes the source's own offset to get a position all views share; each follower adds its own.
  // A source at 110 with offset 10 gives 100, and a viewport with offset 4 goes to 104. The source
  // itself is skipped, as it is already there.
  const auto x = area.getX() - source.getXOffset();
  if (&source != rulerViewport.get()) {
    rulerViewport->setViewPositionQuietly(this, x + rulerViewport->getXOffset(), 0);
    rulerViewport->repaint();
  }
  cursor->setScrollOffset(static_cast<int>(std::max<juce::int64>(0, x + cursor->getXOffset())));
  cursor->repaint();
  layer->setScrollOffset(static_cast<int>(std::max<juce::int64>(0, x + layer->getXOffset())));
  layer->updateEdgeBars();
  layer->repaint();
  for (auto* row : listBox->getRowComponents()) {
    auto& viewport = row->getViewport();
    if (&viewport != &source) viewport.setViewPositionQuietly(this, x + viewport.getXOffset(), 0);
  }
  if (&source != dragger.get())
    dragger->setViewPositionQuietly(this, x + dragger->getXOffset(), listBox->getViewport()->getViewPositionY());
}

// Keeps the area of each audio strip that is still in the list, creates areas for new strips and
// drops the rest when old goes out of scope.
void TrackPanel::updateDropAreas() {
  auto old = std::move(dropAreas);
  dropAreas.clear();
  for (auto* row : listBox->getRowComponents()) {
    auto* audioRow = dynamic_cast<TrackPanelImpl::AudioTrackListItem*>(row);
    if (audioRow == nullptr) continue;
    auto* strip = &audioRow->getAudioTimeline();
    const auto found = std::find_if(old.begin(), old.end(), [&](const auto& area) { return area->getTimeline() == strip; });
    if (found != old.end()) {
      dropAreas.push_back(std::move(*found));
      // The moved-from entry is null and must leave the vector, because the next search
      // dereferences every element.
      old.erase(found);
    } else {
      dropAreas.push_back(std::make_unique<TrackPanelImpl::AudioTrackFileDropArea>(router, *audioRow));
      router.addAndMakeVisible(*dropAreas.back());
    }
    dropAreas.back()->update();
  }
}

void TrackPanel::updateSpeakerLists(const std::vector<SpeakerInformation_V2>& speakers) {
  loquen::TrackPanelBase::updateSpeakerLists(speakers);
  for (auto* row : listBox->getRowComponents())
    if (auto* speechRow = dynamic_cast<TrackPanelImpl::SpeechTrackListItem*>(row))
      speechRow->getSpeechHeader().updateSpeakerList(speakers);
}

// Ctrl with the wheel zooms; otherwise the list box handles the wheel. When the setting is on, a
// vertical wheel counts as horizontal; missing settings count as off.
void TrackPanel::HorizontalScrollBar::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  auto details = wheel;
  auto* panel = findParentComponentOfClass<TrackPanel>();
  if (panel == nullptr) {
    juce::ScrollBar::mouseWheelMove(event, wheel);
    return;
  }
  auto* settings = panel->editor->getSettings();
  const bool vertical = settings != nullptr && settings->isVerticalWheelOnHorizontalScrollbar();
  const bool wider = std::abs(details.deltaX) > std::abs(details.deltaY);
  if (event.mods.isCtrlDown()) {
    if (vertical) {
      // juce::Slider reverses the sign of a dominant deltaX, so the minus keeps the zoom direction
      // of the vertical wheel: deltaY 0.5 goes in as deltaX -0.5. The scrolling branch below keeps
      // the sign.
      details.deltaX = wider ? details.deltaX : -details.deltaY;
      details.deltaY = 0.0f;
    }
    if (details.deltaX != 0.0f || details.deltaY != 0.0f)
      panel->zoomSlider.mouseWheelMove(event.getEventRelativeTo(&panel->zoomSlider), details);
    return;
  }
  if (vertical) {
    if (!wider) details.deltaX = details.deltaY;
    details.deltaY = 0.0f;
  }
  panel->listBox->mouseWheelMove(event.getEventRelativeTo(panel->listBox.get()), details);
}

std::vector<TimelineViewportWithCallback*> TrackPanel::getRowViewports() const {
  std::vector<TimelineViewportWithCallback*> viewports;
  for (auto* row : listBox->getRowComponents()) viewports.push_back(&row->getViewport());
  return viewports;
}

// Pixels per tick, always above zero, so callers can divide by it.
double TrackPanel::getScale() const {
  const double value = zoomSlider.getValue();
  return value > 0.0 ? value : 1.0;
}

void TrackPanel::forwardWheelToScaleSlider(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  zoomSlider.mouseWheelMove(event.getEventRelativeTo(&zoomSlider), wheel);
}

TickRange TrackPanel::getTotalTimeRange() const {
  const auto limits = scrollBar.getRangeLimit();
  const auto start = secondsToTicksRounded(limits.getStart());
  return {start, std::max(start, secondsToTicksRounded(limits.getEnd()))};
}

TickRange TrackPanel::getVisibleTimeRange() const {
  const auto range = scrollBar.getCurrentRange();
  const auto start = secondsToTicksRounded(range.getStart());
  return {start, std::max(start, secondsToTicksRounded(range.getEnd()))};
}

// Takes ticks, while the bar works in seconds. A negative length gives an empty range at start.
void TrackPanel::setVisibleTimeRange(juce::int64 start, juce::int64 length, juce::NotificationType notification) {
  const double s = static_cast<double>(start) / ticksPerSecondD;
  const double e = static_cast<double>(std::max(start, start + length)) / ticksPerSecondD;
  scrollBar.setCurrentRange(s, e - s, notification);
}

void TrackPanel::setVisibleTimeStart(juce::int64 start, juce::NotificationType notification) {
  const auto current = scrollBar.getCurrentRange();
  const double s = static_cast<double>(start) / ticksPerSecondD;
  // Moves the range and keeps its length: from 10 to 18 s, a new start of 20 gives 20 to 28.
  scrollBar.setCurrentRange(s, std::max(s, s - current.getStart() + current.getEnd()) - s, notification);
}

// The list must update its rows first, because the selection, the drop areas and the layout all
// work on them.
void TrackPanel::updateTrackList() {
  loquen::TrackPanelBase::updateTrackList();
  listBox->updateContent();
  const auto selected = editor->getSelectedTrack();
  if (selected.getTree().isValid()) {
    const auto root = editor->getPluginData();
    int index = -1;
    {
      // The lock covers only the index lookup and is released before the row is selected, so the
      // selection's callbacks do not run under it.
      const DataNode::ScopedLock lock(root);
      index = root.indexOfTrack(selected);
    }
    if (index >= 0) listBox->selectTrackRow(index);
  }
  updateDropAreas();
  for (auto* row : listBox->getRowComponents()) row->repaint();
  // Gives newly made rows their header width and, through updateZoom(), their content width.
  resized();
}

void TrackPanel::showAddTrackMenu() {
  auto* commands = editor->getCommandManager();
  if (commands == nullptr) return;
  juce::PopupMenu menu;
  menu.addCommandItem(commands, CommandIds::addTrack, TRANS("Add Track"));
  menu.addCommandItem(commands, CommandIds::addAudioTrack, TRANS("Add Audio Track"));
  // Returns at once; the chosen item runs later through the command manager.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(addTrackButton.get()));
}

}  // namespace loquen
