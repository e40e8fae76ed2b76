// The editor's command vocabulary: the order in which it lists its
// commands, each command's category, short name, default key and fixed
// flags, and the rules that make a command active or ticked.

#include "editor/loquen_processor_editor.h"

#include <array>
#include <optional>

#include "data/project_tree.h"
#include "editor/command_ids.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace LoquenProcessorEditorImpl {

struct CommandRow {
  juce::CommandID id;
  const char* category;
  const char* shortName;
  // Default key: a key code (0: none) and its modifier flags.
  int keyCode;
  int modifiers;
  bool hidden;
  // Reported disabled whatever the rules say (15 is recomputed).
  bool fixedDisabled;
};

namespace {

constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

// The media Play and Stop keys: X delivers no key code that JUCE reports
// as KeyPress::playKey or stopKey, so these commands have no default key.
constexpr int noMediaKey = 0;

const std::vector<CommandRow>& commandRows() {
  static const std::vector<CommandRow> rows{
      {CommandIds::newProject, "File", "New Project", 'n', ctrl, false, false},
      {CommandIds::openProject, "File", "Open Project", 'o', ctrl, false, false},
      {CommandIds::saveProject, "File", "Save Project", 's', ctrl, false, false},
      {CommandIds::saveProjectAs, "File", "Save Project As", 's', ctrl | shift, false, false},
      {CommandIds::importRdx, "File", "Import RDX/RDXT File", 0, 0, true, false},
      {CommandIds::exportMixdown, "File", "Export Mixdown WAV File", 0, 0, true, false},
      {CommandIds::exportAllSentences, "File", "Export Files from All Sentences", juce::KeyPress::F4Key, 0, false,
       false},
      {CommandIds::quit, "File", "Quit", 0, 0, true, false},
      {CommandIds::undo, "Edit", "Undo", 'z', ctrl, false, false},
      {CommandIds::redo, "Edit", "Redo", 'y', ctrl, false, false},
      {CommandIds::cut, "Edit", "Cut", 'x', ctrl, false, false},
      {CommandIds::copy, "Edit", "Copy", 'c', ctrl, false, false},
      {CommandIds::paste, "Edit", "Paste", 'v', ctrl, false, false},
      {CommandIds::insert, "Edit", "Insert", 0, 0, false, false},
      {CommandIds::insertBelow, "Edit", "Insert Below", 0, 0, false, false},
      {CommandIds::deleteClips, "Edit", "Delete", juce::KeyPress::deleteKey, 0, false, false},
      {CommandIds::selectAll, "Edit", "Select All", 'a', ctrl, false, false},
      {CommandIds::preferences, "Edit", "Preferences", 0, 0, true, false},
      {CommandIds::checkForUpdate, "Help", "Check for Update", 0, 0, false, false},
      {CommandIds::manual, "Help", "Manual", 0, 0, false, false},
      {CommandIds::apiReference, "Help", "Loqua API Reference", 0, 0, false, false},
      {CommandIds::termsOfUse, "Help", "Terms of Use", 0, 0, false, false},
      {CommandIds::privacyPolicy, "Help", "Privacy Policy", 0, 0, false, false},
      {CommandIds::inquiry, "Help", "Inquiry", 0, 0, false, false},
      {CommandIds::about, "Help", "About Kavenor Loqua", 0, 0, true, false},
      {CommandIds::insertTrack, "Track", "Insert Track", 0, 0, false, false},
      {CommandIds::addTrack, "Track", "Add Track", 0, 0, false, false},
      {CommandIds::insertAudioTrack, "Track", "Insert Audio Track", 0, 0, false, false},
      {CommandIds::addAudioTrack, "Track", "Add Audio Track", 0, 0, false, false},
      {CommandIds::deleteTrack, "Track", "Delete Track", 0, 0, false, true},
      {CommandIds::insertNewSentence, "Track", "Insert New Sentence", 0, 0, false, false},
      {CommandIds::insertNewSentenceBelow, "Track", "Insert New Sentence Below", 0, 0, false, false},
      {CommandIds::addAudioClip, "Track", "Add Audio Clip", 0, 0, false, false},
      {CommandIds::reload, "Track", "Reload", juce::KeyPress::F5Key, 0, false, false},
      {CommandIds::insertPause, "Sentence", "Insert Pause", 0, 0, false, false},
      {CommandIds::joinAccentPhrases, "Sentence", "Join Accent Phrases", 0, 0, false, false},
      {CommandIds::resetPronunciation, "Sentence", "Reset Pronunciation", 0, 0, false, false},
      {CommandIds::resetWordPronunciation, "Sentence", "Reset Word Pronunciation", 0, 0, false, false},
      {CommandIds::resetMoraAccent, "Sentence", "Reset Mora Accent", 0, 0, false, false},
      {CommandIds::resetSyllableAccent, "Sentence", "Reset Syllable Accent", 0, 0, false, false},
      {CommandIds::resetWordAccent, "Sentence", "Reset Word Accent", 0, 0, false, false},
      {CommandIds::resetPhraseAccent, "Sentence", "Reset Phrase Accent", 0, 0, false, false},
      {CommandIds::resetSentenceAccent, "Sentence", "Reset Sentence Accent", 0, 0, false, false},
      {CommandIds::resetPlaybackPosition, "Transport", "Reset Playback Position", '.', 0, false, false},
      {CommandIds::play, "Transport", "Play", noMediaKey, 0, false, false},
      {CommandIds::pause, "Transport", "Pause", noMediaKey, 0, false, false},
      {CommandIds::playPause, "Transport", "Play/Pause", juce::KeyPress::spaceKey, 0, false, false},
      {CommandIds::resetSentencePlaybackPosition, "Sentence", "Reset Sentence Playback Position", '.', shift, false,
       false},
      {CommandIds::playSentence, "Sentence", "Play Sentence", noMediaKey, shift, false, false},
      {CommandIds::pauseSentence, "Sentence", "Pause Sentence", noMediaKey, shift, false, false},
      {CommandIds::playPauseSentence, "Sentence", "Play/Pause Sentence", juce::KeyPress::spaceKey, shift, false,
       false},
      {CommandIds::loopPlayback, "Transport", "Loop Playback", '/', 0, false, false},
      {CommandIds::loopSentencePlayback, "Sentence", "Loop Sentence Playback", '/', shift, false, false},
      {CommandIds::showHideUserDictionary, "Panel", "Show/Hide User Dictionary", 'd', alt, false, false},
      {CommandIds::showHideParameterPanel, "Panel", "Show/Hide Parameter Panel", 'g', alt, false, false},
      {CommandIds::editAccent, "Panel", "Edit Accent", '1', ctrl, false, false},
      {CommandIds::editStyle, "Panel", "Edit Style", '2', ctrl, false, false},
      {CommandIds::editVolume, "Panel", "Edit Volume", '3', ctrl, false, false},
      {CommandIds::editPitch, "Panel", "Edit Pitch", '4', ctrl, false, false},
      {CommandIds::editAlphaDetails, "Panel", "Edit Alpha Details", '5', ctrl, false, false},
      {CommandIds::editHuskiness, "Panel", "Edit Huskiness", '6', ctrl, false, false},
      {CommandIds::showNextTab, "Panel", "Show Next Tab", juce::KeyPress::tabKey, ctrl, false, false},
      {CommandIds::showPreviousTab, "Panel", "Show Previous Tab", juce::KeyPress::tabKey, ctrl | shift, false, false},
      {CommandIds::selectSelectionTool, "Panel", "Select Selection Tool", 0, 0, false, false},
      {CommandIds::selectDrawTool, "Panel", "Select Draw Tool", 0, 0, false, false},
      {CommandIds::selectLineTool, "Panel", "Select Line Tool", 0, 0, false, false},
      {CommandIds::selectEraserTool, "Panel", "Select Eraser Tool", 0, 0, false, false},
      {CommandIds::selectTimeSelectionTool, "Panel", "Select Time Selection Tool", 0, 0, false, false},
      {CommandIds::systemInformation, "Help", "System Information", 0, 0, true, false},
      {CommandIds::exportFilesPerSentence, "Sentence", "Export Files per Sentence", juce::KeyPress::F4Key, shift,
       false, false},
      {CommandIds::quickExport, "Sentence", "Quick Export", 'e', ctrl, false, false},
      {CommandIds::exportWav, "Sentence", "Export WAV", 0, 0, false, false},
      {CommandIds::exportText, "Sentence", "Export Text", 0, 0, false, false},
      {CommandIds::exportLab, "Sentence", "Export Lab", 0, 0, false, false},
      {CommandIds::freezeExportName, "Sentence", "Freeze Export Name", 0, 0, false, false},
      {CommandIds::freezeParameter, "Sentence", "Freeze Parameter", 0, 0, false, true},
      {CommandIds::resetParameter, "Sentence", "Reset Parameter", 0, 0, false, true},
      {CommandIds::zoomInHorizontal, "Panel", "Horizontal Zoom In", 'h', 0, false, true},
      {CommandIds::zoomOutHorizontal, "Panel", "Horizontal Zoom Out", 'g', 0, false, true},
      {CommandIds::zoomInVertical, "Panel", "Vertical Zoom In", 'h', shift, false, true},
      {CommandIds::zoomOutVertical, "Panel", "Vertical Zoom Out", 'g', shift, false, true},
  };
  return rows;
}

}  // namespace

const CommandRow* findCommandRow(juce::CommandID id) {
  for (const CommandRow& row : commandRows())
    if (row.id == id) return &row;
  return nullptr;
}

// Whether a sentence has analysed data (its PLML markup).
bool hasAnalysedData(const Utterance& utterance) { return utterance.getAnalysedData().isNotEmpty(); }

}  // namespace LoquenProcessorEditorImpl

using namespace LoquenProcessorEditorImpl;

void LoquenProcessorEditor::getAllCommands(juce::Array<juce::CommandID>& commands) {
  static constexpr std::array<juce::CommandID, 81> order{
      1,  2,  3,  4,  51, 5,  6,  7,  8,  9,  38, 39, 40, 46, 49, 18, 61, 10, 72, 47, 67,
      52, 73, 83, 12, 13, 14, 63, 64, 15, 16, 17, 65, 66, 44, 45, 43, 77, 78, 82, 79, 80,
      81, 19, 20, 21, 22, 23, 24, 25, 26, 74, 75, 50, 28, 29, 30, 31, 32, 33, 34, 35, 36,
      62, 56, 57, 58, 76, 37, 84, 85, 48, 53, 55, 54, 59, 60, 68, 69, 70, 71};
  for (juce::CommandID id : order) commands.add(id);
}

void LoquenProcessorEditor::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  const CommandRow* row = findCommandRow(commandID);
  if (row == nullptr) return;

  juce::String description = TRANS(row->shortName);
  if (commandID == CommandIds::undo || commandID == CommandIds::redo) {
    const juce::String name = commandID == CommandIds::undo ? getUndoManager().getUndoDescription()
                                                            : getUndoManager().getRedoDescription();
    description = name.isNotEmpty() ? TRANS(name) : TRANS(row->shortName);
  }
  result.setInfo(row->shortName, description, row->category, 0);
  result.defaultKeypresses.clear();
  if (row->keyCode != 0) result.addDefaultKeypress(row->keyCode, juce::ModifierKeys(row->modifiers));
  result.setActive(!row->fixedDisabled);
  if (row->hidden) result.flags |= juce::ApplicationCommandInfo::hiddenFromKeyEditor;

  if (!row->fixedDisabled || commandID == CommandIds::deleteTrack) result.setActive(isCommandActive(commandID));

  if (commandID == CommandIds::loopPlayback)
    result.setTicked(loopButton != nullptr && loopButton->getToggleState());
  else if (commandID == CommandIds::loopSentencePlayback)
    result.setTicked(utteranceEditorPanel != nullptr && utteranceEditorPanel->getLoopButton().getToggleState());
}

void LoquenProcessorEditor::registerAllCommands() {
  auto* commands = getCommandManager();
  if (commands == nullptr) return;
  juce::Array<juce::CommandID> ids;
  getAllCommands(ids);
  for (juce::CommandID id : ids) {
    juce::ApplicationCommandInfo info(id);
    getCommandInfo(id, info);
    commands->registerCommand(info);
  }
}

bool LoquenProcessorEditor::isCommandActive(juce::CommandID id) {
  const PluginData root = getPluginData();
  const DataNode::ScopedLock held(root);
  const Track track = getSelectedTrack();
  const Clip first = getFirstSelectedClip();
  const bool oneClip = selectedClips.size() == 1;
  const std::optional<Utterance> firstSentence = first.asUtterance();
  const bool oneSentence = oneClip && firstSentence.has_value();
  const bool oneAnalysedSentence = oneSentence && hasAnalysedData(*firstSentence);
  LoquenConfig* settings = getSettings();

  switch (id) {
    case CommandIds::exportMixdown:
      return loquenProcessor.getProjectLength() >= 1;
    case CommandIds::exportAllSentences:
      return hasExportTargets(1);
    case CommandIds::quit:
      return juce::JUCEApplicationBase::getInstance() != nullptr;
    case CommandIds::undo:
      return getUndoManager().canUndo();
    case CommandIds::redo:
      return getUndoManager().canRedo();
    case CommandIds::insertTrack:
      return track.isValid();
    case CommandIds::deleteTrack:
      return root.getNumTracks() >= 2 && track.isValid();
    case CommandIds::insertNewSentence:
    case CommandIds::insertNewSentenceBelow:
      return oneSentence;
    case CommandIds::deleteClips:
    case CommandIds::cut:
    case CommandIds::copy:
      return !selectedClips.empty();
    case CommandIds::play:
      return !getMixPlayer().isPlaying();
    case CommandIds::pause:
      return getMixPlayer().isPlaying();
    case CommandIds::resetSentencePlaybackPosition:
    case CommandIds::playPauseSentence:
      return oneAnalysedSentence;
    case CommandIds::playSentence:
      return oneAnalysedSentence && !getSentencePlayer().isPlaying();
    case CommandIds::pauseSentence:
      return oneAnalysedSentence && getSentencePlayer().isPlaying();
    case CommandIds::paste:
      return canPaste();
    case CommandIds::resetPronunciation: {
      if (selectedClips.empty() || !areAllSelectedClipsSentences()) return false;
      for (const Clip& clip : selectedClips) {
        const std::optional<Utterance> sentence = clip.asUtterance();
        if (sentence && (sentence->hasEditedAnalysis() || sentence->hasEditedCurves())) return true;
      }
      return false;
    }
    case CommandIds::insertPause:
    case CommandIds::joinAccentPhrases:
    case CommandIds::insert:
    case CommandIds::insertBelow:
    case CommandIds::freezeParameter:
    case CommandIds::resetParameter:
    case CommandIds::addAudioClip:
    case CommandIds::reload:
    case CommandIds::zoomInHorizontal:
    case CommandIds::zoomOutHorizontal:
    case CommandIds::zoomInVertical:
    case CommandIds::zoomOutVertical:
    case CommandIds::resetWordPronunciation:
    case CommandIds::resetMoraAccent:
    case CommandIds::resetWordAccent:
    case CommandIds::resetPhraseAccent:
    case CommandIds::resetSentenceAccent:
    case CommandIds::resetSyllableAccent:
      return false;
    case CommandIds::manual:
      return settings != nullptr && settings->getManualUrl().isNotEmpty();
    case CommandIds::termsOfUse:
      return settings != nullptr && settings->getTermsOfUseUrl().isNotEmpty();
    case CommandIds::privacyPolicy:
      return settings != nullptr && settings->getPrivacyPolicyUrl().isNotEmpty();
    case CommandIds::inquiry:
      return settings != nullptr && settings->getInquiryUrl().isNotEmpty();
    case CommandIds::exportWav:
    case CommandIds::exportText:
    case CommandIds::exportLab:
    case CommandIds::exportFilesPerSentence:
    case CommandIds::quickExport:
      return hasExportTargets(0);
    case CommandIds::importRdx:
      return track.getKind() == Track::kSpeech;
    case CommandIds::freezeExportName: {
      if (selectedClips.empty() || !areAllSelectedClipsSentences()) return false;
      for (const Clip& clip : selectedClips) {
        const std::optional<Utterance> sentence = clip.asUtterance();
        if (!sentence || (sentence->getText().isEmpty() && !hasAnalysedData(*sentence))) continue;
        const juce::String expanded = sentence->makeExportFileName();
        if (expanded.isNotEmpty() && expanded != sentence->getExportName()) return true;
      }
      return false;
    }
    case CommandIds::selectAll: {
      for (int i = 0; i < root.getNumTracks(); ++i)
        if (root.getTrack(i).getNumClips() > 0) return true;
      return false;
    }
    default:
      return true;
  }
}

}  // namespace loquen
