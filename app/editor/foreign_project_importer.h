#pragma once

// The importer of foreign project and track files as the main editor sees
// it. The importer itself lives in app/import/, which builds after the
// editor; the application installs a factory for it, and every editor
// makes and owns one importer from that factory when it is constructed (so
// a track selector left open outlives the command that opened it, but not
// the editor). Without a factory the import command does nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace loquen {

class SpeechTrack;
class TextAnalyzer;

class ForeignProjectImporter {
 public:
  virtual ~ForeignProjectImporter() = default;

  // Loads the file in place of the loaded one; false when it cannot be read
  // (the importer then holds nothing).
  virtual bool loadFile(const juce::File& file) = 0;
  // Imports the loaded file's one speech group into the track at once, or
  // opens the track selector over `parent` and returns.
  virtual void importInto(const SpeechTrack& track, juce::UndoManager* undoManager, juce::Component* parent,
                          TextAnalyzer* analyser) = 0;

  using Factory = std::function<std::unique_ptr<ForeignProjectImporter>()>;
  // The process-wide factory; an empty one removes it.
  static void setFactory(Factory factory);
  // A new importer from the factory; null without one.
  static std::unique_ptr<ForeignProjectImporter> create();
};

}  // namespace loquen
