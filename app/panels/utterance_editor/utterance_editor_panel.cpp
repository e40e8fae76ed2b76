/*
 * Wires up the sentence panel's controls, lays them out and turns user input into calls on the
 * sentence editor. A tab click runs through the tab bar's current index to tabChanged, which
 * raises the matching rows and lays the panel out again. A tool choice, by mouse or through
 * selectTool, flips a radio button, and buttonClicked then hands the tool to the rows. Tab and
 * tool state live in the buttons themselves, so the getters read them back from there. Layout
 * depends on which vertical controls are visible, so a change of their visibility needs a resized
 * call.
 */
#include "panels/utterance_editor/utterance_editor_panel.h"

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"
#include "ui/loquen_look_and_feel.h"

#include <cmath>
#include <vector>

namespace loquen {

namespace {

// The zoom slider works in pixels per tick, so pixel-per-second figures are divided by this: 500
// px/s is about 0.0000185 px per tick.
constexpr double ticksPerSecond = 27'000'000.0;
// Buttons with the same parent and this group id switch each other off. The loop button stays out
// of the group, so looping is independent of the tool.
constexpr int toolRadioGroup = 2;
// Room after a tab's name when the row has it.
constexpr int kTabNameMargin = 8;

// An entry's position is its tab index, which also selects the tab's colour id and icon ids.
struct TabSpec {
  const char* name;
  juce::CommandID command;
};
// The order must match UtteranceEditor::Tab, because the tab index is passed on to showTab
// unchanged.
constexpr TabSpec tabSpecs[UtteranceEditorPanelBase::kTabCount] = {
    {"ACC", CommandIds::editAccent},       {"STY", CommandIds::editStyle},
    {"VOL", CommandIds::editVolume},       {"PIT", CommandIds::editPitch},
    {"ALP", CommandIds::editAlphaDetails}, {"HUS", CommandIds::editHuskiness},
};

// `name`, then " [key]" for every key press mapped to the command.
juce::String withKeys(juce::ApplicationCommandManager& commands, const juce::String& name, juce::CommandID id) {
  // With two keys mapped the result is "name [first] [second]"; with no key mappings it is the
  // plain name.
  juce::String text = name;
  if (auto* mappings = commands.getKeyMappings())
    for (const auto& key : mappings->getKeyPressesAssignedToCommand(id)) text << " [" << key.getTextDescription() << "]";
  return text;
}

}  // namespace

// ---- Tab bar ----

UtteranceEditorPanel::TabbedButtonBar::TabBarButton::TabBarButton(const juce::String& name, juce::TabbedButtonBar& bar,
                                                                  int normal, int current)
    : juce::TabBarButton(name, bar), normalIconId(normal), currentIconId(current) {}

// Both icons are dropped first, so under a look-and-feel of another type they stay null and
// paintButton falls back to the library's painting.
void UtteranceEditorPanel::TabbedButtonBar::TabBarButton::lookAndFeelChanged() {
  normalIcon.reset();
  currentIcon.reset();
  if (auto* lf = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel())) {
    normalIcon = lf->createIcon(normalIconId);
    currentIcon = lf->createIcon(currentIconId);
  }
  juce::TabBarButton::lookAndFeelChanged();
}

void UtteranceEditorPanel::TabbedButtonBar::TabBarButton::paintButton(juce::Graphics& g, bool isMouseOver,
                                                                      bool isMouseDown) {
  // The toggle state marks the current tab. The icon can be null if none has been created.
  auto* icon = getToggleState() ? currentIcon.get() : normalIcon.get();
  if (auto* lf = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()))
    lf->drawEditorTabButton(*this, g, isMouseOver, isMouseDown, icon);
  else
    juce::TabBarButton::paintButton(g, isMouseOver, isMouseDown);
}

// Focus moves after the tab change, which is handled synchronously, so it lands on the newly shown
// row. Clicking the tab that is already current skips the change but still returns the focus to
// its row.
void UtteranceEditorPanel::TabbedButtonBar::TabBarButton::clicked(const juce::ModifierKeys&) {
  const int index = getIndex();
  if (owner.getCurrentTabIndex() != index) owner.setCurrentTabIndex(index);
  if (auto* panel = findParentComponentOfClass<UtteranceEditorPanel>()) panel->getUtteranceEditor().focusVisibleEditor();
}

int UtteranceEditorPanel::TabbedButtonBar::TabBarButton::nameWidth() const {
  // Rounded up so that a fractional width, say 31.2, reserves 32 pixels and the last letter keeps
  // its room.
  return static_cast<int>(std::ceil(juce::Font("Arial", 15.0f, juce::Font::plain).getStringWidthFloat(getButtonText())));
}

int UtteranceEditorPanel::TabbedButtonBar::TabBarButton::getBestTabLength(int depth) {
  // At depth 32 a 30 px name gives 32 + 2 + 30 + 8 = 72. The bar's own resized asks nameWidth
  // directly instead, because it decides the margin itself.
  return depth + 2 + nameWidth() + kTabNameMargin;
}

bool UtteranceEditorPanel::TabbedButtonBar::TabBarButton::hitTest(int x, int y) {
  return getLocalBounds().contains(x, y);
}

void UtteranceEditorPanel::TabbedButtonBar::resized() {
  // The library's layout overlaps neighbouring tabs by a third of their
  // height (room for slanted tab shapes), which here covers the end of each
  // name; these tabs are flat and stand edge to edge instead. Each tab is
  // as wide as its icon square and name need, with a margin of up to
  // kTabNameMargin when the row has room; a row too narrow for every name
  // narrows the tabs in proportion. All tabs stay visible.
  const int count = getNumTabs();
  // The first pass adds up the bare widths, since margin and scale both depend on the total. A
  // missing tab counts as 0.
  const int depth = getHeight();
  std::vector<int> needed(static_cast<size_t>(count), 0);
  int total = 0;
  for (int i = 0; i < count; ++i) {
    auto* tab = getTabButton(i);
    if (tab == nullptr) continue;
    auto* own = dynamic_cast<TabBarButton*>(tab);
    needed[static_cast<size_t>(i)] = own != nullptr ? depth + 2 + own->nameWidth() : tab->getBestTabLength(depth);
    total += needed[static_cast<size_t>(i)];
  }
  if (count == 0) return;
  const int width = getWidth();
  // Six tabs needing 64 px each total 384. In a 420 px row each gets min(8, 36 / 6) = 6 px of
  // margin; in a 300 px row the margin is 0 and the scale 300 / 384, so each tab becomes 50 px
  // wide. The return above keeps the division from seeing a count of 0.
  const int margin = total < width ? juce::jmin(kTabNameMargin, (width - total) / count) : 0;
  const double scale = total > width && total > 0 ? static_cast<double>(width) / total : 1.0;
  int sum = 0, left = 0;
  for (int i = 0; i < count; ++i) {
    auto* tab = getTabButton(i);
    if (tab == nullptr) continue;
    sum += needed[static_cast<size_t>(i)] + margin;
    // The running sum is rounded, not each width, so rounding errors don't pile up: neighbours
    // share an edge and a narrowed row ends exactly at the bar's width.
    const int right = juce::roundToInt(sum * scale);
    tab->setBounds(left, 0, right - left, depth);
    tab->setVisible(true);
    left = right;
  }
}

UtteranceEditorPanel::TabbedButtonBar::TabbedButtonBar(UtteranceEditorPanel& owner)
    : juce::TabbedButtonBar(juce::TabbedButtonBar::TabsAtTop), panel(owner) {
  setColour(juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
}

juce::TabBarButton* UtteranceEditorPanel::TabbedButtonBar::createTabButton(const juce::String& name, int index) {
  // Icon ids come in pairs of normal and current: tab 0 uses 20 and 21, tab 5 uses 30 and 31. An
  // index outside the table gets a plain library tab.
  if (index >= 0 && index < kTabCount) return new TabBarButton(name, *this, 20 + 2 * index, 21 + 2 * index);
  return new juce::TabBarButton(name, *this);
}

void UtteranceEditorPanel::TabbedButtonBar::currentTabChanged(int index, const juce::String&) {
  // The rows are switched first; the look-and-feel change then goes through the panel and its
  // children, which also makes the tab buttons create their icons anew.
  panel.tabChanged(index);
  panel.sendLookAndFeelChange();
}

// ---- Construction ----

UtteranceEditorPanel::UtteranceEditorPanel(LoquenProcessorEditor& owner)
    : UtteranceEditorPanelBase(owner.getProcessor(), &owner.getSentencePlayer()),
      UtteranceComponentImpl(&owner),
      tabBar(*this),
      sentenceEditor(&owner, this, this),
      viewport(this) {
  // This already calls resized, before any child is added, so resized must cope with an empty tab
  // bar.
  setSize(600, 500);

  for (auto* button : getToolButtons()) {
    button->setClickingTogglesState(true);
    button->setRadioGroupId(toolRadioGroup);
    addAndMakeVisible(*button);
    button->addListener(this);
  }
  // No notification is sent, so buttonClicked doesn't run and no tool is passed to the rows here.
  selectionToolButton.setToggleState(true, juce::dontSendNotification);

  auto* commands = owner.getCommandManager();
  const std::pair<juce::Button*, juce::CommandID> transport[] = {{&rewindButton, CommandIds::resetSentencePlaybackPosition},
                                                                 {&playButton, CommandIds::playSentence},
                                                                 {&pauseButton, CommandIds::pauseSentence}};
  // The command manager carries out these clicks and supplies the tooltips (the true argument), so
  // neither buttonClicked nor updateTooltips deals with these three buttons.
  for (const auto& [button, id] : transport) {
    if (commands != nullptr) button->setCommandToTrigger(commands, id, true);
    addAndMakeVisible(*button);
    button->addListener(this);
  }
  loopButton.setClickingTogglesState(true);
  // The player holds the loop state; the button copies it without notification so that nothing is
  // written back.
  loopButton.setToggleState(owner.getSentencePlayer().looping.load(), juce::dontSendNotification);
  addAndMakeVisible(loopButton);
  loopButton.addListener(this);

  // Adding the first tab also selects it, so tabChanged and resized run inside this loop, before
  // the scroll bars and the viewport below are set up.
  for (int i = 0; i < kTabCount; ++i)
    tabBar.addTab(tabSpecs[i].name, findColour(firstTabColourId + i, true), i);
  addAndMakeVisible(tabBar);

  // This bar counts in seconds, unlike the zoom slider and the time ranges, which are based on
  // ticks.
  horizontalScrollBar.setRangeLimits(0.0, timeScrollLimitSeconds, juce::dontSendNotification);
  horizontalScrollBar.setSingleStepSize(0.2);
  horizontalScrollBar.setAutoHide(false);
  horizontalScrollBar.setAlwaysOnTop(true);
  addAndMakeVisible(horizontalScrollBar);
  // The range is 1 to 10,000 px/s. The skew puts 100 px/s at the middle of the slider, where a
  // linear one would have about 5,000, leaving half its travel for the low zooms.
  horizontalScaleSlider.setRange(1.0 / ticksPerSecond, 10'000.0 / ticksPerSecond, 0.0);
  horizontalScaleSlider.setSkewFactorFromMidPoint(100.0 / ticksPerSecond);
  horizontalScaleSlider.setValue(initialPixelsPerSecond / ticksPerSecond, juce::dontSendNotification);
  horizontalScaleSlider.setDoubleClickReturnValue(true, initialPixelsPerSecond / ticksPerSecond);
  horizontalScaleSlider.setAlwaysOnTop(true);
  addAndMakeVisible(horizontalScaleSlider);
  verticalScrollBar.setRangeLimits(0.0, 100.0, juce::dontSendNotification);
  verticalScrollBar.setSingleStepSize(16.0);
  verticalScrollBar.setAutoHide(false);
  verticalScrollBar.setAlwaysOnTop(true);
  // Added hidden, as is the slider below: resized reserves the right-hand column when either one
  // is visible.
  addChildComponent(verticalScrollBar);
  verticalScaleSlider.setValue(1.0, juce::dontSendNotification);
  verticalScaleSlider.setAlwaysOnTop(true);
  addChildComponent(verticalScaleSlider);
  horizontalScrollBar.addListener(this);
  horizontalScaleSlider.addListener(this);
  verticalScrollBar.addListener(this);
  verticalScaleSlider.addListener(this);

  viewport.setTimelineContent(&sentenceEditor);
  // The viewport's own bars stay hidden because the panel supplies its own; the last two flags
  // still allow scrolling without them.
  viewport.setScrollBarsShown(false, false, true, true);
  viewport.setScrollBarThickness(8);
  addAndMakeVisible(viewport);
  addAndMakeVisible(resizer);

  tabBar.setCurrentTabIndex(0);
  utteranceMonitor.addListener(this);
  owner.addSelectionListener(this);
  lookAndFeelChanged();
  // The listener hears of later changes, so the selection that already exists is applied by hand,
  // last, when the controls and the viewport are ready.
  selectedClipsChanged(owner.getSelectedClipList());
}

// Undoes the constructor's registrations and detaches the sentence editor, a member of this panel,
// from the viewport before either is destroyed.
UtteranceEditorPanel::~UtteranceEditorPanel() {
  if (editor != nullptr) editor->removeSelectionListener(this);
  utteranceMonitor.removeListener(this);
  viewport.setTimelineContent(nullptr);
}

std::array<LoquenProcessorEditorImpl::EditorBase::ToggleToolButton*, 5> UtteranceEditorPanel::getToolButtons() {
  return {&selectionToolButton, &drawToolButton, &lineToolButton, &eraserToolButton, &timeSelectionToolButton};
}

// ---- Tabs and tools ----

void UtteranceEditorPanel::setTab(int index) { tabBar.setCurrentTabIndex(index); }

void UtteranceEditorPanel::showAdjacentTab(bool previous) {
  const int count = tabBar.getNumTabs();
  if (count <= 0) return;
  // Wraps at both ends: with six tabs, stepping back from 0 gives (0 + 6 - 1) % 6 = 5, and
  // stepping on from 5 gives 0. Adding count keeps the remainder from going negative.
  const int current = tabBar.getCurrentTabIndex();
  setTab(previous ? (current + count - 1) % count : (current + 1) % count);
}

void UtteranceEditorPanel::tabChanged(int index) {
  if (index == UtteranceEditor::accentTab) {
    sentenceEditor.showTab(index);
  } else if (index == UtteranceEditor::styleTab) {
    // The style tab also switches on the global parameters button. The notification is
    // synchronous, so its listeners have run before the style row is raised.
    if (editor != nullptr)
      if (auto* button = editor->getGlobalParametersButton()) button->setToggleState(true, juce::sendNotificationSync);
    sentenceEditor.showTab(index);
  } else if (index >= UtteranceEditor::volumeTab && index <= UtteranceEditor::huskinessTab) {
    sentenceEditor.showTab(index);
  }
  // The vertical bar and slider may have appeared or vanished with the tab, which changes the
  // width left for the viewport.
  resized();
}

void UtteranceEditorPanel::selectTool(int index) {
  // Position here is the panel's tool number. It differs from the numbers setTool takes (1, 3, 4,
  // 5) and from the order on screen.
  const auto buttons = std::array<juce::Button*, 5>{&selectionToolButton, &drawToolButton, &lineToolButton,
                                                    &eraserToolButton, &timeSelectionToolButton};
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  // The synchronous notification leads to buttonClicked, so the rows have the new tool on return.
  // Choosing the tool that is already on sends nothing.
  buttons[static_cast<size_t>(index)]->setToggleState(true, juce::sendNotificationSync);
}

int UtteranceEditorPanel::getCurrentTool() const {
  const juce::Button* buttons[] = {&selectionToolButton, &drawToolButton, &lineToolButton, &eraserToolButton,
                                   &timeSelectionToolButton};
  for (int i = 0; i < 5; ++i)
    if (buttons[i]->getToggleState()) return i;
  return 0;
}

void UtteranceEditorPanel::buttonClicked(juce::Button* button) {
  // Looping must react to both on and off, so it is handled before the check below that drops
  // buttons going off.
  if (button == &loopButton) {
    if (editor != nullptr) {
      editor->getSentencePlayer().looping.store(loopButton.getToggleState());
      // Makes the command manager query its commands again, so that whatever displays the loop
      // command follows the button.
      if (auto* commands = editor->getCommandManager()) commands->commandStatusChanged();
    }
    return;
  }
  // A tool change also reports the button that was switched off; that call ends here. The
  // time-selection tool matches no branch below: the rows keep their previous tool, and
  // isTimeSelectionToolActive reads the button directly.
  if (!button->getToggleState()) return;
  if (button == &selectionToolButton)
    sentenceEditor.setTool(1);
  else if (button == &drawToolButton)
    sentenceEditor.setTool(3);
  else if (button == &lineToolButton)
    sentenceEditor.setTool(4);
  else if (button == &eraserToolButton)
    sentenceEditor.setTool(5);
}

bool UtteranceEditorPanel::selectStyleWaypoint(const StyleWaypoint& waypoint) {
  return sentenceEditor.selectStyleWaypoint(waypoint);
}

const StyleWaypoint& UtteranceEditorPanel::getSelectedWaypoint() const {
  // The cast is needed because getStyleEditor exists only in a non-const form.
  return const_cast<UtteranceEditor&>(sentenceEditor).getStyleEditor().getSelectedWaypoint();
}

// ---- Look and layout ----

void UtteranceEditorPanel::lookAndFeelChanged() {
  // This runs on every tab change too, through currentTabChanged, so colours are compared first
  // and the bar is repainted only when one differs.
  bool changed = false;
  for (int i = 0; i < tabBar.getNumTabs() && i < kTabCount; ++i) {
    const auto colour = findColour(firstTabColourId + i, true);
    if (tabBar.getTabBackgroundColour(i) != colour) {
      tabBar.setTabBackgroundColour(i, colour);
      changed = true;
    }
  }
  if (changed) tabBar.repaint();
  updateTooltips();
}

void UtteranceEditorPanel::updateTooltips() {
  auto* commands = editor != nullptr ? editor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  for (int i = 0; i < tabBar.getNumTabs() && i < kTabCount; ++i)
    if (auto* tab = tabBar.getTabButton(i))
      tab->setTooltip(withKeys(*commands, TRANS(commands->getNameOfCommand(tabSpecs[i].command)), tabSpecs[i].command));
  // Tools use fixed names, while tabs and the loop button take the name registered with their
  // command. Names are translated before the keys are appended, so the key text never enters the
  // translation lookup.
  const std::pair<juce::Button*, std::pair<const char*, juce::CommandID>> tools[] = {
      {&selectionToolButton, {"Selection Tool", CommandIds::selectSelectionTool}},
      {&drawToolButton, {"Draw Tool", CommandIds::selectDrawTool}},
      {&lineToolButton, {"Line Tool", CommandIds::selectLineTool}},
      {&eraserToolButton, {"Eraser Tool", CommandIds::selectEraserTool}},
      {&timeSelectionToolButton, {"Time Selection Tool", CommandIds::selectTimeSelectionTool}}};
  for (const auto& [button, spec] : tools) button->setTooltip(withKeys(*commands, TRANS(spec.first), spec.second));
  loopButton.setTooltip(withKeys(*commands, TRANS(commands->getNameOfCommand(CommandIds::loopSentencePlayback)),
                                 CommandIds::loopSentencePlayback));
}

void UtteranceEditorPanel::paint(juce::Graphics& g) {
  g.setColour(findColour(backgroundColourId, true));
  // Starts at the viewport's top edge, leaving the resize edge and the tool row unpainted by the
  // panel.
  g.fillRect(0, viewport.getY(), getWidth(), getHeight() - viewport.getY());
}

void UtteranceEditorPanel::resized() {
  // Strips are cut from the outside in, each limited to what is left, so a tiny panel yields empty
  // parts. At a width of 600 the nine buttons and two gaps take 9 * 32 + 2 * 16 = 320, leaving 280
  // for the tabs.
  auto area = getLocalBounds();
  resizer.setBounds(area.removeFromTop(std::min(resizerHeight, area.getHeight())));
  auto toolRow = area.removeFromTop(std::min(toolRowHeight, area.getHeight()));
  for (juce::Button* button : {static_cast<juce::Button*>(&selectionToolButton),
                               static_cast<juce::Button*>(&timeSelectionToolButton),
                               static_cast<juce::Button*>(&drawToolButton), static_cast<juce::Button*>(&lineToolButton),
                               static_cast<juce::Button*>(&eraserToolButton)})
    button->setBounds(toolRow.removeFromLeft(buttonWidth));
  toolRow.removeFromLeft(buttonGroupGap);
  for (juce::Button* button : {static_cast<juce::Button*>(&rewindButton), static_cast<juce::Button*>(&playButton),
                               static_cast<juce::Button*>(&pauseButton), static_cast<juce::Button*>(&loopButton)})
    button->setBounds(toolRow.removeFromLeft(buttonWidth));
  toolRow.removeFromLeft(buttonGroupGap);
  tabBar.setBounds(toolRow);

  const int barWidth = getLookAndFeel().getDefaultScrollbarWidth();
  auto bottom = area.removeFromBottom(std::min(barWidth, area.getHeight()));
  juce::Rectangle<int> column;
  const bool hasColumn = verticalScrollBar.isVisible() || verticalScaleSlider.isVisible();
  if (hasColumn) {
    column = area.removeFromRight(std::min(barWidth, area.getWidth()));
    // The bottom strip gives up the same width, so the time controls end at the viewport's right
    // edge.
    bottom.removeFromRight(std::min(barWidth, bottom.getWidth()));
  }
  // The slider takes 100 px or half the strip, whichever is less: 600 splits into 500 for the bar
  // and 100, while 120 splits into 60 and 60.
  horizontalScaleSlider.setBounds(bottom.removeFromRight(std::min(maximumSliderLength, bottom.getWidth() / 2)));
  horizontalScrollBar.setBounds(bottom);
  viewport.setBounds(area);
  // Comes after the viewport has its bounds and before the curve row's bounds are read below,
  // since it sizes the content that holds that row.
  updateHorizontalExtent();

  if (hasColumn) {
    // The volume row stands in for all four curve rows, which share the same bounds. In content
    // 400 px high it starts at 48 + 2 + 20 + 2 = 72 and is 400 - 72 - 20 = 308 high, so the column
    // splits into a 208 px bar above a 100 px slider.
    const auto& curve = sentenceEditor.getVolumeEditor();
    const int top = std::min(column.getHeight(), curve.getY());
    column = column.withTrimmedTop(top).withHeight(curve.getHeight());
    verticalScaleSlider.setBounds(column.removeFromBottom(std::min(maximumSliderLength, column.getHeight() / 2)));
    verticalScrollBar.setBounds(column);
  }
}

// ---- Commands ----

juce::ApplicationCommandTarget* UtteranceEditorPanel::getNextCommandTarget() { return findFirstTargetParentComponent(); }

void UtteranceEditorPanel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::zoomInHorizontal, CommandIds::zoomOutHorizontal, CommandIds::zoomInVertical,
                     CommandIds::zoomOutVertical});
}

void UtteranceEditorPanel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& result) {
  // Name, description and keys come from the next target up the parent chain; this panel decides
  // just whether the command is active. Without such a target the result is left untouched.
  auto* next = getNextCommandTarget();
  if (next == nullptr) return;
  next->getCommandInfo(id, result);
  const auto usable = [](const juce::Component& slider) { return slider.isVisible() && slider.isEnabled(); };
  bool enabled = false;
  if (id == CommandIds::zoomInHorizontal || id == CommandIds::zoomOutHorizontal) enabled = usable(horizontalScaleSlider);
  if (id == CommandIds::zoomInVertical || id == CommandIds::zoomOutVertical) enabled = usable(verticalScaleSlider);
  // Must follow the parent's call to override its active state. An id other than the four zoom
  // commands ends up inactive.
  result.setActive(enabled);
}

bool UtteranceEditorPanel::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  const auto usable = [](const juce::Component& slider) { return slider.isVisible() && slider.isEnabled(); };
  switch (info.commandID) {
    case CommandIds::zoomInHorizontal:
    case CommandIds::zoomOutHorizontal:
      // Repeats the test made in getCommandInfo, as the slider may have been hidden or disabled
      // since. False reports the command as not performed.
      if (!usable(horizontalScaleSlider)) return false;
      horizontalScaleSlider.stepZoom(info.commandID == CommandIds::zoomInHorizontal);
      return true;
    case CommandIds::zoomInVertical:
    case CommandIds::zoomOutVertical:
      if (!usable(verticalScaleSlider)) return false;
      verticalScaleSlider.stepZoom(info.commandID == CommandIds::zoomInVertical);
      return true;
    default:
      return false;
  }
}

}  // namespace loquen
