#include "panels/track_panel/track_list.h"

#include "data/audio_clip.h"
#include "data/plugin_data.h"
#include "data/utterance.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/track_panel.h"

#include <algorithm>

namespace loquen::TrackPanelImpl {

namespace {

// The clip-box colours of each state: plain, selected, disabled, disabled and selected.
constexpr int outlineIds[] = {1131, 1137, 1143, 1147};
constexpr int textIds[] = {1132, 1138, 1144, 1148};
constexpr int fillIds[] = {1133, 1139, 1145, 1149};
constexpr int bandColourId = 1151;
constexpr double hourTicks = 3600.0 * 27'000'000.0;

// The label of a box: a sentence's text, an audio clip's file name.
juce::String clipLabel(const Clip& clip) {
  if (const auto sentence = clip.asUtterance()) return sentence->getText();
  if (const auto audio = clip.asAudioClip()) {
    const auto path = audio->getPath();
    return path.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
  }
  return {};
}

}  // namespace

TrackTimeline::TrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner, const Track& track)
    : TimelineComponent(owner), LoquenComponentCommonImpl<TrackTimeline>(editor), track(track) {
  if (owner != nullptr && owner->getScale() > 0)
    setSize(static_cast<int>(std::min(2.0e9, std::ceil(owner->getScale() * hourTicks))) + 64, TrackPanel::rowHeight);
}

bool TrackTimeline::isSelected(const Clip& clip) const {
  const auto& selected = getSelectedClipsOfEditor();
  return std::any_of(selected.begin(), selected.end(), [&](const Clip& c) { return c.getTree() == clip.getTree(); });
}

juce::Rectangle<int> TrackTimeline::getBoxBounds(const Clip& clip) const {
  const auto range = timeRangeToX({clip.getStartTime(), clip.getStartTime() + std::max<int64_t>(clip.getDuration(), 0)});
  return {range.getStart(), boxTop, std::max(range.getLength(), 1), std::max(0, getHeight() - boxTop - boxBottomGap)};
}

std::optional<Clip> TrackTimeline::getClipAt(juce::Point<int> position) const {
  for (int i = track.getNumClips(); --i >= 0;) {
    const auto clip = track.getClip(i);
    if (getBoxBounds(clip).contains(position)) return clip;
  }
  return std::nullopt;
}

void TrackTimeline::paint(juce::Graphics& g) {
  if (auto* panel = findParentComponentOfClass<TrackPanel>()) {
    if (const auto selection = panel->getTimeSelection()) {
      const int x1 = timeToX(selection->getStart()), x2 = timeToX(selection->getEnd());
      if (x1 < x2) {
        g.setColour(findColour(bandColourId));
        g.fillRect(x1, 0, x2 - x1, getHeight());
      }
    }
  }
  const auto visible = g.getClipBounds();
  g.setFont(13.0f);
  for (int i = 0; i < track.getNumClips(); ++i) {
    const auto clip = track.getClip(i);
    const auto box = getBoxBounds(clip);
    if (!box.intersects(visible.expanded(1))) continue;
    const int state = (isSelected(clip) ? 1 : 0) + (clip.isDisabled() ? 2 : 0);
    g.setColour(findColour(fillIds[state]));
    g.fillRect(box);
    g.setColour(findColour(outlineIds[state]));
    g.drawRect(box);
    g.setColour(findColour(textIds[state]));
    g.drawText(clipLabel(clip), box.reduced(4, 2), juce::Justification::topLeft, true);
  }
}

void TrackTimeline::mouseDown(const juce::MouseEvent& event) {
  if (event.eventComponent != this || editor == nullptr) return;
  if (const auto clip = getClipAt(event.getPosition()))
    LoquenProcessorEditor::setSelectedClipsAsync(this, {*clip});
  else
    LoquenProcessorEditor::setSelectedTrackAsync(this, track);
}

TrackHeader::TrackHeader(LoquenProcessorEditor* editor, const Track& track)
    : LoquenComponentCommonImpl<TrackHeader>(editor), track(track) {}

bool TrackHeader::isSelectedTrack() const {
  return editor != nullptr && editor->getSelectedTrack().getTree() == track.getTree() && track.getTree().isValid();
}

void TrackHeader::paint(juce::Graphics& g) {
  g.fillAll(findColour(isSelectedTrack() ? selectedColourId : backgroundColourId));
  g.setColour(findColour(TrackListModel::selectedRowColourId).contrasting(1.0f));
  g.setFont(15.0f);
  g.drawText(track.getName(), getLocalBounds().reduced(8, 4), juce::Justification::centredLeft, true);
}

void TrackHeader::paintOverChildren(juce::Graphics& g) {
  g.setColour(findColour(borderColourId));
  g.drawRect(getLocalBounds());
  if (isSelectedTrack()) {
    g.setColour(findColour(selectedMarkColourId));
    g.drawRect(1, 1, std::max(0, getWidth() - 2), std::max(0, getHeight() - 2));
  }
}

void TrackHeader::mouseDown(const juce::MouseEvent&) {
  if (editor != nullptr) LoquenProcessorEditor::setSelectedTrackAsync(this, track);
}

TrackListItem::TrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                             TimelineViewportWithCallback::Listener* scrollListener, const Track& track, int xOffset)
    : LoquenComponentCommonImpl<TrackListItem>(editor),
      track(track),
      header(editor, track),
      viewport(owner, scrollListener),
      timeline(editor, owner, track) {
  viewport.setXOffset(xOffset);
  timeline.setXOffset(xOffset);
  viewport.setScrollBarsShown(false, false, false, true);
  viewport.setTimelineContent(&timeline);
  addAndMakeVisible(header);
  addAndMakeVisible(viewport);
}

TrackListItem::~TrackListItem() { viewport.setTimelineContent(nullptr); }

void TrackListItem::setHeaderWidth(int width) {
  if (width == headerWidth) return;
  headerWidth = width;
  resized();
}

void TrackListItem::resized() {
  header.setBounds(0, 0, std::min(getWidth(), headerWidth), getHeight());
  const int x = std::min(getWidth(), headerWidth + gap);
  viewport.setBounds(x, 0, getWidth() - x, getHeight());
}

TrackListModel::TrackListModel(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                               TimelineViewportWithCallback::Listener* scrollListener)
    : editor(editor), owner(owner), scrollListener(scrollListener) {}

Track TrackListModel::trackAt(int row) const {
  if (editor == nullptr) return {};
  const auto root = editor->getPluginData();
  const DataNode::ScopedLock lock(root);
  return row >= 0 && row < root.getNumTracks() ? root.getTrack(row) : Track();
}

int TrackListModel::getNumRows() {
  if (editor == nullptr) return 0;
  const auto root = editor->getPluginData();
  const DataNode::ScopedLock lock(root);
  return root.getNumTracks();
}

void TrackListModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) {
  if (!trackAt(row).getTree().isValid()) return;
  auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
  g.fillAll(lf.findColour(selected ? selectedRowColourId : rowColourId));
  g.setColour(lf.findColour(separatorColourId));
  g.fillRect(0, 0, width, 1);
  g.fillRect(0, height - 1, width, 1);
}

juce::Component* TrackListModel::refreshComponentForRow(int row, bool, juce::Component* existing) {
  const auto track = trackAt(row);
  auto* item = dynamic_cast<TrackListItem*>(existing);
  if (!track.getTree().isValid()) {
    delete existing;
    return nullptr;
  }
  if (item != nullptr && item->getTrack().getTree() == track.getTree()) {
    item->setHeaderWidth(headerWidth);
    item->repaint();
    return item;
  }
  delete existing;
  item = new TrackListItem(editor, owner, scrollListener, track, rowXOffset);
  item->setHeaderWidth(headerWidth);
  return item;
}

ListBox::ListBox(TrackListModel& model, juce::Component* wheelTarget)
    : juce::ListBox("TrackListBox", &model), wheelTarget(wheelTarget) {
  setRowHeight(TrackPanel::rowHeight);
  setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
  getViewport()->setScrollBarsShown(true, false, true, true);
}

void ListBox::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  if (wheelTarget != nullptr && (event.mods.isShiftDown() || event.mods.isCtrlDown())) {
    wheelTarget->mouseWheelMove(event.getEventRelativeTo(wheelTarget), wheel);
    return;
  }
  if (wheel.deltaX != 0.0f && wheelTarget != nullptr) {
    auto sideways = wheel;
    sideways.deltaY = 0.0f;
    wheelTarget->mouseWheelMove(event.getEventRelativeTo(wheelTarget), sideways);
  }
  if (wheel.deltaY != 0.0f) {
    auto vertical = wheel;
    vertical.deltaX = 0.0f;
    auto* viewport = getViewport();
    if (inWheel || viewport == nullptr) {
      juce::Component::mouseWheelMove(event, vertical);
      return;
    }
    const juce::ScopedValueSetter<bool> guard(inWheel, true);
    viewport->mouseWheelMove(event.getEventRelativeTo(viewport), vertical);
  }
}

bool ListBox::keyPressed(const juce::KeyPress& key) {
  if (key.isKeyCode(juce::KeyPress::deleteKey) || key.isKeyCode(juce::KeyPress::backspaceKey)) return false;
  return juce::ListBox::keyPressed(key);
}

void ListBox::selectTrackRow(int row) {
  selectRow(row, true, true);
  auto* viewport = getViewport();
  if (viewport == nullptr) return;
  const int h = getRowHeight();
  const int viewY = viewport->getViewPositionY(), viewHeight = viewport->getViewHeight();
  int y = row * h;
  if (viewHeight > h && row * h >= viewY) y = (row + 1) * h < viewY + viewHeight ? viewY : (row + 1) * h - viewHeight;
  viewport->setViewPosition(viewport->getViewPositionX(), y);
}

std::vector<TrackListItem*> ListBox::getRowComponents() const {
  std::vector<TrackListItem*> rows;
  for (int i = 0; getModel() != nullptr && i < getModel()->getNumRows(); ++i)
    if (auto* item = dynamic_cast<TrackListItem*>(getComponentForRowNumber(i))) rows.push_back(item);
  return rows;
}

}  // namespace loquen::TrackPanelImpl
