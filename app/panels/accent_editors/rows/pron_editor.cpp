/*
 * Shows the analysed markup of a sentence as pronunciation labels, characters and word handles,
 * and turns clicks and typing on them back into markup. rebuild() parses the stored text and
 * creates the items, and resized() places them by the phoneme timing. An edit changes the parsed
 * copy, and applyMarkupEdit() then has it analysed again and stored as one undo step. shownMarkup
 * ties the items to the stored text: while the two are equal the items are kept, and clearing it
 * makes the next rebuild() parse again. A refresh that comes while a label is being edited waits
 * until its text editor closes.
 */
#include "panels/accent_editors/rows/pron_editor.h"

#include "data/locked_data_node.h"
#include "data/scoped_undo_transaction.h"
#include "data/text_analyzer.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/pronunciation_edits.h"
#include "plml/plml_utilities.h"
#include "ui/editor_cursors.h"

namespace loquen::UtteranceEditorImpl {

namespace {

constexpr int rowBackgroundColourId = 1082;
constexpr int labelTextColourId = 1083;
constexpr int editedTextColourId = 1084;
constexpr int labelOutlineColourId = 1085;
constexpr int editingBackgroundColourId = 1086;
constexpr int editingTextColourId = 1087;
constexpr int editingOutlineColourId = 1088;

// Asks the look-and-feel itself, so colours set on the component or its parents do not count. JUCE
// falls back to black for an id that the look-and-feel lacks.
juce::Colour colourOf(const juce::Component& component, int id) { return component.getLookAndFeel().findColour(id); }

// An invalid tree means that the row has no sentence; this has to be ruled out before the node is
// locked.
bool hasTarget(const Utterance& utterance) { return utterance.getTree().isValid(); }

// The search starts at the parent, so the component never finds itself; parents that are no
// command targets are passed over.
juce::ApplicationCommandTarget* enclosingCommandTarget(const juce::Component& component) {
  for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(c)) return target;
  return nullptr;
}

}  // namespace

// ---- Pronunciation label ----

PronEditor::PronunciationLabel::PronunciationLabel(const juce::String& text)
    : juce::Label("pronunciation_label", text) {
  setJustificationType(juce::Justification::centred);
  setWantsKeyboardFocus(true);
  // Editing starts on a single click; losing the focus keeps the text.
  setEditable(true, false, false);
  setColours();
}

// The values are copied into the label and stay there until they are overwritten, which is why
// lookAndFeelChanged() has to run this again.
void PronEditor::PronunciationLabel::setColours() {
  setColour(juce::Label::backgroundColourId, colourOf(*this, rowBackgroundColourId));
  setColour(juce::Label::textColourId, colourOf(*this, labelTextColourId));
  setColour(juce::Label::outlineColourId, colourOf(*this, labelOutlineColourId));
  setColour(juce::Label::backgroundWhenEditingColourId, colourOf(*this, editingBackgroundColourId));
  setColour(juce::Label::textWhenEditingColourId, colourOf(*this, editingTextColourId));
  setColour(juce::Label::outlineWhenEditingColourId, colourOf(*this, editingOutlineColourId));
}

void PronEditor::PronunciationLabel::lookAndFeelChanged() {
  juce::Label::lookAndFeelChanged();
  setColours();
}

// Each range runs from its first position up to, but not including, its second. Besides the
// colouring, the list decides whether the reset command is active.
void PronEditor::PronunciationLabel::setEditedRanges(std::vector<std::pair<int, int>> ranges) {
  if (ranges == editedRanges) return;
  editedRanges = std::move(ranges);
  repaint();
}

void PronEditor::PronunciationLabel::mouseUp(const juce::MouseEvent& event) {
  // The right click must not go on to juce::Label, whose mouseUp() opens the text editor on a
  // single click.
  if (event.mods.isRightButtonDown()) {
    showContextMenu();
    return;
  }
  juce::Label::mouseUp(event);
}

void PronEditor::PronunciationLabel::showContextMenu() {
  // By default JUCE looks for a command's target from the focused component outwards, so the label
  // needs the focus for the menu's entries to act on this word.
  grabKeyboardFocus();
  auto* mainEditor = findParentComponentOfClass<LoquenProcessorEditor>();
  auto* commands = mainEditor != nullptr ? mainEditor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  juce::PopupMenu menu;
  const auto* reset = commands->getCommandForID(CommandIds::resetWordPronunciation);
  menu.addCommandItem(commands, CommandIds::resetWordPronunciation,
                      reset != nullptr ? TRANS(reset->shortName) : juce::String());
  menu.addSeparator();
  menu.addCommandItem(commands, CommandIds::resetPronunciation, TRANS("Reset Sentence Pronunciation"));
  // The empty rectangle at the mouse makes the menu open at the pointer. It has to come after
  // withTargetComponent(), which sets the target area to the label's own bounds.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(
      juce::Rectangle<int>{}.withPosition(juce::Desktop::getMousePosition())));
}

void PronEditor::PronunciationLabel::paint(juce::Graphics& g) {
  // An open text editor or a word without edits needs no second colour, so the stock painting will
  // do.
  if (isBeingEdited() || editedRanges.empty()) {
    juce::Label::paint(g);
    return;
  }
  // The standard label painting, glyph by glyph, with edited characters in
  // their own colour.
  g.fillAll(findColour(juce::Label::backgroundColourId));
  const float alpha = isEnabled() ? 1.0f : 0.5f;
  const auto font = getLookAndFeel().getLabelFont(*this);
  const auto area = getBorderSize().subtractedFrom(getLocalBounds());
  juce::GlyphArrangement glyphs;
  // The number of lines is how many whole font heights fit into the area, but at least one: 40
  // pixels with a font height of 16 give 2 lines, and 10 pixels still give 1.
  glyphs.addFittedText(font, getText(), static_cast<float>(area.getX()), static_cast<float>(area.getY()),
                       static_cast<float>(area.getWidth()), static_cast<float>(area.getHeight()),
                       getJustificationType(),
                       std::max(1, static_cast<int>(static_cast<float>(area.getHeight()) / font.getHeight())),
                       getMinimumHorizontalScale());
  const auto text = findColour(juce::Label::textColourId).withMultipliedAlpha(alpha);
  const auto edited = colourOf(*this, editedTextColourId).withMultipliedAlpha(alpha);
  for (int i = 0; i < glyphs.getNumGlyphs(); ++i) {
    // Glyph indices are compared with character positions, which takes one glyph for each
    // character. The end is exclusive: the range {0, 3} colours glyphs 0, 1 and 2.
    const bool inRange = std::any_of(editedRanges.begin(), editedRanges.end(),
                                     [i](const auto& range) { return i >= range.first && i < range.second; });
    g.setColour(inRange ? edited : text);
    glyphs.getGlyph(i).draw(g);
  }
  g.setColour(findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha));
  g.drawRect(getLocalBounds());
}

juce::ApplicationCommandTarget* PronEditor::PronunciationLabel::getNextCommandTarget() {
  return enclosingCommandTarget(*this);
}

void PronEditor::PronunciationLabel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.add(CommandIds::resetWordPronunciation);
  commands.add(CommandIds::deleteClips);
}

void PronEditor::PronunciationLabel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& result) {
  if (id == CommandIds::resetWordPronunciation) {
    // The name and keys come from the outer target that owns the command. The search starts at the
    // next target, since starting here would find this label again and recurse.
    if (auto* next = getNextCommandTarget())
      if (auto* target = next->getTargetForCommand(id)) target->getCommandInfo(id, result);
    // Comes after the outer target's answer so that the label's own state wins: a word without
    // edited ranges has nothing to reset.
    result.setActive(!editedRanges.empty());
  } else if (id == CommandIds::deleteClips) {
    result.setInfo("Delete", TRANS("Delete"), "Edit", 0);
  }
}

bool PronEditor::PronunciationLabel::perform(const InvocationInfo& info) {
  if (info.commandID == CommandIds::resetWordPronunciation) {
    if (auto* row = findParentComponentOfClass<PronEditor>()) row->resetWordPronunciation(this);
    return true;
  }
  // Delete does nothing on a pronunciation: the label claims it so that the
  // sentence is not deleted.
  return info.commandID == CommandIds::deleteClips;
}

// ---- Character label, splitter and joiner ----

PronEditor::CharacterLabel::CharacterLabel(const juce::String& text) : juce::Label("character_label", text) {
  setJustificationType(juce::Justification::centred);
  // The side borders go so that a narrow cell keeps its whole width for the character; top and
  // bottom stay as they were.
  setBorderSize(juce::BorderSize<int>(getBorderSize().getTop(), 0, getBorderSize().getBottom(), 0));
  // The text may be squeezed to a quarter of its width before it is cut short: a character 20
  // pixels wide still fits into 5.
  setMinimumHorizontalScale(0.25f);
  setColours();
}

void PronEditor::CharacterLabel::setColours() {
  setColour(juce::Label::backgroundColourId, colourOf(*this, rowBackgroundColourId));
  setColour(juce::Label::textColourId, colourOf(*this, labelTextColourId));
}

void PronEditor::CharacterLabel::lookAndFeelChanged() {
  juce::Label::lookAndFeelChanged();
  setColours();
}

PronEditor::Splitter::Splitter(const EditorCursors* cursors) {
  // Without cursors the handle keeps the default one; the pointer is used only here and not kept.
  if (cursors != nullptr) setMouseCursor(cursors->cut);
}

juce::String PronEditor::Splitter::getTooltip() { return TRANS("Split Word"); }

juce::String PronEditor::Joiner::getTooltip() {
  return "ctrl+click: " + TRANS("Join Words") + "\nshift+click: " + TRANS("Insert Pause");
}

// The cursor shows what a click would do with the keys now held; with both held, Shift wins and
// the insert cursor appears.
void PronEditor::Joiner::mouseMove(const juce::MouseEvent& event) {
  auto* mainEditor = findParentComponentOfClass<LoquenProcessorEditor>();
  if (mainEditor == nullptr) return;
  const auto& cursors = mainEditor->getEditingCursors();
  if (event.mods.isShiftDown())
    setMouseCursor(cursors.insert);
  else if (event.mods.isCtrlDown())
    setMouseCursor(cursors.connect);
  else
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

// ---- The row ----

PronEditor::PronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

PronEditor::~PronEditor() {
  // The items' shapes were made from the parsed markup, so the items go before it does; rebuild()
  // and applyMarkupEdit() keep the same order.
  clearItems();
  markup.reset();
}

std::vector<std::pair<int, int>> PronEditor::getEditedRanges(const juce::String& pronunciation,
                                                             const juce::String& defaultPronunciation) const {
  // Any difference marks the whole reading: three characters against another default give {0, 3}.
  // An emptied reading gives {0, 0}, which colours nothing but leaves the list non-empty, so the
  // word can still be reset.
  if (pronunciation == defaultPronunciation) return {};
  return {{0, std::max(pronunciation.length(), 0)}};
}

void PronEditor::clearItems() { items.clear(); }

// The copy keeps the order of the items, so an index into one is valid for the other; the edits
// below rely on that.
std::vector<PronItem> PronEditor::shapes() const {
  std::vector<PronItem> list;
  list.reserve(items.size());
  for (const auto& item : items) list.push_back(item.shape);
  return list;
}

juce::StringArray PronEditor::computeDefaultPronunciations() const {
  if (markup == nullptr) return {};
  const Utterance utterance = getTargetUtterance();
  return defaultPronunciations(*markup, [&](const juce::String& inner) {
    if (!hasTarget(utterance)) return juce::String();
    // The lock is taken for each analysis and released after it. With no sentence or no analyser
    // the answer is an empty text.
    LockedDataNode<Utterance> locked(utterance);
    auto* analyzer = locked->getTrackTextAnalyzer();
    return analyzer != nullptr ? analyzer->analyzeInner(inner) : juce::String();
  });
}

void PronEditor::rebuild() {
  juce::String text;
  if (const Utterance utterance = getTargetUtterance(); hasTarget(utterance)) {
    // Only the text is read under the lock; parsing and building work on the copy.
    LockedDataNode<Utterance> locked(utterance);
    text = locked->getAnalysedData();
  }
  // The same text means that the items still fit, so they are only placed again and an open label
  // editor survives.
  if (text == shownMarkup) {
    resized();
    return;
  }
  refreshPending = false;
  auto parsed = text.isNotEmpty() ? PlmlUtilities::parseMarkup(text) : nullptr;
  clearItems();
  // An empty text or one that cannot be parsed leaves the row empty. shownMarkup is cleared as
  // well, so a later call with text tries again.
  if (parsed == nullptr) {
    shownMarkup.clear();
    markup.reset();
    return;
  }
  shownMarkup = text;
  markup = std::move(parsed);
  const auto defaults = computeDefaultPronunciations();
  const EditorCursors* cursors = nullptr;
  // The editor around the row comes first, and the one given to the constructor is used while the
  // row is not inside any.
  if (auto* mainEditor = findParentComponentOfClass<LoquenProcessorEditor>())
    cursors = &mainEditor->getEditingCursors();
  else if (editor != nullptr)
    cursors = &editor->getEditingCursors();

  for (auto& shape : pronItemsOfMarkup(*markup, getPauseText(), getSentenceEndText(),
                                       [this](const juce::String& t) { return isPauseText(t); })) {
    auto& item = items.emplace_back();
    item.shape = std::move(shape);
    const bool wordItem = item.shape.isWordItem();
    for (int c = 0; c < item.shape.characters.size(); ++c) {
      auto& pair = item.characters.emplace_back();
      pair.first = std::make_unique<CharacterLabel>(item.shape.characters[c]);
      addAndMakeVisible(*pair.first);
      // A splitter belongs to the character before it, so the last character has none: a word of
      // three characters gets splitters after the first and the second.
      if (wordItem && c + 1 < item.shape.characters.size()) pair.second = std::make_unique<Splitter>(cursors);
    }
    if (item.shape.hasLabel) {
      item.pronunciationLabel = std::make_unique<PronunciationLabel>(item.shape.labelText);
      addAndMakeVisible(*item.pronunciationLabel);
      item.pronunciationLabel->addListener(this);
    }
    if (wordItem) {
      // An index outside the list leaves the default empty, and any non-empty reading then counts
      // as edited. The line after this one takes for granted that a word item has a label.
      if (item.shape.wordIndex >= 0 && item.shape.wordIndex < defaults.size())
        item.defaultPronunciation = defaults[item.shape.wordIndex];
      item.pronunciationLabel->setEditedRanges(getEditedRanges(item.shape.labelText, item.defaultPronunciation));
      item.joiner = std::make_unique<Joiner>();
    }
  }
  // Handles above every label.
  for (auto& item : items) {
    for (auto& pair : item.characters)
      if (pair.second != nullptr) {
        addAndMakeVisible(*pair.second);
        // The row hears the handle's clicks in its own mouseUp(), where eventComponent tells which
        // handle it was.
        pair.second->addMouseListener(this, false);
      }
    if (item.joiner != nullptr) {
      addAndMakeVisible(*item.joiner);
      item.joiner->addMouseListener(this, false);
    }
  }
  resized();
}

void PronEditor::resized() {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance) || markup == nullptr) return;
  std::vector<int64_t> states;
  {
    LockedDataNode<Utterance> locked(utterance);
    // When the stored text has changed but the row is not yet rebuilt, the timing belongs to other
    // items, so the old places are kept.
    if (locked->getAnalysedData() != shownMarkup) return;
    states = locked->getPhonemeTiming(CurveKind::kTiming);
  }
  if (states.empty()) return;
  const auto bounds = layoutPronItems(
      shapes(), states, [this](int64_t t) { return timeToX(t); }, getHeight(), getCharacterMargin());
  for (size_t i = 0; i < items.size() && i < bounds.size(); ++i) {
    const auto& place = bounds[i];
    // The first item without a place ends the layout; it and those after it keep the bounds they
    // had.
    if (!place.placed) break;
    auto& item = items[i];
    for (size_t c = 0; c < item.characters.size() && c < place.characters.size(); ++c)
      item.characters[c].first->setBounds(place.characters[c]);
    // The splitter places are a packed list, so they need a counter of their own, which moves on
    // only at characters that have a splitter.
    size_t s = 0;
    for (auto& pair : item.characters)
      if (pair.second != nullptr && s < place.splitters.size()) pair.second->setBounds(place.splitters[s++]);
    if (place.label && item.pronunciationLabel != nullptr) item.pronunciationLabel->setBounds(*place.label);
    if (place.joiner && item.joiner != nullptr) item.joiner->setBounds(*place.joiner);
  }
}

void PronEditor::paint(juce::Graphics& g) { g.fillAll(colourOf(*this, rowBackgroundColourId)); }

void PronEditor::mouseUp(const juce::MouseEvent& event) {
  if (!event.mods.isLeftButtonDown() || markup == nullptr || !hasTarget(getTargetUtterance())) return;
  for (size_t i = 0; i < items.size(); ++i) {
    auto& item = items[i];
    for (size_t c = 0; c < item.characters.size(); ++c) {
      if (item.characters[c].second.get() != event.eventComponent) continue;
      // The splitter at index c stands after c + 1 characters, so the one behind the first
      // character splits at 1. The edit works on the parsed markup and returns its undo name, or
      // nothing when there is nothing to store.
      if (const auto name = PronunciationEdits::splitWord(*markup, item.shape, static_cast<int>(c) + 1))
        applyMarkupEdit(*name);
      // applyMarkupEdit() has emptied the items, so neither the loop nor its references may be
      // used again.
      return;
    }
    if (item.joiner.get() == event.eventComponent) {
      if (const auto name = PronunciationEdits::joinerClicked(*markup, shapes(), i, event.mods.isShiftDown(),
                                                              event.mods.isCtrlDown()))
        applyMarkupEdit(*name);
      return;
    }
  }
}

void PronEditor::labelTextChanged(juce::Label* label) {
  if (!hasTarget(getTargetUtterance()) || markup == nullptr) return;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].pronunciationLabel.get() != label) continue;
    // The edit gets the row's own rules as callbacks, so that each language decides how a reading
    // is normalised and what counts as a pause.
    const auto name = PronunciationEdits::pronunciationTyped(
        *markup, shapes(), i, label->getText(), [this](const juce::String& t) { return normalizePronunciation(t); },
        [this](const juce::String& t) { return isPauseText(t); });
    // The edit destroys the label: nothing of it is touched afterwards.
    if (name) applyMarkupEdit(*name);
    return;
  }
}

void PronEditor::editorHidden(juce::Label*, juce::TextEditor&) {
  if (!refreshPending) return;
  juce::WeakReference<PronEditor> self(this);
  // The label is still closing its editor when this is called, and a rebuild would delete it, so
  // the refresh waits for the message loop. By then the row may be gone, or a rebuild may have
  // cleared the flag; both are tested.
  juce::MessageManager::callAsync([self] {
    if (self != nullptr && self->refreshPending) self->refresh();
  });
}

void PronEditor::utteranceTextAnalyzerChanged(const Utterance&, const juce::String& language) {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return;
  const auto track = utterance.getTrack();
  // The row's own sentence decides, not the one passed in: its track must have a voice and use the
  // language whose analyser changed.
  if (track.getVoiceInformation().has_value() && track.getLanguage() == language) refresh();
}

void PronEditor::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  // New durations move the parts; open label editors survive.
  if (kind != CurveKind::kTiming) return;
  resized();
  repaint();
}

void PronEditor::refresh() {
  // Rebuilding would destroy an open text editor and what has been typed, so the request is only
  // noted; editorHidden() takes it up.
  for (const auto& item : items)
    if (item.pronunciationLabel != nullptr && item.pronunciationLabel->isBeingEdited()) {
      refreshPending = true;
      return;
    }
  refreshPending = false;
  // Cleared even while the row is hidden, so that the next rebuild() parses the text although it
  // may be the same.
  shownMarkup.clear();
  if (isVisible()) {
    rebuild();
    repaint();
  }
}

void PronEditor::resetWordPronunciation(juce::Component* label) {
  if (markup == nullptr) return;
  for (auto& item : items) {
    if (item.pronunciationLabel.get() != label) continue;
    // The shape leads into the parsed markup, so the reset changes that copy, and
    // applyMarkupEdit() can write it out as a whole.
    if (const auto name = PronunciationEdits::resetWord(item.shape, item.defaultPronunciation))
      applyMarkupEdit(*name);
    return;
  }
}

void PronEditor::applyMarkupEdit(const juce::String& undoName) {
  // The text has to be written out first, because the parsed markup that holds the edit is thrown
  // away just below.
  const auto text = markup != nullptr ? PlmlUtilities::getInnerMarkup(*markup) : juce::String();
  // The parsed copy no longer matches the stored text, so everything built from it goes, whether
  // or not the edit succeeds.
  shownMarkup.clear();
  clearItems();
  markup.reset();
  if (const Utterance utterance = getTargetUtterance(); text.isNotEmpty() && hasTarget(utterance)) {
    LockedDataNode<Utterance> locked(utterance);
    const auto stored = locked->getAnalysedData();
    if (auto* analyzer = locked->getTrackTextAnalyzer()) {
      const auto result = analyzer->analyzeInner(text);
      // An empty result means that the analysis gave nothing, and an equal one that nothing
      // changed. Neither is stored, so no empty undo step appears.
      if (result.isNotEmpty() && result != stored) {
        if (editor != nullptr) {
          // The step has to stay alive until the store below is done, so that the change falls
          // under its name.
          auto step = editor->beginEdit(undoName);
          locked->setAnalysedData(result, &editor->getUndoManager());
        } else {
          locked->setAnalysedData(result, nullptr);
        }
        // This path does not rebuild by itself; the next rebuild() reads the stored result.
        return;
      }
    }
  }
  // Reached when nothing was stored: the alert sounds, and the rebuild from the unchanged text
  // takes the failed edit off the screen.
  getLookAndFeel().playAlertSound();
  rebuild();
  repaint();
}

}  // namespace loquen::UtteranceEditorImpl
