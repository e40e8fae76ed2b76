/*
 * Runs the strips that show a track's clips as boxes: a common base handles clicks, the wheel, the
 * menu and the clipboard, and two derived strips add audio clips or sentences. Each derived strip
 * reads its track from its monitor, and updateClipBoxes brings the boxes in line with it. A press
 * or release on the strip stores clickedTime, the place where paste and add insert, and those
 * commands refuse to run without it. While its popup menu is open, the strip is the command
 * manager's first target, so the chosen command reaches its perform.
 */
#include "panels/track_panel/track_timeline.h"

#include "data/clipboard.h"
#include "data/plugin_data.h"
#include "data/project_tree.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "app/platform/file_choosers.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

#include <algorithm>
#include <cmath>

namespace loquen::TrackPanelImpl {

namespace {

// The clipboard kinds asked for in this code. Text and clips are also read; style is only tested
// for.
constexpr int kindText = 0, kindClips = 1, kindStyle = 2;

bool has(const std::vector<int>& kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// A "Clips" tree with at least one child, every child of the given type.
bool holdsOnly(const juce::ValueTree& clips, const juce::Identifier& type) {
  // Without this test an empty tree would pass the loop below, and paste would be offered with
  // nothing to insert.
  if (!clips.isValid() || clips.getNumChildren() == 0) return false;
  for (const auto& child : clips)
    if (child.getType() != type) return false;
  return true;
}

// The lines of pasted text: one trailing line end dropped, then split at
// CR LF, CR or LF; an empty text has no lines.
juce::StringArray pastedLines(juce::String text) {
  while (text.endsWithChar('\n')) text = text.dropLastCharacters(1);
  while (text.endsWithChar('\r')) text = text.dropLastCharacters(1);
  juce::StringArray lines;
  // Needed because the last line is added unconditionally after the loop, which would turn an
  // empty text into one empty line.
  if (text.isEmpty()) return lines;
  juce::String line;
  for (auto p = text.getCharPointer(); !p.isEmpty();) {
    const auto c = p.getAndAdvance();
    if (c == '\r' || c == '\n') {
      // Takes the LF of a CR LF pair along, so "a\r\nb" gives "a" and "b" with no empty line
      // between. Blank lines inside the text stay as empty strings, which the speech strip turns
      // into empty sentences.
      if (c == '\r' && *p == '\n') ++p;
      lines.add(line);
      line.clear();
    } else {
      line += juce::String::charToString(c);
    }
  }
  // The last line has no line end behind it, so the loop hasn't added it.
  lines.add(line);
  return lines;
}

// Takes the box of the clip node out of the old list; null when none.
template <class Box>
std::unique_ptr<Box> takeBox(std::vector<std::unique_ptr<Box>>& old, const DataNode& clip) {
  // Boxes are matched by the identity of the clip's tree, not by its contents, so two clips with
  // equal data keep their own boxes. A box that is found leaves the list, and what stays behind
  // after a rebuild belongs to clips no longer in the track.
  const auto found = std::find_if(old.begin(), old.end(), [&](const auto& box) { return box->getClip().getTree() == clip.getTree(); });
  if (found == old.end()) return nullptr;
  auto box = std::move(*found);
  old.erase(found);
  return box;
}

}  // namespace

// ---- Common strip ----

TrackTimeline::TrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                             juce::Component* wheelTarget)
    : TimelineComponent(owner), LoquenComponentCommonImpl<TrackTimeline>(editor), wheelTarget(wheelTarget) {
  // Wide enough for the project end at the current scale plus 64 pixels. The cap of 2.0e9 comes
  // before the cast, so the width still fits an int after the 64 are added. Without an owner or a
  // positive scale the size is left alone.
  if (owner != nullptr && owner->getScale() > 0)
    setSize(static_cast<int>(std::min(2.0e9, std::ceil(owner->getScale() * projectEndTicks))) + 64, 64);
  setWantsKeyboardFocus(true);
}

ClipBox* TrackTimeline::findBoxFor(const DataNode& clip) const {
  for (auto* box : getClipBoxes())
    if (box->getClip().getTree() == clip.getTree()) return box;
  return nullptr;
}

void TrackTimeline::mouseDown(const juce::MouseEvent& event) {
  // Events that come from another component, such as one this strip listens to, must not change
  // the track selection or the clicked time.
  if (event.eventComponent != this) return;
  if (editor != nullptr) LoquenProcessorEditor::setSelectedTrackAsync(editor, getTrack());
  clickedTime = xToTime(juce::roundToInt(event.position.x));
}

void TrackTimeline::mouseUp(const juce::MouseEvent& event) {
  if (event.eventComponent != this) return;
  // The release point replaces the press point. It has to be stored before the menu opens, because
  // the menu's commands insert at clickedTime.
  clickedTime = xToTime(juce::roundToInt(event.position.x));
  if (event.mods.isRightButtonDown()) showPopupMenu(event);
}

void TrackTimeline::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  // With Shift or Ctrl held, or without a target for vertical movement, the whole event goes to
  // the timeline's own handling.
  if (wheelTarget == nullptr || event.mods.isShiftDown() || event.mods.isCtrlDown()) {
    TimelineComponent::mouseWheelMove(event, wheel);
    return;
  }
  // A diagonal movement is split in two: the sideways part goes up to the parent through JUCE's
  // default handler, the vertical part to wheelTarget. Each copy has the other axis zeroed, so no
  // part is scrolled twice.
  auto sideways = wheel;
  sideways.deltaY = 0.0f;
  juce::Component::mouseWheelMove(event, sideways);
  if (wheel.deltaY != 0.0f) {
    auto vertical = wheel;
    vertical.deltaX = 0.0f;
    wheelTarget->mouseWheelMove(event.getEventRelativeTo(wheelTarget), vertical);
  }
}

// Paints just this strip's piece of the time selection; the clip boxes are child components and
// are drawn on top of it. A selection whose ends fall on the same pixel draws nothing.
void TrackTimeline::paint(juce::Graphics& g) {
  auto* panel = findParentComponentOfClass<TrackPanel>();
  if (panel == nullptr) return;
  if (const auto selection = panel->getTimeSelection()) {
    const int x1 = timeToX(selection->getStart()), x2 = timeToX(selection->getEnd());
    if (x1 < x2) {
      g.setColour(findColour(TrackPanel::selectionBandColourId));
      g.fillRect(x1, 0, x2 - x1, getHeight());
    }
  }
}

juce::ApplicationCommandTarget* TrackTimeline::findParentCommandTarget() const {
  for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(c)) return target;
  return nullptr;
}

void TrackTimeline::describeThroughParent(juce::CommandID id, juce::ApplicationCommandInfo& result) const {
  if (auto* next = findParentCommandTarget()) next->getCommandInfo(id, result);
}

// Selects this strip's row in the list again if its track is the editor's selected one. Both
// derived strips call it at the end of updateClipBoxes.
void TrackTimeline::selectOwnRowWhenSelected() {
  if (editor == nullptr) return;
  const auto track = getTrack();
  if (!track.isValid() || editor->getSelectedTrack().getTree() != track.getTree()) return;
  auto* list = findParentComponentOfClass<ListBox>();
  if (list == nullptr) return;
  const auto root = editor->getPluginData();
  int index;
  {
    // The lock covers just the index lookup. The inner block releases it before the list is
    // called, so whatever the row selection sets off doesn't run under it.
    const DataNode::ScopedLock held(root);
    index = root.indexOfTrack(track);
  }
  if (index >= 0) list->selectTrackRow(index);
}

void TrackTimeline::selectClips(std::vector<Clip> clips) {
  if (editor != nullptr) LoquenProcessorEditor::setSelectedClipsAsync(editor, std::move(clips));
}

// These track commands aren't among the strips' own commands, so another target along the chain
// has to answer them. An unregistered command gets an empty name here, and JUCE then adds no item
// for it.
void TrackTimeline::addTrackMenuItems(juce::PopupMenu& menu, juce::ApplicationCommandManager* commands) const {
  juce::PopupMenu insert;
  insert.addCommandItem(commands, CommandIds::insertTrack, TRANS("Track"));
  insert.addCommandItem(commands, CommandIds::insertAudioTrack, TRANS("Audio Track"));
  menu.addSubMenu(TRANS("Insert Track"), insert);
  const auto* info = commands->getCommandForID(CommandIds::deleteTrack);
  menu.addCommandItem(commands, CommandIds::deleteTrack, info != nullptr ? TRANS(info->shortName) : juce::String());
}

void TrackTimeline::routeMenuCommandsTo(juce::ApplicationCommandManager& commands,
                                        juce::ApplicationCommandTarget& target) {
  // Drops an earlier routing of this strip first, so that menuCommands and menuTarget describe
  // just one routing at a time.
  endMenuCommandRouting();
  menuCommands = &commands;
  menuTarget = &target;
  commands.setFirstCommandTarget(&target);
}

void TrackTimeline::endMenuCommandRouting() {
  // Clears the first target only while it is still this strip's. If a menu on strip A is replaced
  // by one on strip B, the late callback of A finds B registered and leaves it there. The pointers
  // are nulled afterwards, so a second call does nothing.
  if (menuCommands != nullptr && menuCommands->getFirstCommandTarget(0) == menuTarget)
    menuCommands->setFirstCommandTarget(nullptr);
  menuCommands = nullptr;
  menuTarget = nullptr;
}

void TrackTimeline::showMenu(juce::PopupMenu& menu, const juce::MouseEvent& event) {
  // The chosen command runs before this callback (the menu invokes it first).
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(
                         juce::Rectangle<int>(event.getScreenX(), event.getScreenY(), 1, 1)),
                     [strip = juce::Component::SafePointer<TrackTimeline>(this)](int) {
                       // The strip can be gone by now, for instance when the chosen command
                       // deleted its track; its destructor has then ended the routing already.
                       if (strip != nullptr) strip->endMenuCommandRouting();
                     });
}

// False means there is no editor or no clipboard hook, so a true result also tells the caller that
// editor isn't null. True says nothing about the contents: kinds may be empty, and clips is filled
// only when it was asked for and the clipboard has that kind.
bool TrackTimeline::readClipboard(std::vector<int>& kinds, juce::ValueTree* clips) const {
  if (editor == nullptr || editor->getClipboardHook() == nullptr) return false;
  ClipboardReader reader(*editor->getClipboardHook(), &editor->getProcessor().getProjectLock());
  kinds = reader.getAvailableKinds();
  if (clips != nullptr && has(kinds, kindClips)) *clips = reader.readTree(kindClips);
  return true;
}

namespace {
juce::String commandName(juce::ApplicationCommandManager* commands, int id) {
  const auto* info = commands->getCommandForID(id);
  return info != nullptr ? TRANS(info->shortName) : juce::String();
}
}  // namespace

// ---- Audio strip ----

AudioTrackTimeline::AudioTrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                                       const AudioTrack& track, juce::Component* wheelTarget)
    : TrackTimeline(editor, owner, wheelTarget) {
  // The node must be set before updateClipBoxes runs, because that reads the track from the
  // monitor.
  monitor.setNode(track);
  monitor.addListener(this);
  updateClipBoxes();
}

AudioTrackTimeline::~AudioTrackTimeline() {
  // The command manager holds a plain pointer to this strip, so the routing ends first. The
  // listener goes before the boxes, so that no monitor callback can rebuild them during
  // destruction.
  endMenuCommandRouting();
  monitor.removeListener(this);
  clipBoxes.clear();
}

std::vector<ClipBox*> AudioTrackTimeline::getClipBoxes() const {
  std::vector<ClipBox*> boxes;
  for (const auto& box : clipBoxes) boxes.push_back(box.get());
  return boxes;
}

// Rebuilds the list in track order while keeping the boxes of clips that remain. If the boxes were
// A, B, C and the track now holds C, A, D, then C and A are moved over, D is made, and B is
// destroyed with the rest of the old list.
void AudioTrackTimeline::updateClipBoxes() {
  auto old = std::move(clipBoxes);
  clipBoxes.clear();
  const AudioTrack track = monitor.getNode();
  const int count = track.getNumClips();
  for (int i = 0; i < count; ++i) {
    const AudioClip clip = track.getAudioClip(i);
    if (auto box = takeBox(old, clip)) {
      box->setVisible(true);
      box->layOutForStart();
      clipBoxes.push_back(std::move(box));
    } else {
      auto made = std::make_unique<AudioClipBox>(editor, clip);
      made->setHomeStrip(this);
      addAndMakeVisible(*made);
      made->layOutForStart();
      clipBoxes.push_back(std::move(made));
    }
  }
  old.clear();
  selectOwnRowWhenSelected();
}

void AudioTrackTimeline::resized() {
  // A box that currently sits in another component, or whose clip is no longer valid, keeps its
  // bounds.
  for (const auto& box : clipBoxes)
    if (box->getParentComponent() == this && box->getClip().isValid()) box->layOutForStart();
}

void AudioTrackTimeline::showPopupMenu(const juce::MouseEvent& event) {
  auto* commands = editor != nullptr ? editor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  // Must come before the items are added: JUCE asks the current target for a command's state at
  // that moment, so the enabled state of "Paste" comes from this strip.
  routeMenuCommandsTo(*commands, *this);
  juce::PopupMenu menu;
  menu.addCommandItem(commands, CommandIds::paste, commandName(commands, CommandIds::paste));
  menu.addSeparator();
  menu.addCommandItem(commands, CommandIds::addAudioClip, commandName(commands, CommandIds::addAudioClip) + "...");
  menu.addSeparator();
  addTrackMenuItems(menu, commands);
  showMenu(menu, event);
}

void AudioTrackTimeline::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::paste, CommandIds::addAudioClip});
}

void AudioTrackTimeline::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  if (commandID != CommandIds::paste && commandID != CommandIds::addAudioClip) return;
  describeThroughParent(commandID, result);
  // Adding a clip is offered at all times, while paste depends on what the clipboard holds when
  // the question is asked.
  result.setActive(commandID == CommandIds::addAudioClip || canPasteAudioClips());
}

bool AudioTrackTimeline::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  if (info.commandID == CommandIds::paste) return pasteAudioClips();
  if (info.commandID == CommandIds::addAudioClip) return addAudioClip();
  return false;
}

bool AudioTrackTimeline::canPasteAudioClips() const {
  std::vector<int> kinds;
  juce::ValueTree clips;
  return readClipboard(kinds, &clips) && has(kinds, kindClips) && holdsOnly(clips, ids::AudioClip);
}

bool AudioTrackTimeline::pasteAudioClips() {
  const AudioTrack track = monitor.getNode();
  if (!clickedTime || !track.isValid()) return false;
  std::vector<int> kinds;
  juce::ValueTree clips;
  if (!readClipboard(kinds, &clips)) return false;
  // Unsuitable contents count as handled: the command returns true, and no edit is opened.
  if (!has(kinds, kindClips) || !holdsOnly(clips, ids::AudioClip)) return true;
  auto edit = editor->beginEdit("Paste Audio Clip");
  auto* undoManager = &editor->getUndoManager();
  auto time = *clickedTime;
  std::vector<Clip> pasted;
  for (const auto& child : clips) {
    const Clip clip = track.pasteAudioClip(child, time, undoManager);
    if (!clip.isValid()) return true;
    pasted.push_back(clip);
    // The next clip starts where this one ends, as placed by the track. Clicked at 100, clips of
    // length 50 and 30 start at 100 and 150 if the track takes the given times.
    time = clip.getStartTime() + clip.getDuration();
  }
  selectClips(std::move(pasted));
  return true;
}

bool AudioTrackTimeline::addAudioClip() {
  if (!clickedTime || !monitor.getNode().isValid() || editor == nullptr) return false;
  // Copied now, because the file is chosen later and another click may have changed clickedTime by
  // then.
  const auto time = *clickedTime;
  juce::AudioFormatManager formats;
  formats.registerBasicFormats();
  FileChooserRequest request{TRANS("Add Audio Clip"), juce::File(), formats.getWildcardForAllFormats(),
                             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles};
  FileChoosers::get().browse(request, editor, [safe = juce::Component::SafePointer<AudioTrackTimeline>(this), time](const juce::File& file) {
    // The strip, its track or the file may be gone when the answer comes, and an empty file means
    // that nothing was chosen. So everything is looked up again before the edit is opened.
    if (safe == nullptr) return;
    const AudioTrack track = safe->monitor.getNode();
    if (!track.isValid() || file == juce::File() || !file.existsAsFile()) return;
    auto* owner = safe->editor;
    auto edit = owner->beginEdit("Add Audio Clip");
    const Clip clip = track.addAudioFile(file.getFullPathName(), time, &owner->getUndoManager());
    // The new clip becomes the selection only when nothing else is selected.
    if (clip.isValid() && owner->getSelectedClips().empty()) LoquenProcessorEditor::setSelectedClipAsync(owner, clip);
  });
  // True means that the chooser was started, not that a clip was added.
  return true;
}

void AudioTrackTimeline::filesDropped(const juce::StringArray& files, int x, int) { importFiles(files, xToTime(x)); }

void AudioTrackTimeline::importFiles(const juce::StringArray& files, juce::int64 time) {
  const AudioTrack track = monitor.getNode();
  if (!track.isValid() || editor == nullptr) return;
  auto edit = editor->beginEdit("Import Audio File");
  for (const auto& file : files) {
    const Clip clip = track.addAudioFile(file, time, &editor->getUndoManager());
    // A file that yields no clip leaves the time alone, so the next one takes its place. From time
    // 0, files of length 40, unreadable and 25 start at 0, none and 40. All of them belong to one
    // edit.
    if (clip.isValid()) time = clip.getDuration() + clip.getStartTime();
  }
}

// ---- Speech strip ----

SpeechTrackTimeline::SpeechTrackTimeline(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* owner,
                                         const SpeechTrack& track, juce::Component* wheelTarget)
    : TrackTimeline(editor, owner, wheelTarget) {
  monitor.setNode(track);
  monitor.addListener(this);
  updateClipBoxes();
}

SpeechTrackTimeline::~SpeechTrackTimeline() {
  endMenuCommandRouting();
  monitor.removeListener(this);
  clipBoxes.clear();
}

std::vector<ClipBox*> SpeechTrackTimeline::getClipBoxes() const {
  std::vector<ClipBox*> boxes;
  for (const auto& box : clipBoxes) boxes.push_back(box.get());
  return boxes;
}

// Works like the audio strip's rebuild, except that an empty sentence keeps a hidden box. The list
// therefore still has one box for each clip, in track order.
void SpeechTrackTimeline::updateClipBoxes() {
  auto old = std::move(clipBoxes);
  clipBoxes.clear();
  const SpeechTrack track = monitor.getNode();
  const int count = track.getNumClips();
  for (int i = 0; i < count; ++i) {
    const Utterance sentence = track.getUtterance(i);
    const bool empty = sentence.isEmpty();
    auto box = takeBox(old, sentence);
    if (box == nullptr) {
      box = std::make_unique<UtteranceBox>(editor, sentence);
      box->setHomeStrip(this);
      // Added without being shown; the visibility is decided just below, for new and reused boxes
      // alike.
      addChildComponent(*box);
    }
    box->setVisible(!empty);
    if (!empty) {
      box->layOutForStart();
      box->layOutForDuration();
    }
    clipBoxes.push_back(std::move(box));
  }
  old.clear();
  selectOwnRowWhenSelected();
}

void SpeechTrackTimeline::resized() {
  for (const auto& box : clipBoxes) {
    if (box->getParentComponent() != this) continue;
    const Utterance sentence = box->getUtterance();
    if (!sentence.isValid()) continue;
    // Visibility is decided again on each resize, and only a shown box is laid out.
    const bool shown = sentence.getAnalysedData().isNotEmpty();
    box->setVisible(shown);
    if (shown) {
      box->layOutForStart();
      box->layOutForDuration();
    }
  }
}

void SpeechTrackTimeline::showPopupMenu(const juce::MouseEvent& event) {
  auto* commands = editor != nullptr ? editor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  routeMenuCommandsTo(*commands, *this);
  juce::PopupMenu menu;
  menu.addCommandItem(commands, CommandIds::paste, commandName(commands, CommandIds::paste));
  menu.addSeparator();
  juce::PopupMenu import;
  import.addCommandItem(commands, CommandIds::importRdx, TRANS("RDX/RDXT File") + "...");
  menu.addSubMenu(TRANS("Import"), import);
  menu.addSeparator();
  menu.addCommandItem(commands, CommandIds::insertNewSentence, TRANS("Add New Sentence"));
  menu.addSeparator();
  addTrackMenuItems(menu, commands);
  showMenu(menu, event);
}

void SpeechTrackTimeline::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::paste, CommandIds::insertNewSentence});
}

void SpeechTrackTimeline::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  if (commandID != CommandIds::paste && commandID != CommandIds::insertNewSentence) return;
  describeThroughParent(commandID, result);
  result.setActive(commandID == CommandIds::insertNewSentence || canPasteSentencesOrText());
}

bool SpeechTrackTimeline::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  if (info.commandID == CommandIds::paste) return pasteSentencesOrText();
  if (info.commandID == CommandIds::insertNewSentence) return addNewSentence();
  return false;
}

// The clips decide before the text: with audio clips and text on the clipboard the answer is
// false, and text counts only when there are no clips. A style rules out both.
bool SpeechTrackTimeline::canPasteSentencesOrText() const {
  std::vector<int> kinds;
  juce::ValueTree clips;
  if (!readClipboard(kinds, &clips) || has(kinds, kindStyle)) return false;
  if (has(kinds, kindClips)) return holdsOnly(clips, ids::Utterance);
  return has(kinds, kindText);
}

bool SpeechTrackTimeline::pasteSentencesOrText() {
  const SpeechTrack track = monitor.getNode();
  if (!clickedTime || !track.isValid() || editor == nullptr || editor->getClipboardHook() == nullptr) return false;
  ClipboardReader reader(*editor->getClipboardHook(), &editor->getProcessor().getProjectLock());
  const auto kinds = reader.getAvailableKinds();
  auto* settings = editor->getSettings();
  // The distance left between one pasted sentence and the next; zero without settings.
  const juce::int64 gap = settings != nullptr ? settings->getClipGapDuration() : 0;
  auto* undoManager = &editor->getUndoManager();
  juce::int64 next = *clickedTime;
  // Holds the last sentence made if it was empty, and is invalid otherwise. This state alone
  // decides whether place goes by time or by index.
  Utterance previous;
  std::vector<Clip> made;
  // A new sentence right after an empty one made before, else by time.
  const auto place = [&](bool& byTime) {
    // Tells the caller which way was taken, because only a sentence placed by time is given next
    // as its start when clips are pasted.
    byTime = !previous.isValid();
    if (byTime) return track.insertNewUtteranceAtTime(next, undoManager);
    return track.insertNewUtterance(track.indexOfClip(previous) + 1, undoManager);
  };

  if (has(kinds, kindClips)) {
    const auto clips = reader.readTree(kindClips);
    if (!holdsOnly(clips, ids::Utterance)) return true;
    auto edit = editor->beginEdit("Paste Sentence");
    for (const auto& child : clips) {
      bool byTime = false;
      const Utterance sentence = place(byTime);
      if (!sentence.isValid()) return true;
      sentence.assignFrom(child, byTime ? std::optional<int64_t>(next) : std::nullopt, undoManager);
      made.push_back(sentence.toClip());
      if (sentence.isEmpty()) {
        previous = sentence;
      } else {
        // Moves on only after a sentence with content. Clicked at 100 with a gap of 10, a sentence
        // of length 50 placed at 100 sets next to 160; an empty one after it leaves 160 standing.
        next = sentence.getStartTime() + sentence.getDuration() + gap;
        previous = Utterance();
      }
    }
    selectClips(std::move(made));
    return true;
  }
  if (has(kinds, kindStyle)) return true;
  const auto lines = pastedLines(reader.readText());
  // Checked before beginEdit, so that a paste without text opens no edit.
  if (lines.isEmpty()) return true;
  auto edit = editor->beginEdit("Paste Text");
  for (const auto& line : lines) {
    bool byTime = false;
    const Utterance sentence = place(byTime);
    if (!sentence.isValid()) return true;
    made.push_back(sentence.toClip());
    // A line of nothing but white space counts as blank: its sentence gets no text and next stays
    // put.
    if (line.trim().isNotEmpty()) {
      sentence.setText(line, undoManager, false, true);
      // Set even when the sentence was placed by index after a blank one. For the lines "a", ""
      // and "b", clicked at 100 with length 50 and gap 10, "b" is inserted behind the blank
      // sentence and still starts at 160.
      sentence.setStartTime(next, undoManager);
      next = sentence.getStartTime() + sentence.getDuration() + gap;
      previous = Utterance();
    } else {
      previous = sentence;
    }
  }
  selectClips(std::move(made));
  return true;
}

// Returns true once the click and the track are valid, even if the insertion yields no sentence;
// the selection then stays as it was.
bool SpeechTrackTimeline::addNewSentence() {
  const SpeechTrack track = monitor.getNode();
  if (!clickedTime || !track.isValid() || editor == nullptr) return false;
  auto edit = editor->beginEdit("Add New Sentence");
  const Utterance sentence = track.insertNewUtteranceAtTime(*clickedTime, &editor->getUndoManager());
  if (sentence.isValid()) LoquenProcessorEditor::setSelectedClipAsync(editor, sentence.toClip());
  return true;
}

}  // namespace loquen::TrackPanelImpl
