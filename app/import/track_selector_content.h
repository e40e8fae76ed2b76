#pragma once

// The content of the track selector: the speech groups of the loaded file
// in a list, the first selected, with "Import" and "Cancel". "Import" is
// enabled exactly while a row is selected; it imports the chosen group into
// the track in a transaction of its own and empties the importer, then
// closes the dialog. The track's analyser is taken again when "Import" is
// pressed (analysers may be replaced while the dialog is open), and nothing
// is imported when the track has left the project meanwhile.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "data/speech_track.h"
#include "import/rdx_importer.h"

namespace loquen {

class RdxImporter::TrackSelectorContent : public juce::Component, public juce::ListBoxModel {
 public:
  TrackSelectorContent(RdxImporter& importer, const SpeechTrack& track, juce::UndoManager* undoManager);
  ~TrackSelectorContent() override;

  int getNumRows() override;
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
  void selectedRowsChanged(int lastRowSelected) override;
  void resized() override;

  juce::ListBox& getListBox() noexcept { return listBox; }
  juce::TextButton& getImportButton() noexcept { return importButton; }
  juce::TextButton& getCancelButton() noexcept { return cancelButton; }

 private:
  void importSelected();
  void close();

  RdxImporter& importer;
  SpeechTrack track;
  juce::UndoManager* undoManager;
  std::vector<TrackEntry> entries;
  juce::ListBox listBox;
  juce::TextButton importButton;
  juce::TextButton cancelButton;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TrackSelectorContent)
};

}  // namespace loquen
