/*
 * Shows the export and gap settings as controls and writes them back to the config store as they
 * change. The constructor reads the labels and toggles once, then calls lookAndFeelChanged, which
 * sets texts, fonts and colours and refills both lists from the store, so first display and a
 * later change of language or theme share one path. Edits return through label and button
 * callbacks, the ComboBox listener and an asynchronous folder chooser. After an edit, the name and
 * gap fields are filled from the settings again, so they show what is in force rather than what
 * was typed.
 */
#include "ui/preferences/defaults_content.h"

#include "common/tick_time.h"
#include "constants/shared_texts.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/preferences/preferences_host.h"

namespace loquen::LoquenPreferencesComponentImpl {

namespace {
const juce::Identifier exportNameKey{"default_export_name"};
const juce::Identifier bitDepthKey{"default_wav_bitdepth"};
const juce::Identifier textEolKey{"export_text_eol"};
const juce::Identifier quickExportDirKey{"quick_export_dir"};
const juce::Identifier quickExportTypesKey{"quick_export_file_types"};
const juce::Identifier quickExportOverwriteKey{"quick_export_file_overwrite"};
const juce::Identifier clipGapKey{"clip_gap_duration"};
const juce::String defaultExportName{"%T_%u"};

// Indexed by the list's item id minus one: id 2 stands for 24. The order must match the addItem
// calls in lookAndFeelChanged.
constexpr int bitDepths[] = {16, 24, 32};
// The longest gap commitGap accepts; 300 seconds itself is still allowed.
constexpr std::int64_t maximumGapTicks = 300 * kTicksPerSecond;
}  // namespace

// The export-name field: its open editor takes the field's font and help.
class DefaultsContent::ExportNameField : public juce::Label {
 protected:
  // A label makes a new editor each time it is opened, so font and tooltip are copied on each
  // opening. An editor already open is updated by lookAndFeelChanged instead.
  juce::TextEditor* createEditorComponent() override {
    auto* editor = juce::Label::createEditorComponent();
    editor->setFont(getFont());
    editor->setTooltip(getTooltip());
    return editor;
  }
};

// The quick-export folder: read-only text that can be opened for selecting
// (multi-line, wrapped) while the folder exists.
class DefaultsContent::FolderLabel : public juce::Label {
 protected:
  juce::TextEditor* createEditorComponent() override {
    auto* editor = juce::Label::createEditorComponent();
    editor->setMultiLine(true, true);
    return editor;
  }
};

// Built anew on each call so that TRANS uses the language now in force; a cached copy would keep
// the old language.
juce::String DefaultsContent::makeExportNameHelp() {
  return TRANS("Format:") + "\n%d  " + TRANS("duration in milliseconds") + "\n%e  " + TRANS("end time in millisecond") +
         "\n%s  " + TRANS("sentence") + "\n%t  " + TRANS("start time in millisecond") + "\n%T  " + TRANS("track name") +
         "\n%u  " + TRANS("sentence index in the track");
}

// Initial label and toggle values are set without notification, so showing the page does not run
// their store callbacks. The callbacks capture `this`, which is sound because the controls holding
// them are members of the page.
DefaultsContent::DefaultsContent(LoquenConfig& config)
    : ContentBase(config), exportNameField(std::make_unique<ExportNameField>()),
      folderLabel(std::make_unique<FolderLabel>()), gapField(std::make_unique<juce::Label>()) {
  auto& store = config.getStore();
  for (auto* c : std::initializer_list<juce::Component*>{exportNameField.get(), &bitDepthList, &lineEndList,
                                                          folderLabel.get(), &wavToggle, &textToggle, &labToggle,
                                                          &overwriteToggle, gapField.get()})
    addAndMakeVisible(c);
  attachCaption(exportNameCaption, *exportNameField);
  attachCaption(bitDepthCaption, bitDepthList);
  attachCaption(lineEndCaption, lineEndList);
  attachCaption(folderCaption, *folderLabel);
  attachCaption(fileKindsCaption, wavToggle);
  attachCaption(overwriteCaption, overwriteToggle);
  attachCaption(gapCaption, *gapField);

  makeSingleClickEditable(*exportNameField);
  exportNameField->setText(store.getString(exportNameKey, defaultExportName), juce::dontSendNotification);
  exportNameField->onTextChange = [this] { commitExportName(); };

  makeSingleClickEditable(*gapField);
  gapField->setText(formatTicksAsSeconds(config.getClipGapDuration()), juce::dontSendNotification);
  gapField->onTextChange = [this] { commitGap(); };

  // A scale of 1 keeps a long path from being squeezed horizontally to fit the row.
  folderLabel->setMinimumHorizontalScale(1.0f);

  // The look-and-feel chooses the button's class and hands over ownership. That is why resized
  // checks for a TextButton before asking for a best width.
  browseButton.reset(getLookAndFeel().createFilenameComponentBrowseButton("..."));
  addAndMakeVisible(*browseButton);
  browseButton->onClick = [this] { browse(); };

  // A set of bit flags, one per file kind; each toggle below tests its own bit.
  const int kinds = config.getQuickExportFileTypes();
  for (auto* toggle : {&wavToggle, &textToggle, &labToggle}) {
    toggle->setClickingTogglesState(true);
    // All three toggles share one handler, because the kinds are stored together as a single list.
    toggle->onClick = [this] { storeFileKinds(); };
  }
  wavToggle.setToggleState((kinds & LoquenConfig::wavFile) != 0, juce::dontSendNotification);
  textToggle.setToggleState((kinds & LoquenConfig::textFile) != 0, juce::dontSendNotification);
  labToggle.setToggleState((kinds & LoquenConfig::labFile) != 0, juce::dontSendNotification);

  overwriteToggle.setClickingTogglesState(true);
  overwriteToggle.setToggleState(store.getBool(quickExportOverwriteKey, false), juce::dontSendNotification);
  overwriteToggle.onClick = [this] {
    getSettings().getStore().setBool(quickExportOverwriteKey, overwriteToggle.getToggleState());
  };

  // The listeners are in place before the first fill, so its asynchronous notification also
  // reaches comboBoxChanged, after the constructor has returned.
  bitDepthList.addListener(this);
  lineEndList.addListener(this);
  lookAndFeelChanged();
}

DefaultsContent::~DefaultsContent() {
  bitDepthList.removeListener(this);
  lineEndList.removeListener(this);
}

// Runs from the constructor and again on every look-and-feel change, so each step must be
// repeatable. Anything that shows translated text or a themed colour has to be set here, or it
// would keep its old look.
void DefaultsContent::lookAndFeelChanged() {
  const auto font = getThemedFontSize14(this);
  const std::pair<juce::Label*, const char*> captions[] = {
      {&exportNameCaption, "Export Name"},
      {&bitDepthCaption, "Bit-Depth for Export WAV Files"},
      {&lineEndCaption, "Line Endings"},
      {&folderCaption, "Destination for Quick Export"},
      {&fileKindsCaption, "Files to Quick Export"},
      {&overwriteCaption, "Overwrite Existing Files on Quick Export"},
      {&gapCaption, "Sentence Gap Duration in Seconds"}};
  for (auto& [label, key] : captions) {
    label->setFont(font);
    label->setText(TRANS(key), juce::dontSendNotification);
  }
  wavToggle.setButtonText(TRANS("WAV"));
  textToggle.setButtonText(TRANS("Text"));
  labToggle.setButtonText(TRANS("Lab"));

  applyTextEditorColours(*exportNameField, *this);
  const auto help = makeExportNameHelp();
  exportNameField->setTooltip(help);
  // An editor open at this moment was made with the old font and help text, so it is brought up to
  // date directly.
  if (auto* editor = exportNameField->getCurrentTextEditor()) {
    editor->setFont(font);
    editor->setTooltip(help);
  }
  applyTextEditorColours(*gapField, *this);

  const auto textColour = findColour(juce::TextEditor::textColourId);
  // With no background of its own, no outline while open and the same text colour in both states,
  // the path reads as plain text rather than as an input field.
  folderLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
  folderLabel->setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
  folderLabel->setColour(juce::Label::textColourId, textColour);
  folderLabel->setColour(juce::Label::textWhenEditingColourId, textColour);
  folderLabel->setFont(font);
  folderLabel->setDescription(TRANS("Destination for Quick Export"));
  browseButton->setTitle(TRANS("Choose Export Folder"));
  browseButton->setTooltip(TRANS("Choose Export Folder"));
  // Also needed for the language: the "Not set" text has to be translated again.
  refreshFolderLabel();

  auto& store = getSettings().getStore();
  // Clearing and selecting both notify asynchronously, and the pending notifications merge. By the
  // time comboBoxChanged runs, the list already has its final selection, not the empty one in
  // between.
  bitDepthList.clear(juce::sendNotificationAsync);
  // The bit depths are shown as they stand in every language.
  bitDepthList.addItem(SharedTexts::bits16, 1);
  bitDepthList.addItem(SharedTexts::bits24, 2);
  bitDepthList.addItem(SharedTexts::bits32Float, 3);
  const int depth = store.getInt(bitDepthKey, 16);
  // A stored depth that is not in the table falls back to id 1. A stored 20, for example, matches
  // nothing and shows as 16; the notification that follows then stores 16.
  int depthId = 1;
  for (int id = 1; id <= 3; ++id)
    if (bitDepths[id - 1] == depth) depthId = id;
  bitDepthList.setSelectedId(depthId, juce::sendNotificationAsync);

  lineEndList.clear(juce::sendNotificationAsync);
  lineEndList.addItem("LF", 1);
  lineEndList.addItem("CRLF", 2);
  // The comparison ignores case, and a value other than "crlf", or none at all, shows as LF.
  lineEndList.setSelectedId(store.getString(textEolKey, "lf").equalsIgnoreCase("crlf") ? 2 : 1,
                            juce::sendNotificationAsync);
}

// Called for the user's choices and also after lookAndFeelChanged refills the lists. Id 0 means
// that nothing is selected and is ignored.
void DefaultsContent::comboBoxChanged(juce::ComboBox* box) {
  auto& store = getSettings().getStore();
  if (box == &bitDepthList) {
    const int id = bitDepthList.getSelectedId();
    // Comparing first means that a refill showing the depth already in force writes nothing.
    if (id >= 1 && id <= 3 && store.getInt(bitDepthKey, 16) != bitDepths[id - 1])
      store.setInt(bitDepthKey, bitDepths[id - 1]);
  } else if (box == &lineEndList) {
    const int id = lineEndList.getSelectedId();
    if (id > 0) store.setString(textEolKey, id == 2 ? "crlf" : "lf");
  }
}

void DefaultsContent::commitExportName() {
  auto& store = getSettings().getStore();
  // The field is filled from the store afterwards, so when no name is stored it shows the default
  // pattern again. Setting it without notification keeps this handler from calling itself.
  store.setStringOrRemove(exportNameKey, exportNameField->getText());
  exportNameField->setText(store.getString(exportNameKey, defaultExportName), juce::dontSendNotification);
}

void DefaultsContent::commitGap() {
  // Text that does not start with a number reads as 0, which is within the range. An entry of 301
  // or -1 is not stored.
  const auto ticks = secondsToTicks(gapField->getText().getDoubleValue());
  if (ticks >= 0 && ticks <= maximumGapTicks)
    getSettings().getStore().setString(clipGapKey, formatTicksAsSeconds(ticks));
  // Runs whether or not the entry was accepted: a refused one is replaced by the gap in force, an
  // accepted one appears in its normal format.
  gapField->setText(formatTicksAsSeconds(getSettings().getClipGapDuration()), juce::dontSendNotification);
}

juce::File DefaultsContent::getStoredFolder() { return getSettings().getStore().getDirectory(quickExportDirKey); }

void DefaultsContent::refreshFolderLabel() {
  const auto folder = getStoredFolder();
  // The disk is checked on each refresh. A folder that has since been deleted shows as "Not set",
  // while its stored path is left alone.
  const bool exists = folder != juce::File() && folder.isDirectory();
  const auto text = exists ? folder.getFullPathName() : TRANS("Not set");
  // Without a folder the label cannot be opened, so the "Not set" text is never offered for
  // selection.
  folderLabel->setEditable(exists, false, false);
  if (folderLabel->getText() != text) folderLabel->setText(text, juce::dontSendNotification);
}

void DefaultsContent::browse() {
  const auto folder = getStoredFolder();
  const auto start = folder != juce::File() && folder.isDirectory()
                         ? folder
                         : juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
  // The chooser answers later, when the dialog may be closed and this page deleted. The safe
  // pointer then reads as null, where a captured `this` would dangle.
  juce::Component::SafePointer<DefaultsContent> safe(this);
  PageDialogs::get().chooseFolder(TRANS("Choose Export Folder"), start, this, [safe](const juce::File& chosen) {
    // An empty path means that the chooser was cancelled; the stored folder stays as it is.
    if (safe == nullptr || chosen.getFullPathName().isEmpty()) return;
    safe->getSettings().getStore().setString(quickExportDirKey, chosen.getFullPathName());
    safe->refreshFolderLabel();
  });
}

// Rebuilds the whole set from the three toggles and replaces the stored list. With WAV and Lab on,
// the flags are wavFile | labFile, and Text is absent from the new list.
void DefaultsContent::storeFileKinds() {
  int flags = 0;
  if (wavToggle.getToggleState()) flags |= LoquenConfig::wavFile;
  if (textToggle.getToggleState()) flags |= LoquenConfig::textFile;
  if (labToggle.getToggleState()) flags |= LoquenConfig::labFile;
  getSettings().getStore().setStringArray(quickExportTypesKey, LoquenConfig::fileTypesToStringArray(flags));
}

// The fixed y values follow the shared row grid: the folder row is the fourth, at 15 + 3 * 32 =
// 111. A new row in between means moving all those below it.
void DefaultsContent::resized() {
  const int x = getValueColumnX();
  const int w = getValueColumnWidth();
  exportNameField->setBounds(getValueRow(15));
  bitDepthList.setBounds(getValueRow(47));
  lineEndList.setBounds(getValueRow(79));

  // A button of another class keeps the full width, which leaves no room for the folder label.
  int buttonWidth = w;
  if (auto* text = dynamic_cast<juce::TextButton*>(browseButton.get()))
    buttonWidth = juce::jmin(w, text->getBestWidthForHeight(rowHeight));
  browseButton->setBounds(x + w - buttonWidth, 111, buttonWidth, rowHeight);
  const int free = w - buttonWidth;
  // Leaves 4 pixels between label and button; the jmin keeps the width from going negative when
  // less than that is free.
  folderLabel->setBounds(x, 111, free - juce::jmin(4, free), rowHeight);

  int left = x;
  // Each toggle takes a quarter of the column: with w = 400 they start at 0, 100 and 200 from x,
  // and the last 100 pixels stay empty.
  const int toggleWidth = w / 4;
  for (auto* toggle : {&wavToggle, &textToggle, &labToggle}) {
    const int width = juce::jmin(x + w - left, toggleWidth);
    toggle->setBounds(left, 143, juce::jmax(width, 0), rowHeight);
    left += juce::jmax(width, 0);
  }
  overwriteToggle.setBounds(getValueRow(175));
  gapField->setBounds(getValueRow(207));
}

}  // namespace loquen::LoquenPreferencesComponentImpl
