#pragma once

// The import of the other speech product's project and track files (".rdx",
// ".rdxt") into a speech track: loadFile reads a file with the reader,
// importInto imports its one speech group at once or lets the user choose
// one in the track selector, and importGroup turns each speech unit of the
// group into a new sentence with its text, analysis, start, global
// parameters, style weights, phoneme durations and volume and pitch curves.
// Singing and audio groups are never imported.
//
// Everything runs on the message thread. The selector is an asynchronous
// modal dialog: the message loop goes on while it is open, and it imports
// only when "Import" is pressed, in a transaction of its own. The importer
// closes a selector it opened when it loads another file, opens another
// selector or is destroyed.
//
// File map: rdx_importer.cpp (loading, the selector's launch),
// rdx_import_group.cpp (importGroup and its curves),
// track_selector_content.h/.cpp (the selector's content).

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/foreign_project_importer.h"
#include "rdx_reader/pl_synthesis_data_manager.h"

namespace loquen {

class SpeechTrack;
class TextAnalyzer;

class RdxImporter : public ForeignProjectImporter {
 public:
  // One importable group: its index in the file's group list and its name.
  struct TrackEntry {
    int64_t groupIndex = 0;
    juce::String name;
  };
  class TrackSelectorContent;

  RdxImporter() = default;
  ~RdxImporter() override;

  bool loadFile(const juce::File& file) override;
  // The speech groups of the loaded file in file order; empty when nothing
  // is loaded.
  std::vector<TrackEntry> getSpeechTracks() const;
  void importInto(const SpeechTrack& track, juce::UndoManager* undoManager, juce::Component* parent,
                  TextAnalyzer* analyser) override;
  // Converts one speech group into sentences of the track; always false.
  bool importGroup(int64_t groupIndex, const SpeechTrack& track, juce::UndoManager* undoManager,
                   TextAnalyzer* analyser);

  bool isLoaded() const noexcept { return manager.has_value(); }
  // The open track selector's window; null while none is open.
  juce::DialogWindow* getSelectorWindow() const noexcept { return selectorWindow.getComponent(); }

  // The process-wide factory of the editors' importers.
  static void installFactory();

 private:
  void closeSelector();

  std::optional<plsynthesisdata::PLSynthesisDataManager> manager;
  juce::Component::SafePointer<juce::DialogWindow> selectorWindow;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RdxImporter)
};

}  // namespace loquen
