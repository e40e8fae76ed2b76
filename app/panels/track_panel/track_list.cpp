/*
 * Builds the rows of the track list, each pairing a header that edits the track with a clip strip
 * in a viewport. The model looks tracks up in the editor's plugin data and keeps, replaces or
 * deletes row components as the list box asks. Header controls write through the monitor inside a
 * named edit, and the monitor's callbacks set the controls silently, so a change does not come
 * back as another edit. The list box splits wheel movement between itself and a target that takes
 * the sideways part.
 */
#include "panels/track_panel/track_list.h"

#include "data/audio_clip.h"
#include "data/plugin_data.h"
#include "data/utterance.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/track_panel.h"

#include <algorithm>

namespace loquen::TrackPanelImpl {

namespace {

// The points go into a one-polygon SVG on a 100 x 100 canvas. If parsing fails the button simply
// has no image; setImages copies the drawable, so the temporary may go.
std::unique_ptr<juce::DrawableButton> makeArrowButton(const juce::String& name, const char* points) {
  auto button = std::make_unique<juce::DrawableButton>(name, juce::DrawableButton::ImageOnButtonBackground);
  const juce::String svg = juce::String("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><polygon "
                                        "fill=\"#ffffff\" points=\"") + points + "\"/></svg>";
  if (auto xml = juce::XmlDocument::parse(svg))
    if (auto drawable = juce::Drawable::createFromSVG(*xml)) button->setImages(drawable.get());
  return button;
}

juce::String volumeText(double decibels) { return juce::String::formatted("%.1f dB", decibels); }

}  // namespace

TrackHeader::TrackHeader(LoquenProcessorEditor* editor, const Track& track)
    : LoquenComponentCommonImpl<TrackHeader>(editor),
      track(track),
      upButton(makeArrowButton("up button", "10 80, 50 11, 90 80")),
      downButton(makeArrowButton("down button", "10 20, 50 89, 90 20")) {
  monitor.setNode(track);
  nameLabel.setJustificationType(juce::Justification::centredLeft);
  // One click starts editing, and losing the focus keeps the typed name instead of discarding it.
  nameLabel.setEditable(true, false, false);
  nameLabel.setColour(juce::Label::outlineColourId, juce::Colour(0xff808080));
  nameLabel.setText(track.getName(), juce::dontSendNotification);
  nameLabel.addListener(this);
  for (auto* button : {&muteButton, &soloButton}) {
    // The button flips itself before buttonClicked runs, so the handler reads the wanted state,
    // not the old one.
    button->setClickingTogglesState(true);
    button->addListener(this);
  }
  muteButton.setToggleState(track.isMuted(), juce::dontSendNotification);
  soloButton.setToggleState(track.isSoloed(), juce::dontSendNotification);
  for (auto* label : {&volumeLabel, &panLabel}) {
    label->setJustificationType(juce::Justification::centredRight);
    label->setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain));
    label->setInterceptsMouseClicks(false, false);
  }
  for (auto* slider : std::initializer_list<juce::Slider*>{&volumeSlider, &panSlider}) {
    slider->setSliderStyle(juce::Slider::LinearBar);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
  }
  volumeSlider.setRange(-100.0, 10.0, 1.0);
  // Puts -10 dB at the middle of the slider, where an unskewed range would have -45, and so gives
  // the loud end more travel.
  volumeSlider.setSkewFactorFromMidPoint(-10.0);
  volumeSlider.setDoubleClickReturnValue(true, 0.0);
  volumeSlider.setValue(track.getVolume(), juce::dontSendNotification);
  volumeSlider.setTooltip(volumeText(volumeSlider.getValue()));
  volumeSlider.onValueChange = [this] { showTip(volumeSlider); };
  // While dragging, only the tip follows the value; the track is written once at the end, so a
  // drag makes one edit rather than one for each step.
  volumeSlider.onDragEnd = [this] { volumeEdited(); };
  panSlider.setRange(-100.0, 100.0, 1.0);
  panSlider.setDoubleClickReturnValue(true, 0.0);
  // The slider counts in hundredths of the track's pan: a pan of 0.25 shows as 25, and panEdited
  // divides by 100 again.
  panSlider.setValue(track.getPan() * 100.0, juce::dontSendNotification);
  panSlider.setTooltip(panSlider.getTextFromValue(panSlider.getValue() / 100.0));
  panSlider.onValueChange = [this] { showTip(panSlider); };
  panSlider.onDragEnd = [this] { panEdited(); };
  for (auto* button : {upButton.get(), downButton.get()}) button->addListener(this);
  for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &muteButton, &soloButton, &volumeLabel,
                                                                    &panLabel, &volumeSlider, &panSlider})
    addAndMakeVisible(c);
  // Added hidden; updateSelectionState shows the arrows while this track is selected.
  addChildComponent(*upButton);
  addChildComponent(*downButton);
  // Presses on the controls select the track too (mouseDown sees them).
  for (auto* child : getChildren()) child->addMouseListener(this, true);
  lookAndFeelChanged();
  updateSelectionState();
  // Listening starts once the controls hold the track's values and the arrows exist, as the
  // callbacks use both.
  monitor.addListener(this);
  if (editor != nullptr) editor->addSelectionListener(this);
}

TrackHeader::~TrackHeader() {
  for (auto* child : getChildren()) child->removeMouseListener(this);
  if (editor != nullptr) editor->removeSelectionListener(this);
  monitor.removeListener(this);
}

bool TrackHeader::isSelectedTrack() const {
  // Tracks are the same when they share a tree, whatever their names. The validity test matters
  // because two invalid trees compare equal, which would mark an empty track as selected when
  // nothing is.
  return editor != nullptr && track.getTree().isValid() && editor->getSelectedTrack().getTree() == track.getTree();
}

void TrackHeader::updateSelectionState() {
  const bool selected = isSelectedTrack();
  upButton->setVisible(selected);
  downButton->setVisible(selected);
  repaint();
}

void TrackHeader::paint(juce::Graphics& g) {
  g.fillAll(findColour(isSelectedTrack() ? selectedColourId : backgroundColourId));
}

void TrackHeader::paintOverChildren(juce::Graphics& g) {
  g.setColour(findColour(borderColourId));
  g.drawRect(getLocalBounds());
  if (isSelectedTrack()) {
    g.setColour(findColour(selectedMarkColourId));
    g.drawRect(1, 1, std::max(0, getWidth() - 2), std::max(0, getHeight() - 2));
  }
}

// Splits the area right of the chooser column into three bands: name, then mute and volume, then
// solo and pan, with the arrows at the right edge. With 200 left for r and a height of 104, hc is
// 96 and each band 32; the arrows take 32 of the width, the buttons 36, the labels 30 and the
// sliders the remaining 102. The min and max calls keep sizes from going negative in a small
// header.
void TrackHeader::resized() {
  const int w = getWidth(), h = getHeight();
  const int a = std::min(w, chooserColumn);
  const int r = std::max(0, w - a - 8);
  const int hc = std::max(0, h - 8);
  const int t = hc / 3;
  const int bw = std::min(r, t);
  const int r1 = r - bw;
  const int t1 = std::min(hc, t);
  const int hr = hc - t1;
  const int t2 = std::min(hr, t);
  // Takes what the division by three leaves over: with hc 97 the first two bands are 32 and this
  // one 33, which the pan label fills.
  const int h3 = hr - t2;
  const int t3 = std::min(h3, t);
  nameLabel.setBounds(a + 2, 2, std::max(0, r1 + 4), std::max(0, t1 - 4) + 4);
  upButton->setBounds(a + 6 + r1, t1 + 6, std::max(0, bw - 4), std::max(0, t2 - 4));
  downButton->setBounds(a + 6 + r1, t1 + t2 + 6, std::max(0, bw - 4), std::max(0, t3 - 4));
  const int mw = std::min(r1, t + 4);
  muteButton.setBounds(a + 5, t1 + 5, std::max(0, mw - 2), std::max(0, t2 - 2));
  soloButton.setBounds(a + 5, t1 + t2 + 5, std::max(0, mw - 2), std::max(0, t3 - 2));
  const int lw = std::min(30, r1 - mw);
  volumeLabel.setBounds(a + 4 + mw, t1 + 4, lw, t2);
  panLabel.setBounds(a + 4 + mw, t1 + t2 + 4, lw, h3);
  const int sw = r1 - mw - lw;
  // The sliders halve the space under the name, and an odd pixel goes to the pan slider.
  const int hv = std::min(hr, hr / 2);
  volumeSlider.setBounds(a + 4 + mw + lw, t1 + 4, sw, hv);
  panSlider.setBounds(a + 4 + mw + lw, t1 + 4 + hv, sw, hr - hv);
}

void TrackHeader::lookAndFeelChanged() {
  muteButton.setTooltip(TRANS("Mute"));
  soloButton.setTooltip(TRANS("Solo"));
}

void TrackHeader::mouseDown(const juce::MouseEvent& event) {
  if (editor == nullptr) return;
  // Presses on child controls arrive here through the mouse listener, with the child as
  // eventComponent. They select the track, but the menu below opens only for a right click on the
  // header itself.
  if (event.eventComponent == this || isParentOf(event.eventComponent))
    LoquenProcessorEditor::setSelectedTrackAsync(editor, track);
  if (event.eventComponent == this && event.mods.isRightButtonDown()) {
    auto* commands = editor->getCommandManager();
    if (commands == nullptr) return;
    juce::PopupMenu menu;
    for (const int id : std::initializer_list<int>{CommandIds::insertTrack, CommandIds::insertAudioTrack, 0, CommandIds::deleteTrack}) {
      // 0 marks the place of the separator and is not looked up as a command.
      if (id == 0) {
        menu.addSeparator();
        continue;
      }
      const auto* info = commands->getCommandForID(id);
      menu.addCommandItem(commands, id, info != nullptr ? TRANS(info->shortName) : juce::String());
    }
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(
        juce::Rectangle<int>(event.getScreenX(), event.getScreenY(), 1, 1)));
  }
}

void TrackHeader::labelTextChanged(juce::Label* label) {
  if (label != &nameLabel || editor == nullptr) return;
  // The returned object is held until the end of the scope, so the name is set while it is alive.
  // The other handlers rely on the same pattern.
  auto edit = editor->beginEdit("Change Track Name");
  monitor.setName(nameLabel.getText(), &editor->getUndoManager());
}

void TrackHeader::buttonClicked(juce::Button* button) {
  if (editor == nullptr) return;
  auto* undo = &editor->getUndoManager();
  if (button == &muteButton || button == &soloButton) {
    const bool flag = button->getToggleState();
    const bool isMute = button == &muteButton;
    bool current;
    {
      // The lock covers just the read and is released before the edit is opened.
      const DataNode::ScopedLock lock(track);
      current = isMute ? track.isMuted() : track.isSoloed();
    }
    // A button that already agrees with the track opens no edit, so no empty step is made.
    if (flag == current) return;
    auto edit = editor->beginEdit(isMute ? (flag ? "Set Mute" : "Unset Mute") : (flag ? "Set Solo" : "Unset Solo"));
    if (isMute)
      monitor.setMute(flag, undo);
    else
      monitor.setSolo(flag, undo);
    return;
  }
  const auto root = editor->getPluginData();
  const int count = root.getNumTracks();
  const int i = root.indexOfTrack(track);
  // The track is no longer in the plugin data, so there is no position to move it from.
  if (i < 0) return;
  // The first track cannot go up and the last cannot go down: with 3 tracks, index 0 ignores the
  // up arrow and index 2 the down arrow.
  if (button == upButton.get() && i != 0) {
    auto edit = editor->beginEdit("Move Track Up");
    root.moveTrack(i, i - 1, undo);
  } else if (button == downButton.get() && i + 1 < count) {
    auto edit = editor->beginEdit("Move Track Down");
    root.moveTrack(i, i + 1, undo);
  }
}

// Stores the text as the slider's tooltip and also shows it at the pointer at once, so the value
// can be read during the drag.
void TrackHeader::showTip(juce::Slider& slider) {
  const auto text = &slider == &volumeSlider ? volumeText(slider.getValue()) : panSlider.getTextFromValue(slider.getValue() / 100.0);
  slider.setTooltip(text);
  if (editor != nullptr) editor->getTooltipWindow().displayTip(juce::Desktop::getMousePosition(), text);
}

void TrackHeader::volumeEdited() {
  if (editor == nullptr) return;
  auto edit = editor->beginEdit("Change Track Volume");
  monitor.setVolume(volumeSlider.getValue(), &editor->getUndoManager());
}

void TrackHeader::panEdited() {
  if (editor == nullptr) return;
  auto edit = editor->beginEdit("Change Pan");
  monitor.setPan(panSlider.getValue() / 100.0, &editor->getUndoManager());
}

// Without dontSendNotification, a name changed from elsewhere, such as by undo, would run
// labelTextChanged and open a new edit. The callbacks below keep the same rule.
void TrackHeader::trackNameChanged(const Track&) { nameLabel.setText(track.getName(), juce::dontSendNotification); }
void TrackHeader::trackMuteChanged(const Track&, bool muted) { muteButton.setToggleState(muted, juce::dontSendNotification); }
void TrackHeader::trackSoloChanged(const Track&, bool soloed) { soloButton.setToggleState(soloed, juce::dontSendNotification); }

void TrackHeader::trackVolumeChanged(const Track&) {
  volumeSlider.setValue(track.getVolume(), juce::dontSendNotification);
  volumeSlider.setTooltip(volumeText(volumeSlider.getValue()));
}

void TrackHeader::trackPanChanged(const Track&) {
  panSlider.setValue(track.getPan() * 100.0, juce::dontSendNotification);
  panSlider.setTooltip(panSlider.getTextFromValue(panSlider.getValue() / 100.0));
}

TrackListItem::TrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                             TimelineViewportWithCallback::Listener* scrollListener, const Track& track)
    : LoquenComponentCommonImpl<TrackListItem>(editor), track(track), viewport(owner, scrollListener) {
  // No bars are shown, and only sideways scrolling stays possible without one.
  viewport.setScrollBarsShown(false, false, false, true);
}

TrackListItem::~TrackListItem() { viewport.setTimelineContent(nullptr); }

// Called from the subclass constructors, since the header and strip they own do not exist yet
// while the base constructor runs.
void TrackListItem::install(TrackHeader& header, TrackTimeline& strip) {
  addAndMakeVisible(header);
  viewport.setTimelineContent(&strip);
  addAndMakeVisible(viewport);
}

void TrackListItem::setStripXOffset(int offset) {
  viewport.setXOffset(offset);
  getTimeline().setXOffset(offset);
}

void TrackListItem::setHeaderWidth(int width) {
  if (width == headerWidth) return;
  // The row's own size has not changed, so JUCE would not call resized; it is called by hand to
  // move the header's edge.
  headerWidth = width;
  resized();
}

void TrackListItem::resized() {
  const int w = getWidth(), h = getHeight();
  const int hw = std::min(w, headerWidth);
  getHeader().setBounds(0, 0, hw, h);
  const int g = std::min(w - hw, gap);
  // One pixel is left free above and below, where paintListBoxItem draws the separator lines.
  viewport.setBounds(hw + g, 1, std::max(0, w - hw - g), std::max(0, h - 2));
  auto& adapter = viewport.getAdapter();
  const auto bounds = adapter.getVirtualBounds();
  // A virtual width that is already set is kept and only the height follows the row; a width of 0
  // means none is set yet, and the viewport's own width is used to start with.
  adapter.setVirtualBounds(bounds.withSize(std::max<juce::int64>(0, bounds.getWidth() == 0 ? viewport.getWidth() : bounds.getWidth()),
                                           std::max(0, h - 2)));
}

SpeechTrackListItem::SpeechTrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                                         TimelineViewportWithCallback::Listener* scrollListener,
                                         const SpeechTrack& track)
    : TrackListItem(editor, owner, scrollListener, track),
      header(std::make_unique<SpeechTrackHeader>(editor, track)),
      strip(std::make_unique<SpeechTrackTimeline>(editor, owner, track, this)) {
  install(*header, *strip);
}

// The strip is a member of this class and dies before the base destructor runs, so the viewport
// must release it here; the base's own call would come too late.
SpeechTrackListItem::~SpeechTrackListItem() { getViewport().setTimelineContent(nullptr); }

AudioTrackListItem::AudioTrackListItem(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                                       TimelineViewportWithCallback::Listener* scrollListener, const AudioTrack& track)
    : TrackListItem(editor, owner, scrollListener, track),
      header(std::make_unique<AudioTrackHeader>(editor, track)),
      strip(std::make_unique<AudioTrackTimeline>(editor, owner, track, this)) {
  install(*header, *strip);
}

// Detached here for the same reason as in the speech row.
AudioTrackListItem::~AudioTrackListItem() { getViewport().setTimelineContent(nullptr); }

TrackListModel::TrackListModel(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                               TimelineViewportWithCallback::Listener* scrollListener)
    : editor(editor), owner(owner), scrollListener(scrollListener) {}

Track TrackListModel::trackAt(int row) const {
  if (editor == nullptr) return {};
  const auto root = editor->getPluginData();
  const DataNode::ScopedLock lock(root);
  // The count and the lookup happen under one lock, so the row cannot vanish between them. A row
  // out of range gives an empty Track, which callers recognise by its invalid tree.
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
  // Colours come from the list box set through setListComponent, or from the default look and feel
  // until one is set.
  auto& lf = listComponent != nullptr ? listComponent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
  g.fillAll(lf.findColour(selected ? selectedRowColourId : rowColourId));
  g.setColour(lf.findColour(separatorColourId));
  g.fillRect(0, 0, width, 1);
  g.fillRect(0, height - 1, width, 1);
}

// The list box hands over the row's current component, which must be either returned or deleted
// here. It can be reused only if it still shows the same track, because rows shift: after the
// track in row 1 moves up, the component for row 1 holds the wrong tree and is rebuilt.
juce::Component* TrackListModel::refreshComponentForRow(int row, bool, juce::Component* existing) {
  const auto track = trackAt(row);
  auto* item = dynamic_cast<TrackListItem*>(existing);
  if (!track.getTree().isValid()) {
    delete existing;
    return nullptr;
  }
  if (item != nullptr && item->getTrack().getTree() == track.getTree()) {
    // A kept row needs the header width again, as it may have changed since the row was made.
    item->setHeaderWidth(headerWidth);
    item->repaint();
    return item;
  }
  // Also covers a component that is not a TrackListItem, and deleting null does nothing.
  delete existing;
  if (track.getKind() == Track::kSpeech)
    item = new SpeechTrackListItem(editor, owner, scrollListener, track.asSpeechTrack());
  else if (track.getKind() == Track::kAudio)
    item = new AudioTrackListItem(editor, owner, scrollListener, track.asAudioTrack());
  else
    return nullptr;
  item->setHeaderWidth(headerWidth);
  // A row made after scrolling takes over the current offset; otherwise its strip would not line
  // up with the panel's position.
  item->setStripXOffset(rowXOffset);
  return item;
}

ListBox::ListBox(TrackListModel& model, juce::Component* wheelTarget)
    : juce::ListBox("TrackListBox", &model), wheelTarget(wheelTarget) {
  model.setListComponent(this);
  setRowHeight(TrackPanel::rowHeight);
  setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
  // Shows the vertical bar only, while both directions can still be scrolled without a bar.
  getViewport()->setScrollBarsShown(true, false, true, true);
  attachOverlayScrollBars(*this);
}

void ListBox::lookAndFeelChanged() {
  juce::ListBox::lookAndFeelChanged();
  updateOverlayScrollBars();
}

// With Shift or Ctrl held, the whole movement goes to wheelTarget. Otherwise it is split: deltas
// of 0.2 across and 0.5 down send (0.2, 0) to the target and (0, 0.5) to the list's viewport.
// Without a target the sideways part is dropped.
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
    // A viewport that cannot use the movement passes it to its parent, which is this list, while
    // the call below is still running. The flag sends that second pass on to the list's own
    // parent; without it the two would call each other endlessly. deltaX is already 0 by then, so
    // the target is not scrolled twice.
    if (inWheel || viewport == nullptr) {
      juce::Component::mouseWheelMove(event, vertical);
      return;
    }
    const juce::ScopedValueSetter<bool> guard(inWheel, true);
    viewport->mouseWheelMove(event.getEventRelativeTo(viewport), vertical);
  }
}

bool ListBox::keyPressed(const juce::KeyPress& key) {
  // Refusing these keys keeps juce::ListBox from consuming them, so they can go on to other key
  // handlers.
  if (key.isKeyCode(juce::KeyPress::deleteKey) || key.isKeyCode(juce::KeyPress::backspaceKey)) return false;
  return juce::ListBox::keyPressed(key);
}

void ListBox::selectTrackRow(int row) {
  // The first true turns off the list box's own scrolling, which the code below replaces; the
  // second clears any other selection.
  selectRow(row, true, true);
  auto* viewport = getViewport();
  if (viewport == nullptr) return;
  const int h = getRowHeight();
  const int viewY = viewport->getViewPositionY(), viewHeight = viewport->getViewHeight();
  int y = row * h;
  // Scrolls as little as needed. With rows of 100 and a view of 250 at 200, row 1 lies above and
  // gives y 100, row 3 ends at 400 and leaves the view at 200, and row 4 ends at 500 and gives
  // 250. A view no taller than one row is aligned to the row's top.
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
