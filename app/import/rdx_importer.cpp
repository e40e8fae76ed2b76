/*
 * Loads a file into a fresh data manager, lists its speech groups and either imports the only one
 * at once or opens a modal selector that imports the chosen one. The manager is the shared state:
 * group indices handed out by getSpeechTracks mean something only for the manager they were read
 * from, so loading closes any open selector before replacing it.
 */
#include "import/rdx_importer.h"

#include <sstream>
#include <string>

#include "data/speech_track.h"
#include "import/track_selector_content.h"
#include "ui/colour_scheme.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

constexpr const char* kSelectorTitle = "Select a RDX track to import";
// The selector's background without the application look-and-feel (JUCE's
// lightgrey).
const juce::Colour kPlainBackground(0xffd3d3d3);

}  // namespace

// The selector's content holds a reference to this importer, so the window must go first.
RdxImporter::~RdxImporter() { closeSelector(); }

void RdxImporter::closeSelector() {
  // The safe pointer turns null when the dialog has already deleted itself, which prevents a
  // second deletion.
  if (selectorWindow != nullptr) delete selectorWindow.getComponent();
}

bool RdxImporter::loadFile(const juce::File& file) {
  juce::MemoryBlock bytes;
  // An unreadable file leaves the earlier manager and its selector untouched, whereas data that
  // fails to parse leaves nothing loaded.
  if (!file.loadFileAsData(bytes)) return false;
  // The selector shows the groups of the manager being replaced.
  closeSelector();
  manager.reset();
  manager.emplace();
  std::istringstream in(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
  if (manager->Load(in) != 0) {
    manager.reset();
    return false;
  }
  return true;
}

std::vector<RdxImporter::TrackEntry> RdxImporter::getSpeechTracks() const {
  std::vector<TrackEntry> entries;
  if (!manager) return entries;
  for (size_t i = 0; i < manager->GetNumberOfGroups(); ++i) {
    // Entries keep the original group index: speech, singing, speech gives indices 0 and 2, so row
    // 1 means group 2.
    if (manager->GetGroupCategory(i) != plsynthesisdata::GROUP_SPEECH) continue;
    plsynthesisdata::GroupInformation information;
    manager->GetGroupInformation(i, information);
    entries.push_back({static_cast<int64_t>(i), juce::String::fromUTF8(information.name.data(),
                                                                       static_cast<int>(information.name.size()))});
  }
  return entries;
}

void RdxImporter::importInto(const SpeechTrack& track, juce::UndoManager* undoManager, juce::Component* parent,
                             TextAnalyzer* analyser) {
  const std::vector<TrackEntry> entries = getSpeechTracks();
  // A single group is imported in whatever undo transaction is current; none or several lead to
  // the dialog.
  if (entries.size() == 1) {
    importGroup(entries.front().groupIndex, track, undoManager, analyser);
    return;
  }
  closeSelector();
  juce::DialogWindow::LaunchOptions options;
  options.dialogTitle = TRANS(kSelectorTitle);
  options.dialogBackgroundColour = kPlainBackground;
  if (parent != nullptr && dynamic_cast<LoquenLookAndFeel*>(&parent->getLookAndFeel()) != nullptr) {
    options.dialogBackgroundColour = parent->getLookAndFeel().findColour(SchemeIds::editorBackground);
  }
  options.content.setOwned(new TrackSelectorContent(*this, track, undoManager));
  options.componentToCentreAround = parent;
  options.escapeKeyTriggersCloseButton = true;
  options.useNativeTitleBar = false;
  options.resizable = true;
  options.useBottomRightCornerResizer = false;
  selectorWindow = options.launchAsync();
}

void RdxImporter::installFactory() {
  ForeignProjectImporter::setFactory([] { return std::make_unique<RdxImporter>(); });
}

}  // namespace loquen
