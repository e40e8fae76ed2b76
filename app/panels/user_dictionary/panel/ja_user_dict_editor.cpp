/*
 * Connects the Japanese dictionary entries to their list and to the three fields below it.
 * Selecting a row fills the fields from the entry; pressing return, leaving a field or clicking an
 * accent label writes back into the selected entry through the undo manager. Those writes come
 * back as tree callbacks, which refresh the accent field at once when the pronunciation changed
 * and schedule the rest of the update. A written form committed without a pronunciation is first
 * passed to the text analyzer for a guess.
 */
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"

#include "constants/folder_constants.h"
#include "constants/tree_identifiers.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "plml/plml_utilities.h"
#include "processor/loquen_text_analyzer.h"
#include "settings/loquen_config.h"

namespace loquen {

namespace {

juce::Typeface::Ptr japaneseTypeface(LoquenProcessorEditor* context) {
  // A typeface name other than the default sans serif is used as it is; with the default name, or
  // without a context or settings, the look and feel chooses the typeface.
  const juce::String name = context != nullptr && context->getSettings() != nullptr
                                ? context->getSettings()->getJaJpTypeface()
                                : juce::Font::getDefaultSansSerifFontName();
  if (name != juce::Font::getDefaultSansSerifFontName()) return juce::Font(name, 16.0f, juce::Font::plain).getTypefacePtr();
  juce::LookAndFeel& lookAndFeel = context != nullptr ? context->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
  return lookAndFeel.getTypefaceForFont(juce::Font());
}

}  // namespace

int JaUserDictEditor::accentOfPattern(const juce::String& highLow) {
  // The accent is the position, counted from 1, of the last high letter: "LHHLL" gives 3. If the
  // pattern ends high there is no fall and the result is 0, as it also is for an empty pattern or
  // one without H.
  const int c = juce::jmax(highLow.lastIndexOfChar('H'), highLow.lastIndexOfChar('h')) + 1;
  return c == highLow.length() ? 0 : c;
}

JaUserDictEditor::JaUserDictEditor(ValueTreeUserDictionary& dictionaryToShow, LoquenProcessorEditor* context)
    : ValueTreeUserDictEditor(dictionaryToShow, context, japaneseTypeface(context)), accentEditor(context) {
  for (const UserDictFieldRow& row : fieldRows()) {
    row.label.setJustificationType(juce::Justification::centredRight);
    fieldsContent.addAndMakeVisible(row.label);
    fieldsContent.addAndMakeVisible(row.editor);
  }
  representationEditor.onReturnKey = [this] { commitRepresentation(true); };
  representationEditor.onFocusLost = [this] { commitRepresentation(false); };
  pronunciationEditor.onReturnKey = [this] { commitPronunciation(true); };
  pronunciationEditor.onFocusLost = [this] { commitPronunciation(false); };
  accentEditor.onChange = [this] { commitAccent(); };

  // The dictionary is loaded before the list gets its model and before the tree listener is added,
  // so loading starts no list updates from here and selectRow below finds the rows. That selection
  // then fills the fields.
  dictionary.load(getUserDictionaryFile("ja_JP"));
  listBox.setModel(this);
  listBox.onRemoveRow = [this](int row) { removeRow(row); };
  listBox.selectRow(getNumRows() - 1);
  lookAndFeelChanged();
  fieldsContent.addComponentListener(this);
  dictionary.tree.addListener(this);
}

JaUserDictEditor::~JaUserDictEditor() {
  // The list box and fieldsContent belong to the base class and outlive this part of the object,
  // so they must let go of it here.
  listBox.setModel(nullptr);
  dictionary.tree.removeListener(this);
  fieldsContent.removeComponentListener(this);
  analyzer.reset();
}

std::vector<UserDictFieldRow> JaUserDictEditor::fieldRows() {
  return {{"Representation:", DictionaryIds::representation, representationEditor, representationLabel},
          {"Pronunciation:", DictionaryIds::pronunciation, pronunciationEditor, pronunciationLabel},
          {"Accent:", DictionaryIds::accent, accentEditor, accentLabel, true}};
}

int JaUserDictEditor::getNumRows() { return dictionary.tree.getNumChildren(); }

juce::ValueTree JaUserDictEditor::selectedEntry() { return dictionary.tree.getChild(listBox.getSelectedRow(0)); }

void JaUserDictEditor::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) {
  paintEntryRow(*this, dictionary.tree, row, g, width, height, selected);
}

void JaUserDictEditor::selectedRowsChanged(int) {
  // With none or several rows selected the fields keep their content.
  if (listBox.getNumSelectedRows() != 1) return;
  const juce::ValueTree entry = selectedEntry();
  representationEditor.setFieldText(entry[DictionaryIds::representation].toString(), false);
  pronunciationEditor.setFieldText(entry[DictionaryIds::pronunciation].toString(), false);
  refreshAccentEditor();
}

void JaUserDictEditor::refreshAccentEditor() {
  if (listBox.getNumSelectedRows() != 1) return;
  const juce::ValueTree entry = selectedEntry();
  // The order matters: setNucleus limits the value to the labels that setPronunciation has just
  // made. A missing accent reads as 0.
  accentEditor.setPronunciation(entry[DictionaryIds::pronunciation].toString());
  accentEditor.setNucleus(entry[DictionaryIds::accent].toString().getIntValue());
}

juce::var JaUserDictEditor::getDragSourceDescription(const juce::SparseSet<int>& rows) {
  // A void description starts no drag. The last row is excluded, as it is from removal.
  if (rows.size() != 1 || rows[0] == getNumRows() - 1) return {};
  return juce::var(new ValueTreeObject(dictionary.tree.getChild(rows[0])));
}

void JaUserDictEditor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  // The accent field is rebuilt at once for the selected entry; the list and the other fields wait
  // for the scheduled update. An undo arrives here in the same way.
  if (tree.hasType(DictionaryIds::word) && property == DictionaryIds::pronunciation) refreshAccentEditor();
  scheduleListUpdate();
}

void JaUserDictEditor::componentMovedOrResized(juce::Component& component, bool, bool wasResized) {
  // Scrolling moves fieldsContent without resizing it and needs no new layout.
  if (&component == &fieldsContent && wasResized) layOutFields();
}

void JaUserDictEditor::lookAndFeelChanged() {
  for (const UserDictFieldRow& row : fieldRows()) row.label.setText(TRANS(row.caption), juce::dontSendNotification);
  layOutFields();
}

void JaUserDictEditor::resized() { layOutEntryEditor(*this, fieldRows()); }

void JaUserDictEditor::layOutFields() { layOutFieldRows(*this, fieldRows(), accentEditor.getPreferredHeight()); }

void JaUserDictEditor::commitRepresentation(bool byReturnKey) {
  // Return goes on even without a visible change, because returnPressed may have normalised the
  // text already and thereby marked it as committed.
  if (!byReturnKey && !representationEditor.hasUncommittedChange()) return;
  // One transaction covers the written form and the guessed pronunciation and accent, so a single
  // undo takes back all three.
  dictionary.undoManager.beginNewTransaction();
  if (representationEditor.hasUncommittedChange()) representationEditor.normaliseText();
  juce::ValueTree entry = selectedEntry();
  const juce::String text = representationEditor.getFieldText().trim();
  entry.setProperty(DictionaryIds::representation, text, &dictionary.undoManager);
  // Only an empty pronunciation field is filled, so a guess does not replace what the user typed.
  if (text.isNotEmpty() && pronunciationEditor.getFieldText().isEmpty()) {
    juce::String pronunciation;
    juce::String highLow;
    if (guessPronunciationAndAccent(text, pronunciation, highLow)) {
      entry.setProperty(DictionaryIds::pronunciation, pronunciation, &dictionary.undoManager);
      entry.setProperty(DictionaryIds::accent, accentOfPattern(highLow), &dictionary.undoManager);
      pronunciationEditor.setFieldText(pronunciation, false);
    }
  }
  if (text.isNotEmpty()) checkCommittedEntry(entry);
}

void JaUserDictEditor::commitPronunciation(bool byReturnKey) {
  juce::ValueTree entry = selectedEntry();
  if (!byReturnKey && entry[DictionaryIds::pronunciation].toString() == pronunciationEditor.getFieldText()) return;
  dictionary.undoManager.beginNewTransaction();
  const MoraSplit split = splitPronunciationIntoMorae(pronunciationEditor.getText());
  // Input that is not fully valid gives a sound, but the morae that were recognised are still
  // joined and stored below.
  if (!split.valid) getLookAndFeel().playAlertSound();
  const juce::String joined = split.morae.joinIntoString({});
  if (joined.isNotEmpty()) {
    entry.setProperty(DictionaryIds::pronunciation, joined, &dictionary.undoManager);
  } else {
    // An empty result removes the property instead of storing an empty string; the tree callback
    // then empties the accent field.
    entry.removeProperty(DictionaryIds::pronunciation, &dictionary.undoManager);
  }
  pronunciationEditor.setFieldText(joined, false);
  if (joined.isNotEmpty()) checkCommittedEntry(entry);
}

void JaUserDictEditor::commitAccent() {
  // Each click on the accent field is an undo step of its own.
  dictionary.undoManager.beginNewTransaction();
  selectedEntry().setProperty(DictionaryIds::accent, accentEditor.nucleus, &dictionary.undoManager);
}

void JaUserDictEditor::checkCommittedEntry(const juce::ValueTree& entry) {
  auto* japanese = dynamic_cast<JaUserDictionary*>(&dictionary);
  // An entry that is no longer in a tree is not checked.
  if (japanese == nullptr || !entry.getParent().isValid()) return;
  const juce::String reason = japanese->checkEntry(entry);
  if (reason.isEmpty()) return;
  // The values have already been written to the entry; a refusal is only reported and does not
  // take them back.
  getLookAndFeel().playAlertSound();
  if (onRefusedEntry) onRefusedEntry(reason);
}

bool JaUserDictEditor::guessPronunciationAndAccent(const juce::String& text, juce::String& pronunciation,
                                                   juce::String& highLow) {
  if (analyzer == nullptr) {
    analyzer = std::make_unique<JaTextAnalyzer>(false);
    if (!analyzer->isLoaded()) {
      // An analyzer that failed to load is dropped, so the next guess tries to load it again.
      analyzer.reset();
      return false;
    }
  }
  const juce::String markup = analyzer->analyze(text + juce::String::fromUTF8("だ。"), {});
  if (markup.isEmpty()) return false;
  const auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return false;
  juce::String p;
  juce::String hl;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) {
    for (auto* word : phrase->getChildWithTagNameIterator("word")) {
      const juce::String wordPronunciation = word->getStringAttribute("pronunciation");
      const juce::String wordHighLow = word->getStringAttribute("hl");
      // A word counts only if it has both attributes, so that the pronunciation and the pattern
      // cover the same words.
      if (wordPronunciation.isNotEmpty() && wordHighLow.isNotEmpty()) {
        p += wordPronunciation;
        hl += wordHighLow;
      }
    }
  }
  // One character belongs to the appended copula, so fewer than two leave nothing for the word
  // itself. The output arguments are untouched whenever the result is false.
  if (p.length() < 2 || hl.length() < 2) return false;
  // The copula's kana is cut from the pronunciation, but its letter stays in the pattern, where
  // accentOfPattern needs it to tell a final fall from none. "ハシダ" with "LHL" gives "ハシ" and
  // accent 2.
  pronunciation = p.dropLastCharacters(1);
  highLow = hl;
  return true;
}

}  // namespace loquen
