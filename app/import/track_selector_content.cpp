/*
 * Shows a fixed snapshot of the importer's speech groups and imports the selected one. Selection
 * changes drive the state of the import button, whose click maps the row back to a group index,
 * runs the import, empties the importer and ends the modal state. Cancelling only ends the modal
 * state, so the importer keeps its loaded file.
 */
#include "import/track_selector_content.h"

#include <algorithm>

namespace loquen {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 400;
constexpr int kMargin = 8;
constexpr int kButtonRowHeight = 24;
constexpr int kButtonWidth = 100;
// Colours of the list rows in the application colour scheme.
constexpr int kSelectedRowColourId = 1162;
constexpr int kSelectedTextColourId = 1163;
constexpr int kTextColourId = 1164;
constexpr const char* kTransactionName = "Import RDX/RDXT File";

}  // namespace

RdxImporter::TrackSelectorContent::TrackSelectorContent(RdxImporter& owner, const SpeechTrack& target,
                                                        juce::UndoManager* um)
    : importer(owner),
      track(target),
      undoManager(um),
      entries(owner.getSpeechTracks()),
      importButton(TRANS("Import")),
      cancelButton(TRANS("Cancel")) {
  listBox.setModel(this);
  addAndMakeVisible(listBox);
  addAndMakeVisible(importButton);
  addAndMakeVisible(cancelButton);
  importButton.onClick = [this] { importSelected(); };
  cancelButton.onClick = [this] { close(); };
  setSize(kWidth, kHeight);
  // With no rows there is no selection change to disable the button, so it is done here; otherwise
  // selecting row 0 gives the button a valid target.
  if (entries.empty()) {
    importButton.setEnabled(false);
  } else {
    listBox.selectRow(0);
  }
}

// The list box is told to forget its model before the members, including the entries it reads
// through this object, are destroyed.
RdxImporter::TrackSelectorContent::~TrackSelectorContent() { listBox.setModel(nullptr); }

int RdxImporter::TrackSelectorContent::getNumRows() { return static_cast<int>(entries.size()); }

void RdxImporter::TrackSelectorContent::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                                          bool selected) {
  // A list box may ask to paint rows beyond the last entry; those stay blank.
  if (row < 0 || row >= getNumRows()) return;
  if (selected) g.fillAll(findColour(kSelectedRowColourId));
  g.setColour(findColour(selected ? kSelectedTextColourId : kTextColourId));
  // Text scales with the row: a height of 20 gives a font height of 14.
  g.setFont(juce::Font(static_cast<float>(height) * 0.7f).withHorizontalScale(0.9f));
  g.drawText(entries[static_cast<size_t>(row)].name, 4, 0, width - 6, height, juce::Justification::centredLeft,
             true);
}

void RdxImporter::TrackSelectorContent::selectedRowsChanged(int) {
  importButton.setEnabled(listBox.getNumSelectedRows() > 0);
}

void RdxImporter::TrackSelectorContent::resized() {
  auto area = getLocalBounds().reduced(kMargin);
  auto buttons = area.removeFromBottom(std::min(kButtonRowHeight, area.getHeight()));
  const int centre = getWidth() / 2;
  // At 300 by 400 the centre is 150 and the buttons' left edge 8, leaving 134, so the width is
  // capped at 100; the buttons start at 42 and 158. Narrow windows shrink both equally, down to
  // zero.
  const int buttonWidth = std::min(kButtonWidth, std::max(0, centre - kMargin - buttons.getX()));
  importButton.setBounds(centre - kMargin - buttonWidth, buttons.getY(), buttonWidth, buttons.getHeight());
  cancelButton.setBounds(centre + kMargin, buttons.getY(), buttonWidth, buttons.getHeight());
  area.removeFromBottom(kMargin);
  listBox.setBounds(area);
}

void RdxImporter::TrackSelectorContent::importSelected() {
  const int row = listBox.getSelectedRow();
  if (row < 0 || row >= getNumRows()) return;
  const int64_t groupIndex = entries[static_cast<size_t>(row)].groupIndex;
  // The track may have left the project, and its analyser may have been
  // replaced, while the dialog was open.
  if (track.isInProject()) {
    TextAnalyzer* analyser = track.getTextAnalyzer();
    if (undoManager != nullptr) undoManager->beginNewTransaction(kTransactionName);
    importer.importGroup(groupIndex, track, undoManager, analyser);
  }
  // The importer is emptied even when the track has gone and nothing was imported.
  importer.manager.reset();
  close();
}

void RdxImporter::TrackSelectorContent::close() {
  // Ending the modal state lets the dialog be deleted later from the message loop, so the running
  // click handler can still finish.
  if (auto* window = findParentComponentOfClass<juce::DialogWindow>()) window->exitModalState(0);
}

}  // namespace loquen
