/*
 * Runs the export dialog from the choice of sentences to the end of the export. The sentences,
 * their names and their target flags are parallel lists indexed by table row. Export checks the
 * ticked names for duplicates and asks the editor for an exporter; once that pointer is set, the
 * choices are locked. A timer then polls the exporter until its thread ends, saves changed
 * settings if files were written, and closes the dialog when no row failed or was canceled. A
 * dialog opened on a running exporter joins at the polling stage.
 */
#include "panels/export/utterance_file_export_component.h"

#include "app/platform/file_choosers.h"
#include "app/platform/message_boxes.h"
#include "constants/config_keys.h"
#include "editor/loquen_processor_editor.h"
#include "panels/table/loquen_table_header_component.h"
#include "settings/loquen_config.h"

namespace loquen {

namespace {

using Definition = LoquenTableHeaderComponent::ColumnDefinition;
constexpr int kFixed = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::draggable |
                       juce::TableHeaderComponent::appearsOnColumnMenu;
constexpr int kResizable = kFixed | juce::TableHeaderComponent::resizable;

std::vector<Definition> columnDefinitions() {
  return {{"Target", "Target", 40, LoquenTableHeaderComponent::headerHeightWidth, 50, kFixed},
          {"Track", "Track", 100, 30, -1, kResizable},
          {"Sentence", "Text", 350, 30, -1, kResizable},
          {"Export Name", "OutputName", 168, 30, -1, kResizable},
          {"Status", "Status", 120, 30, -1, kResizable}};
}

constexpr int kLabelColumn = 80;
constexpr int kRowHeight = 24;
constexpr int kGap = 4;
// Also the longest usual delay before the end of an export is noticed.
constexpr int kPollMs = 100;

// The keys of the settings of a mode.
struct ModeKeys {
  // References, not copies, so they must be bound to identifiers that outlive this struct.
  const juce::Identifier& fileTypes;
  const juce::Identifier& overwrite;
  const juce::Identifier& folder;
};

// Mode 1 has the quick export's own keys; any other mode shares the normal export's keys.
ModeKeys keysOf(int mode) {
  if (mode == 1) return {ConfigKeys::quickExportFileTypes, ConfigKeys::quickExportFileOverwrite, ConfigKeys::quickExportDir};
  return {ConfigKeys::exportFileTypes, ConfigKeys::exportFileOverwrite, ConfigKeys::exportDir};
}

juce::File documentsFolder() { return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory); }

}  // namespace

UtteranceFileExportComponent::UtteranceFileExportComponent(LoquenProcessorEditor* owner,
                                                           std::vector<Utterance> sentences, int exportMode,
                                                           int fileTypesOverride)
    : LoquenComponentCommonImpl(owner), mode(exportMode), items(std::move(sentences)) {
  // Disabled sentences are listed too, but start unticked.
  for (const auto& sentence : items) {
    names.push_back(sentence.makeExportFileName());
    targets.push_back(!sentence.isDisabled());
  }

  auto header = std::make_unique<LoquenTableHeaderComponent>(columnDefinitions());
  table.setHeader(std::move(header));
  table.setHeaderHeight(table.rowHeight + 2);
  table.getHeader()->resetColumns();
  table.multipleSelection = true;
  table.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
  addAndMakeVisible(table);

  locationLabel.setJustificationType(juce::Justification::centredRight);
  locationLabel.attachToComponent(&pathLabel, true);

  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  if (settings != nullptr) {
    const ModeKeys keys = keysOf(mode);
    // The configured values keep what was loaded, so that saveSettings can tell which choices
    // differ and write just those.
    configuredFileTypes = mode == 1 ? settings->getQuickExportFileTypes() : settings->getExportFileTypes();
    configuredOverwrite = settings->getStore().getBool(keys.overwrite, false);
    const juce::File stored = settings->getStore().getDirectory(keys.folder);
    configuredFolder = stored != juce::File() ? stored.getFullPathName() : juce::String();
  }

  juce::String shown = configuredFolder;
  // Mode 0 needs a folder to start from: a stored path that is no existing directory gives way to
  // the editor's remembered folder, and that to the documents folder. Mode 1 keeps the stored path
  // as it is, and the label then shows that no folder is set.
  if (mode == 0 && !(juce::File::isAbsolutePath(shown) && juce::File(shown).isDirectory())) {
    const juce::File remembered = editor != nullptr ? editor->getRememberedExportFolder() : juce::File();
    shown = remembered != juce::File() && remembered.isDirectory() ? remembered.getFullPathName()
                                                                   : documentsFolder().getFullPathName();
  }

  // The label opens an editor so that the path can be selected and copied, but a read-only one:
  // the folder changes through the chooser, not by typing.
  pathLabel.onEditorShow = [this] {
    if (auto* textEditor = pathLabel.getCurrentTextEditor()) textEditor->setReadOnly(true);
  };
  // Keeps a long path from being squeezed horizontally.
  pathLabel.setMinimumHorizontalScale(1.0f);
  addAndMakeVisible(pathLabel);
  addAndMakeVisible(locationLabel);

  // The look and feel hands over a new button, owned here. It must exist before updateControls and
  // resized run, as both use it without a null check.
  browseButton.reset(getLookAndFeel().createFilenameComponentBrowseButton("..."));
  browseButton->onClick = [this] { chooseExportFolder(); };
  addAndMakeVisible(*browseButton);

  exportButton.onClick = [this] { exportClicked(); };
  // The controls are not changed here; they follow when the timer finds the thread ended.
  stopButton.onClick = [this] {
    if (exporter != nullptr) exporter->stopExport();
  };
  addAndMakeVisible(exportButton);
  addAndMakeVisible(stopButton);

  overwriteToggle.setToggleState(configuredOverwrite, juce::dontSendNotification);
  addAndMakeVisible(overwriteToggle);

  // An override of 0 means none. With override 0 and configured types 5 (1 + 4), WAV and Lab are
  // ticked and Text is not.
  const int shownTypes = fileTypesOverride != 0 ? fileTypesOverride : configuredFileTypes;
  const std::pair<juce::ToggleButton*, int> toggles[] = {{&wavToggle, 1}, {&textToggle, 2}, {&labToggle, 4}};
  for (auto [toggle, bit] : toggles) {
    toggle->setToggleState((shownTypes & bit) != 0, juce::dontSendNotification);
    toggle->onClick = [this] { updateExportButton(); };
    addAndMakeVisible(*toggle);
  }
  fileTypesLabel.setJustificationType(juce::Justification::centredRight);
  fileTypesLabel.attachToComponent(&wavToggle, true);
  addAndMakeVisible(fileTypesLabel);

  // Comes after the toggles are set, because it also works out the Export button's state from
  // them.
  setExportFolder(shown);
  updateControls();
  table.updateContent();
  lookAndFeelChanged();
  // Setting the size triggers the layout, so it comes after all the controls have been made.
  setSize(800, 480);
}

// Delegates to the first constructor for the rows and file types, then replaces the names, ticks,
// overwrite choice and folder with those of the running export. The pointer is moved away only
// after its last use here.
UtteranceFileExportComponent::UtteranceFileExportComponent(LoquenProcessorEditor* owner,
                                                           std::shared_ptr<UtteranceFileExporter> running,
                                                           int exportMode)
    : UtteranceFileExportComponent(owner, running->getItems(), exportMode, running->getFileTypes()) {
  for (size_t row = 0; row < items.size(); ++row) {
    names[row] = running->getNames()[row];
    // A row the export has already finished or failed still counts as ticked; only rows it was
    // told to leave out do not.
    targets[row] = running->getRowState(static_cast<int>(row)) != UtteranceFileExporter::notTarget;
  }
  overwriteToggle.setToggleState(running->isOverwrite(), juce::dontSendNotification);
  setExportFolder(running->getFolder().getFullPathName());
  exporter = std::move(running);
  updateControls();
  table.updateContent();
  // Started even if the export has ended meanwhile: the first tick then does the finishing steps.
  startTimer(kPollMs);
}

// The focus listener and the timer go first, so neither calls into a dialog being taken down.
// Destroying the dialog also stops its export.
UtteranceFileExportComponent::~UtteranceFileExportComponent() {
  juce::Desktop::getInstance().removeFocusChangeListener(this);
  stopTimer();
  if (exporter != nullptr) exporter->stopExport();
  exporter.reset();
}

// Any bit other than 1 or 2 gives the Lab toggle.
juce::ToggleButton& UtteranceFileExportComponent::getFileTypeToggle(int bit) {
  return bit == 1 ? wavToggle : bit == 2 ? textToggle : labToggle;
}

// The inverse of the toggle setup in the constructor: WAV and Text ticked give 1 + 2 = 3.
int UtteranceFileExportComponent::getToggledFileTypes() const {
  return (wavToggle.getToggleState() ? 1 : 0) | (textToggle.getToggleState() ? 2 : 0) |
         (labToggle.getToggleState() ? 4 : 0);
}

// Mode 0 accepts any path at this point, because startExport creates a missing folder or refuses
// with an alert sound. Mode 1 needs a directory that already exists.
bool UtteranceFileExportComponent::isFolderUsable() const {
  return mode == 0 || (juce::File::isAbsolutePath(folder) && juce::File(folder).isDirectory());
}

void UtteranceFileExportComponent::setExportFolder(const juce::String& path) {
  // Keeps the given path even when the label shows the placeholder instead.
  folder = path;
  if (mode == 0 || isFolderUsable()) {
    pathLabel.setEditable(true, false, false);
    pathLabel.setText(path, juce::dontSendNotification);
  } else {
    // Not editable, so the placeholder cannot be opened and copied as if it were a path.
    pathLabel.setEditable(false, false, false);
    pathLabel.setText(TRANS("Not set"), juce::dontSendNotification);
  }
  updateExportButton();
}

void UtteranceFileExportComponent::chooseExportFolder() {
  // The directory is tested again because isFolderUsable accepts any path in mode 0.
  const juce::File start = isFolderUsable() && juce::File::isAbsolutePath(folder) && juce::File(folder).isDirectory()
                               ? juce::File(folder)
                               : documentsFolder();
  // The answer may come after the dialog has been deleted; the pointer is null by then.
  juce::Component::SafePointer<UtteranceFileExportComponent> self(this);
  FileChoosers::get().browse(
      {TRANS("Choose Export Folder"), start, {},
       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories},
      this, [self](const juce::File& chosen) {
        // An empty file means that nothing was chosen, and the folder stays.
        if (self != nullptr && chosen != juce::File()) self->setExportFolder(chosen.getFullPathName());
      });
}

void UtteranceFileExportComponent::updateControls() {
  // Tests the pointer, not the thread: the choices stay locked after the run as well, so a dialog
  // carries out at most one export. Stop alone follows the thread.
  const bool choosing = exporter == nullptr;
  browseButton->setEnabled(choosing);
  overwriteToggle.setEnabled(choosing);
  wavToggle.setEnabled(choosing);
  textToggle.setEnabled(choosing);
  labToggle.setEnabled(choosing);
  stopButton.setEnabled(exporter != nullptr && exporter->isThreadRunning());
  updateExportButton();
}

void UtteranceFileExportComponent::updateExportButton() {
  const bool anyTarget = std::find(targets.begin(), targets.end(), true) != targets.end();
  // Export needs all four: no exporter yet, a ticked row, a usable folder and at least one file
  // type.
  exportButton.setEnabled(exporter == nullptr && anyTarget && isFolderUsable() && getToggledFileTypes() != 0);
}

void UtteranceFileExportComponent::exportClicked() {
  if (exporter != nullptr) return;
  std::vector<juce::String> exported;
  // Only ticked rows are compared, so sharing a name with an unticked one raises no question.
  for (size_t row = 0; row < items.size(); ++row)
    if (targets[row]) exported.push_back(names[row]);
  if (!LoquenProcessorEditorImpl::hasDuplicateNames(exported)) {
    startExport();
    return;
  }
  juce::Component::SafePointer<UtteranceFileExportComponent> self(this);
  MessageBoxes::get().show(
      {juce::MessageBoxIconType::WarningIcon, "Kavenor Loqua Editor",
       TRANS("Some sentences share a file name. Numbers will be added to keep them apart."),
       {TRANS("OK"), TRANS("Cancel")}, this},
      [self](int button) {
        // Button 0 is OK, the first in the list above; any other answer leaves the dialog as it
        // was.
        if (button == 0 && self != nullptr) self->startExport();
      });
}

void UtteranceFileExportComponent::startExport() {
  // Checked again, because the answer to the message box can arrive after an export has begun.
  if (exporter != nullptr) return;
  const juce::File target(folder);
  // The absolute path is tested first, so no folder is created from a relative one. An existing
  // directory counts as success.
  if (!juce::File::isAbsolutePath(folder) || target.createDirectory().failed() || editor == nullptr) {
    getLookAndFeel().playAlertSound();
    return;
  }
  LoquenProcessorEditorImpl::SentenceExportRequest request;
  // All rows are sent, with the ticks as a mask, so the exporter's row numbers match the table's
  // and getRowState can be asked by table row.
  request.targets = items;
  for (const auto& name : names) request.names.add(name);
  request.rowMask = targets;
  request.folder = target;
  request.fileTypes = getToggledFileTypes();
  request.overwrite = overwriteToggle.getToggleState();
  exporter = std::dynamic_pointer_cast<UtteranceFileExporter>(editor->startFileExport(std::move(request)));
  // Null when the editor started nothing or returned another kind of job; the dialog then stays
  // open for another try.
  if (exporter == nullptr) {
    getLookAndFeel().playAlertSound();
    return;
  }
  updateControls();
  table.updateContent();
  startTimer(kPollMs);
  // The Export button has just been disabled, so the focus moves to the one control that is useful
  // during the run.
  stopButton.grabKeyboardFocus();
}

void UtteranceFileExportComponent::timerCallback() {
  table.updateContent();
  if (exporter == nullptr || exporter->isThreadRunning()) return;
  // Stopped before the finishing steps, so that they run once.
  stopTimer();
  updateControls();
  // A canceled or partly failed run saves the settings too, as long as it wrote something.
  if (exporter->hasWrittenFiles()) saveSettings();
  // Closes only after full success. Otherwise the dialog stays so that the statuses can be read,
  // with the focus on the table.
  if (!exporter->hasFailedRows() && !exporter->hasCanceledRows()) {
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>()) window->exitModalState(0);
  } else if (isShowing()) {
    table.grabKeyboardFocus();
  }
}

// Writes only what differs from the values loaded at the start. A dialog opened with file types 2
// while 5 is configured therefore stores 2 after the export, though no box was clicked; a fallback
// folder is stored in the same way.
void UtteranceFileExportComponent::saveSettings() {
  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  if (settings == nullptr) return;
  const ModeKeys keys = keysOf(mode);
  const int types = getToggledFileTypes();
  if (types != configuredFileTypes) {
    if (mode == 1)
      settings->setQuickExportFileTypes(types);
    else
      settings->getStore().setStringArray(keys.fileTypes, LoquenConfig::fileTypesToStringArray(types));
  }
  if (overwriteToggle.getToggleState() != configuredOverwrite)
    settings->getStore().setBool(keys.overwrite, overwriteToggle.getToggleState());
  // Folder names are compared exactly: the file system tells case apart.
  if (folder != configuredFolder) settings->getStore().setString(keys.folder, folder);
}

// A click on a selected row sets the whole selection, a click elsewhere just that row. With rows
// 2, 3 and 5 selected, unticking 3 clears all three, while unticking 4 changes only row 4.
void UtteranceFileExportComponent::setTarget(int row, int columnId, bool state) {
  if (columnId != targetColumn || row < 0 || row >= static_cast<int>(targets.size())) return;
  if (table.isRowSelected(row)) {
    const auto& selected = table.getSelectedRows();
    for (int i = 0; i < selected.size(); ++i) {
      const int other = selected[i];
      if (other >= 0 && other < static_cast<int>(targets.size())) targets[static_cast<size_t>(other)] = state;
    }
  } else {
    targets[static_cast<size_t>(row)] = state;
  }
  // Brings the boxes of the other changed rows in line with the flags.
  table.updateContent();
  updateExportButton();
}

bool UtteranceFileExportComponent::getTarget(int row, int columnId) const {
  return columnId == targetColumn && row >= 0 && row < static_cast<int>(targets.size()) &&
         targets[static_cast<size_t>(row)];
}

void UtteranceFileExportComponent::parentHierarchyChanged() {
  auto& desktop = juce::Desktop::getInstance();
  // Removed first in any case, so a dialog taken off its parent stops listening; one that still
  // has a parent is added again.
  desktop.removeFocusChangeListener(this);
  if (getParentComponent() != nullptr) {
    desktop.addFocusChangeListener(this);
    juce::WeakReference<UtteranceFileExportComponent> self(this);
    // Posted, because the window may not be showing yet and placeInitialFocus does nothing until
    // it is. The weak reference covers a dialog deleted before the message runs.
    juce::MessageManager::callAsync([self] {
      if (auto* dialog = self.get()) dialog->placeInitialFocus();
    });
  } else if (exporter != nullptr && exporter->isThreadRunning()) {
    // Taking the dialog out of its window stops the export even if the dialog itself lives on.
    exporter->stopExport();
  }
}

// Picks the control that is useful at this stage: Stop during a run, the table with its statuses
// after it, Browse when a quick export has no usable folder (Export is disabled then), and Export
// otherwise.
void UtteranceFileExportComponent::placeInitialFocus() {
  if (!isShowing()) return;
  if (exporter != nullptr && exporter->isThreadRunning())
    stopButton.grabKeyboardFocus();
  else if (exporter != nullptr)
    table.grabKeyboardFocus();
  else if (mode == 1 && !isFolderUsable() && browseButton != nullptr)
    browseButton->grabKeyboardFocus();
  else
    exportButton.grabKeyboardFocus();
}

void UtteranceFileExportComponent::globalFocusChanged(juce::Component* focused) {
  // When the system's focus event for the window comes after the dialog has
  // placed its focus (a busy or slow display), JUCE gives the focus to the
  // window itself, where no key reaches a control; it goes on to the control
  // the dialog starts on.
  if (focused == nullptr || focused != getTopLevelComponent() || focused == this) return;
  juce::WeakReference<UtteranceFileExportComponent> self(this);
  juce::MessageManager::callAsync([self] {
    auto* dialog = self.get();
    // Asked again when the message runs, since the focus may have moved on to a control by then
    // and must not be pulled away.
    if (dialog != nullptr && juce::Component::getCurrentlyFocusedComponent() == dialog->getTopLevelComponent())
      dialog->placeInitialFocus();
  });
}

// Sets the translated texts here rather than in the constructor body, so that a later call renews
// them along with the colours.
void UtteranceFileExportComponent::lookAndFeelChanged() {
  locationLabel.setText(TRANS("Location"), juce::dontSendNotification);
  fileTypesLabel.setText(TRANS("File types"), juce::dontSendNotification);
  exportButton.setButtonText(TRANS("Export"));
  stopButton.setButtonText(TRANS("Stop export"));
  overwriteToggle.setButtonText(TRANS("Overwrite existing files"));
  wavToggle.setButtonText(TRANS("WAV"));
  textToggle.setButtonText(TRANS("Text"));
  labToggle.setButtonText(TRANS("Lab"));
  pathLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
  pathLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
  const juce::Colour text = getLookAndFeel().findColour(juce::TextEditor::textColourId);
  pathLabel.setColour(juce::Label::textColourId, text);
  pathLabel.setColour(juce::Label::textWhenEditingColourId, text);
  pathLabel.setDescription(TRANS("Location"));
  // The placeholder is translated text as well; a real path must not be overwritten.
  if (mode == 1 && !isFolderUsable()) pathLabel.setText(TRANS("Not set"), juce::dontSendNotification);
  if (browseButton != nullptr) {
    browseButton->setTitle(TRANS("Choose Export Folder"));
    browseButton->setTooltip(TRANS("Choose Export Folder"));
  }
}

// Rows are cut from the bottom upwards and the table takes what is left. At 800 by 480 the margin
// leaves 792 by 472, the rows and gaps use 112, and the table gets 792 by 360.
void UtteranceFileExportComponent::resized() {
  auto area = getLocalBounds().reduced(kGap);
  // Limited to the height that is left, so in a very small window the rows shrink to nothing.
  auto takeBottom = [&area](int height) { return area.removeFromBottom(std::min(height, area.getHeight())); };
  auto takeLeft = [](juce::Rectangle<int>& row, int width) { return row.removeFromLeft(std::min(width, row.getWidth())); };

  auto buttons = takeBottom(28);
  buttons.removeFromTop(std::min(kGap, buttons.getHeight()));
  // 208 is two buttons of 100 and the 8 between them, centred as one group.
  auto group = buttons.withSizeKeepingCentre(std::min(208, buttons.getWidth()), std::min(24, buttons.getHeight()));
  exportButton.setBounds(takeLeft(group, 100));
  takeLeft(group, 8);
  stopButton.setBounds(takeLeft(group, 100));

  auto overwriteRow = takeBottom(kRowHeight);
  // Leaves out the label column, so the toggle lines up with the controls of the rows above.
  takeLeft(overwriteRow, kLabelColumn);
  overwriteToggle.setBounds(overwriteRow);

  takeBottom(kGap);
  auto typesRow = takeBottom(kRowHeight);
  takeLeft(typesRow, kLabelColumn);
  for (auto* toggle : {&wavToggle, &textToggle, &labToggle}) toggle->setBounds(takeLeft(typesRow, 120));

  takeBottom(kGap);
  auto locationRow = takeBottom(kRowHeight);
  int browseWidth = 30;
  // A text button grows to fit its caption; any other kind of button keeps the width of 30.
  if (auto* textButton = dynamic_cast<juce::TextButton*>(browseButton.get())) {
    textButton->changeWidthToFitText(locationRow.getHeight());
    browseWidth = textButton->getWidth();
  }
  browseButton->setBounds(locationRow.removeFromRight(std::min(browseWidth, locationRow.getWidth())));
  locationRow.removeFromRight(std::min(kGap, locationRow.getWidth()));
  // The space kept free here holds the location label, which is attached to the left of the path.
  takeLeft(locationRow, kLabelColumn);
  pathLabel.setBounds(locationRow);

  takeBottom(kGap);
  table.setBounds(area);
}

}  // namespace loquen
