/*
 * Keeps one dictionary and one entry editor that match the voice language of the watched track. A
 * selection sets the monitor's track and then runs speechTrackVoiceChanged, which saves and drops
 * the old pair before it builds the new one. Changes reported by the dictionary's undo manager
 * start a timer that ends in saveDictionary, while a loss of focus or a language change goes
 * through validateAndSave first. The language string also picks the file to write, so it must
 * change only after the old dictionary is saved. The entry editor refers to the dictionary and is
 * therefore destroyed before it.
 */
#include "panels/user_dictionary/panel/user_dict_panel.h"

#include "constants/folder_constants.h"
#include "editor/loquen_processor_editor.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/panel/en_user_dict_editor.h"
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"
#include "panels/user_dictionary/panel/user_dict_colours.h"
#include "processor/loquen_processor.h"
#include "ui/status_bar.h"

namespace loquen {

namespace {

constexpr int kSaveDelayMs = 1000;
constexpr int kMessageKind = 2;

}  // namespace

UserDictPanel::UserDictPanel(LoquenProcessorEditor& owner) : LoquenComponentCommonImpl<UserDictPanel>(&owner) {
  addAndMakeVisible(title);
  lookAndFeelChanged();
  owner.addSelectionListener(this);
  monitor.addListener(this);
}

// The save must come before the resets, because saveDictionary does nothing without an entry
// editor. It does not remove invalid entries.
UserDictPanel::~UserDictPanel() {
  monitor.removeListener(this);
  editor->removeSelectionListener(this);
  saveDictionary();
  entryEditor.reset();
  if (dictionary != nullptr) dictionary->undoManager.removeChangeListener(this);
  // Reset by hand because entryCheck is declared later and would otherwise be destroyed first,
  // while a Japanese dictionary still holds a plain pointer to it.
  dictionary.reset();
  stopTimer();
}

// Only the first clip counts. An empty selection or a first clip that is no utterance gives an
// invalid track, which closes the editor.
void UserDictPanel::selectedClipsChanged(const std::vector<Clip>& clips) {
  SpeechTrack track;
  if (!clips.empty() && clips.front().asUtterance().has_value()) {
    track = SpeechTrack::fromTrack(clips.front().getTrack());
  }
  if (!(track == monitor.getNode())) monitor.setNode(track);
  speechTrackVoiceChanged(track);
}

void UserDictPanel::speechTrackVoiceChanged(const SpeechTrack& track) {
  const SpeechTrack& watched = monitor.getNode();
  // A voice change on a track other than the watched one is ignored. With no valid watched track
  // the call goes on, to close what is open.
  if (watched.isValid() && !(track == watched)) return;
  juce::String newLanguage;
  if (track.isValid()) {
    if (const auto voice = track.getVoiceInformation()) newLanguage = voice->speaker.language;
  }
  if (!watched.isValid() || newLanguage != language) {
    // Must run while language still names the old dictionary: on a change from en_US to ja_JP,
    // setting language first would write the English entries to the Japanese file.
    validateAndSave();
    entryEditor.reset();
    if (dictionary != nullptr) dictionary->undoManager.removeChangeListener(this);
    dictionary.reset();
    language = newLanguage;
    if (!watched.isValid()) return;
  }
  if (language == "ja_JP") {
    if (dictionary == nullptr) {
      auto japanese = std::make_unique<JaUserDictionary>();
      // Created for the first Japanese voice and then kept across language changes.
      if (entryCheck == nullptr) entryCheck = std::make_unique<UserDictionaryEntryCheck>();
      japanese->setEntryCheck(entryCheck.get());
      dictionary = std::move(japanese);
      dictionary->undoManager.addChangeListener(this);
    }
    if (entryEditor == nullptr) {
      // The cast is unchecked, so a dictionary created here must derive from
      // ValueTreeUserDictionary.
      auto japaneseEditor = std::make_unique<JaUserDictEditor>(static_cast<ValueTreeUserDictionary&>(*dictionary), editor);
      japaneseEditor->onRefusedEntry = [this](const juce::String& reason) { showStatus(reason); };
      entryEditor = std::move(japaneseEditor);
      showEditor();
    }
  }
  if (language == "en_US") {
    if (dictionary == nullptr) {
      dictionary = std::make_unique<EnUserDictionary>();
      dictionary->undoManager.addChangeListener(this);
    }
    if (entryEditor == nullptr) {
      entryEditor = std::make_unique<EnUserDictEditor>(static_cast<ValueTreeUserDictionary&>(*dictionary), editor);
      showEditor();
    }
  }
  // Any other language shows only the title.
}

void UserDictPanel::showEditor() {
  addAndMakeVisible(*entryEditor);
  // The panel's own size has not changed, so without this call the new editor would keep empty
  // bounds.
  resized();
}

// Each change restarts the countdown: changes at 0 and 600 ms lead to one save at about 1600 ms.
void UserDictPanel::changeListenerCallback(juce::ChangeBroadcaster*) { startTimer(kSaveDelayMs); }

void UserDictPanel::saveDictionary() {
  // Makes the repeating timer fire once, and cancels a pending save when another path saves first.
  stopTimer();
  if (entryEditor == nullptr || dictionary == nullptr) return;
  const juce::File file = getUserDictionaryFile(language);
  if (file == juce::File()) return;
  file.getParentDirectory().createDirectory();
  // A failed write neither counts nor reloads the analyser.
  if (!dictionary->save(file)) return;
  ++writes;
  editor->getProcessor().reloadUserDictionary(language);
  if (language == "ja_JP") reportRefusedFile();
}

void UserDictPanel::reportRefusedFile() {
  // The rebuild happens on the next request; asking for the analyser here
  // rebuilds it at once on the message thread, as the sentence list would.
  if (editor->getProcessor().getTextAnalyzer(language) != nullptr || entryCheck == nullptr) return;
  if (const auto refusal = entryCheck->checkFile(getUserDictionaryFile(language))) {
    // The engine's reason is English; the line is named as the file has it.
    showStatus(getUserDictionaryFile(language).getFileName() + ":" + juce::String(refusal->lineNumber) + " " +
               refusal->line + " - " + refusal->reason);
  }
}

// The timer calls saveDictionary directly, so an entry that is still being typed is removed only
// here, when focus leaves or the language changes.
void UserDictPanel::validateAndSave() {
  if (dictionary != nullptr) {
    const juce::String message = dictionary->removeInvalidEntries();
    if (message.isNotEmpty()) {
      getLookAndFeel().playAlertSound();
      showStatus(message);
    }
  }
  saveDictionary();
}

// Looks for a container among the parents, then tries the main editor itself; with neither, the
// text is dropped.
void UserDictPanel::showStatus(const juce::String& text) {
  if (auto* container = findParentComponentOfClass<StatusBar::Container>()) {
    container->showMessage(kMessageKind, text);
  } else if (auto* owner = dynamic_cast<StatusBar::Container*>(editor)) {
    owner->showMessage(kMessageKind, text);
  }
}

void UserDictPanel::focusOfChildComponentChanged(FocusChangeType) {
  if (entryEditor == nullptr) return;
  auto* focused = juce::Component::getCurrentlyFocusedComponent();
  // With no focused component at all, the focus counts as having left the panel.
  if (focused == this || isParentOf(focused)) return;
  // The panel may be deleted before the posted call runs; the weak reference then gives null and
  // nothing happens.
  juce::WeakReference<UserDictPanel> self(this);
  juce::MessageManager::callAsync([self] {
    if (auto* panel = self.get()) panel->validateAndSave();
  });
}

void UserDictPanel::lookAndFeelChanged() {
  title.setFont(title.getFont().withHeight(20.0f));
  title.setText(TRANS("User Dictionary"), juce::dontSendNotification);
}

void UserDictPanel::resized() {
  const int top = juce::jmin(8, getHeight());
  title.setBounds(0, top, getWidth(), juce::jmin(20, juce::jmax(getHeight() - top, 0)));
  if (entryEditor != nullptr) {
    // At a panel height of 300 the editor runs from 36 to 292, below the title and with 8 pixels
    // free at the bottom.
    entryEditor->setBounds(8, 36, juce::jmax(getWidth() - 16, 0), juce::jmax(getHeight() - 44, 0));
  }
}

void UserDictPanel::paint(juce::Graphics& g) {
  g.fillAll(findColour(UserDictColourIds::panelBackground));
  g.setColour(findColour(UserDictColourIds::panelLines));
  g.drawRect(getLocalBounds(), 1);
}

}  // namespace loquen
