/*
 * Ties the selected row of the list to two text fields and a stress field that all edit one entry
 * of the dictionary tree. Selecting a row copies the entry into the fields; Return, loss of focus
 * or a stress change writes back through commitField or commitStress. Each write notifies the
 * tree's listeners, and this editor answers by scheduling a list update. Committing a
 * representation while the pronunciation field is empty also runs a text analysis to fill in the
 * pronunciation.
 */
#include "panels/user_dictionary/panel/en_user_dict_editor.h"

#include "constants/folder_constants.h"
#include "constants/tree_identifiers.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "panels/user_dictionary/model/representation_width.h"
#include "panels/user_dictionary/panel/user_dict_colours.h"
#include "plml/plml_utilities.h"
#include "processor/loquen_text_analyzer.h"
#include "settings/loquen_config.h"

namespace loquen {

namespace {

// This table and the next serve only the help text. Typed pronunciations are checked by
// normaliseEnglishPronunciation, so a symbol added here is not accepted there because of it.
const char* const kVowels[] = {"aa", "ae", "ax", "axr", "ah", "ao", "aw", "ay",
                               "eh", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
const char* const kConsonants[] = {"b", "ch", "d", "dh", "f", "g", "hh", "jh", "k", "l", "m", "n", "ng",
                                   "p", "r", "s", "sh", "t", "th", "v", "w", "y", "z", "zh", "tt", "dd"};

// Works without a context, falling back to the default look and feel. It is a free function
// because the constructor needs its result for the base class, before this object's own members
// exist.
juce::Typeface::Ptr englishTypeface(LoquenProcessorEditor* context) {
  const juce::String name = context != nullptr && context->getSettings() != nullptr
                                ? context->getSettings()->getEnUsTypeface()
                                : juce::Font::getDefaultSansSerifFontName();
  if (name != juce::Font::getDefaultSansSerifFontName()) return juce::Font(name, 16.0f, juce::Font::plain).getTypefacePtr();
  juce::LookAndFeel& lookAndFeel = context != nullptr ? context->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
  return lookAndFeel.getTypefaceForFont(juce::Font());
}

// The array size is deduced from the argument; "aa" and "ae" become "aa" | "ae", quotes included.
template <size_t N>
juce::String quotedList(const char* const (&symbols)[N]) {
  juce::StringArray quoted;
  for (const char* symbol : symbols) quoted.add("\"" + juce::String(symbol) + "\"");
  return quoted.joinIntoString(" | ");
}

}  // namespace

juce::String EnUserDictEditor::notationHelp() {
  return TRANS("Phoneme separator:") + " \",\"\n" + TRANS("Syllable separator:") + " \"|\"\n" + TRANS("Vowel:") + " " +
         quotedList(kVowels) + "\n" + TRANS("Strength of accent:") + " " +
         TRANS("\"1\" (primary) | \"2\" (secondary) | \"0\" (weak)") + "\n" + TRANS("Consonant:") + " " +
         quotedList(kConsonants) + "\n" + TRANS("NOTE: Strength of accent must be specified for all vowels.");
}

EnUserDictEditor::EnUserDictEditor(ValueTreeUserDictionary& dictionaryToShow, LoquenProcessorEditor* context)
    : ValueTreeUserDictEditor(dictionaryToShow, context, englishTypeface(context)), accentEditor(context) {
  for (const UserDictFieldRow& row : fieldRows()) {
    row.label.setJustificationType(juce::Justification::centredRight);
    fieldsContent.addAndMakeVisible(row.label);
    fieldsContent.addAndMakeVisible(row.editor);
  }
  // The last argument tells Return from loss of focus: Return commits even an unchanged text.
  representationEditor.onReturnKey = [this] { commitField(representationEditor, DictionaryIds::representation, true); };
  representationEditor.onFocusLost = [this] { commitField(representationEditor, DictionaryIds::representation, false); };
  pronunciationEditor.onReturnKey = [this] { commitField(pronunciationEditor, DictionaryIds::pronunciation, true); };
  pronunciationEditor.onFocusLost = [this] { commitField(pronunciationEditor, DictionaryIds::pronunciation, false); };
  accentEditor.onChange = [this] { commitStress(); };

  // Loading comes before the list gets its model and before this editor listens to the tree, so
  // the list starts with the final rows and the load schedules no updates.
  dictionary.load(getUserDictionaryFile("en_US"));
  listBox.setModel(this);
  listBox.onRemoveRow = [this](int row) { removeRow(row); };
  // The last row is the blank entry, so the editor opens ready for a new word.
  listBox.selectRow(getNumRows() - 1);
  lookAndFeelChanged();
  fieldsContent.addComponentListener(this);
  dictionary.tree.addListener(this);
}

// The dictionary was passed in by reference and can outlive this editor, so the tree must not keep
// a pointer to it. The list is likewise cut off from its model before any member is destroyed.
EnUserDictEditor::~EnUserDictEditor() {
  listBox.setModel(nullptr);
  dictionary.tree.removeListener(this);
  fieldsContent.removeComponentListener(this);
  analyzer.reset();
}

// The rows refer to this editor's own labels and fields, so changing a row's label changes the one
// on screen. The pronunciation appears twice, once as text and once as stress squares.
std::vector<UserDictFieldRow> EnUserDictEditor::fieldRows() {
  return {{"Representation:", DictionaryIds::representation, representationEditor, representationLabel},
          {"Pronunciation:", DictionaryIds::pronunciation, pronunciationEditor, pronunciationLabel},
          {"Accent:", DictionaryIds::pronunciation, accentEditor, accentLabel, true}};
}

int EnUserDictEditor::getNumRows() { return dictionary.tree.getNumChildren(); }

// Without a selection the row is -1 and getChild returns an invalid tree, whose properties read as
// empty text.
juce::ValueTree EnUserDictEditor::selectedEntry() { return dictionary.tree.getChild(listBox.getSelectedRow(0)); }

void EnUserDictEditor::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) {
  paintEntryRow(*this, dictionary.tree, row, g, width, height, selected);
}

void EnUserDictEditor::selectedRowsChanged(int) {
  // With no row or several rows selected, the fields keep what they show.
  if (listBox.getNumSelectedRows() != 1) return;
  const juce::ValueTree entry = selectedEntry();
  // Passing false suppresses the text-change message, so filling the fields does not look like
  // typing.
  representationEditor.setText(entry[DictionaryIds::representation].toString(), false);
  pronunciationEditor.setText(entry[DictionaryIds::pronunciation].toString(), false);
  refreshStressEditor();
}

void EnUserDictEditor::refreshStressEditor() {
  if (listBox.getNumSelectedRows() != 1) return;
  accentEditor.setPronunciation(selectedEntry()[DictionaryIds::pronunciation].toString());
}

juce::var EnUserDictEditor::getDragSourceDescription(const juce::SparseSet<int>& rows) {
  // An empty var keeps JUCE's list from starting a drag. The last row is excluded because it is
  // the blank entry, not a word.
  if (rows.size() != 1 || rows[0] == getNumRows() - 1) return {};
  return juce::var(new ValueTreeObject(dictionary.tree.getChild(rows[0])));
}

void EnUserDictEditor::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) { scheduleListUpdate(); }

void EnUserDictEditor::componentMovedOrResized(juce::Component& component, bool, bool wasResized) {
  if (&component == &fieldsContent && wasResized) layOutFields();
}

void EnUserDictEditor::lookAndFeelChanged() {
  for (const UserDictFieldRow& row : fieldRows()) row.label.setText(TRANS(row.caption), juce::dontSendNotification);
  for (juce::TextEditor* field : {&representationEditor, &pronunciationEditor}) {
    field->setColour(juce::TextEditor::backgroundColourId, findColour(UserDictColourIds::fieldBackground));
    field->setColour(juce::TextEditor::textColourId, findColour(UserDictColourIds::fieldText));
    field->setColour(juce::TextEditor::highlightColourId, findColour(UserDictColourIds::fieldHighlight));
    field->setColour(juce::TextEditor::highlightedTextColourId, findColour(UserDictColourIds::fieldHighlightedText));
    field->setColour(juce::TextEditor::outlineColourId, findColour(UserDictColourIds::fieldOutline));
    field->setColour(juce::TextEditor::focusedOutlineColourId, findColour(UserDictColourIds::fieldFocusedOutline));
    // Only the typeface is replaced; each field keeps its own font height.
    if (typeface != nullptr) field->applyFontToAllText(juce::Font(typeface).withHeight(field->getFont().getHeight()));
  }
  pronunciationEditor.setTooltip(notationHelp());
  layOutFields();
}

void EnUserDictEditor::resized() { layOutEntryEditor(*this, fieldRows()); }

void EnUserDictEditor::layOutFields() { layOutFieldRows(*this, fieldRows(), accentEditor.getPreferredHeight()); }

void EnUserDictEditor::commitField(juce::TextEditor& field, const juce::Identifier& property, bool byReturnKey) {
  juce::ValueTree entry = selectedEntry();
  // Leaving a field untouched writes nothing. Return goes on regardless, so pressing it on an
  // unchanged representation with an empty pronunciation asks for a guess again.
  if (!byReturnKey && entry[property].toString() == field.getText()) return;
  // One transaction covers both the typed value and a guess that follows from it.
  dictionary.undoManager.beginNewTransaction();
  if (&field == &pronunciationEditor) {
    const EnglishPronunciationCheck check = normaliseEnglishPronunciation(field.getText());
    // An invalid pronunciation is signalled by a sound but still stored, in the form the check
    // returns.
    if (!check.valid) getLookAndFeel().playAlertSound();
    field.setText(check.text, false);
  } else {
    // Blanks are removed inside the text as well as around it, so "New York" becomes "NewYork".
    // The third character is the ideographic space, U+3000.
    const juce::String blanks = juce::String(" \t") + juce::String::charToString(static_cast<juce::juce_wchar>(0x3000));
    field.setText(toHalfWidth(field.getText().removeCharacters(blanks)), false);
  }
  // This write can make the dictionary append a new blank entry or remove this one at once.
  // `entry` is a counted handle rather than a row number, so it still means the same word below.
  entry.setProperty(property, field.getText(), &dictionary.undoManager);
  // A guess is made only while the pronunciation field is empty, so it does not replace what the
  // user typed there.
  if (&field == &representationEditor && pronunciationEditor.getText().isEmpty()) {
    const juce::String text = representationEditor.getText().trim();
    if (text.isNotEmpty()) {
      const juce::String guess = guessPronunciation(text);
      if (guess.isNotEmpty()) entry.setProperty(DictionaryIds::pronunciation, guess, &dictionary.undoManager);
    }
  }
}

// Writes the whole pronunciation as rebuilt by the stress field, not just the changed digit, in a
// transaction of its own.
void EnUserDictEditor::commitStress() {
  dictionary.undoManager.beginNewTransaction();
  const juce::String pronunciation = accentEditor.getPronunciation();
  selectedEntry().setProperty(DictionaryIds::pronunciation, pronunciation, &dictionary.undoManager);
  // The field shows the new text at once: a second press before the list
  // update would otherwise commit the field's older text over it.
  pronunciationEditor.setText(pronunciation, false);
}

// The analyzer is created at the first guess and kept for later ones. If loading fails it is
// dropped, so the next guess tries again.
juce::String EnUserDictEditor::guessPronunciation(const juce::String& text) {
  if (analyzer == nullptr) {
    analyzer = std::make_unique<EnTextAnalyzer>(false);
    if (!analyzer->isLoaded()) {
      analyzer.reset();
      return {};
    }
  }
  const juce::String markup = analyzer->analyze(text, {});
  if (markup.isEmpty()) return {};
  const auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  juce::String guess;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) {
    for (auto* word : phrase->getChildWithTagNameIterator("word")) {
      const juce::String pronunciation = word->getStringAttribute("pronunciation");
      // Skipping words without a pronunciation avoids an empty syllable between two bars. Words
      // giving "k,ae1,t", nothing and "s,ae1,t" result in "k,ae1,t|s,ae1,t".
      if (pronunciation.isEmpty()) continue;
      if (guess.isNotEmpty()) guess << "|";
      guess << pronunciation;
    }
  }
  return guess;
}

}  // namespace loquen
