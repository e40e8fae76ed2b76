#pragma once

// The user-dictionary panel of the main editor. It follows the selection:
// the voice of the first selected sentence's track decides the language; a
// Japanese voice shows the Japanese entry editor on the Japanese dictionary,
// an English voice the English one, anything else only the title. The
// dictionary is saved one second after the last change and when the
// keyboard focus leaves the panel (invalid entries removed then, with the
// alert and a status message); every save that wrote the file makes the
// processor rebuild the analyser of that language. When the rebuilt
// Japanese analyser does not load, the entry check names the refused entry
// of the file in the status bar.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "data/monitors/speech_track_monitor.h"
#include "editor/selection_listener.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/user_dictionary/model/user_dictionary.h"
#include "panels/user_dictionary/model/user_dictionary_entry_check.h"

namespace loquen {

class UserDictPanel : public juce::Component,
                      protected LoquenComponentCommonImpl<UserDictPanel>,
                      public SelectionListener,
                      public SpeechTrackListener,
                      public juce::ChangeListener,
                      public juce::Timer {
 public:
  explicit UserDictPanel(LoquenProcessorEditor& editor);
  ~UserDictPanel() override;

  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;
  void speechTrackVoiceChanged(const SpeechTrack& track) override;
  void changeListenerCallback(juce::ChangeBroadcaster*) override;
  void timerCallback() override { saveDictionary(); }
  void focusOfChildComponentChanged(FocusChangeType cause) override;
  void lookAndFeelChanged() override;
  void resized() override;
  void paint(juce::Graphics& g) override;

  void saveDictionary();
  void validateAndSave();

  const juce::String& getCurrentLanguage() const noexcept { return language; }
  UserDictionary* getDictionary() const noexcept { return dictionary.get(); }
  juce::Component* getEntryEditor() const noexcept { return entryEditor.get(); }
  juce::Label& getTitle() noexcept { return title; }
  // How many saves wrote the file (for tests).
  int getWriteCount() const noexcept { return writes; }

 private:
  void showEditor();
  void showStatus(const juce::String& text);
  // After a rebuild: names the entry that keeps the Japanese analyser from loading.
  void reportRefusedFile();

  SpeechTrackMonitor monitor;
  juce::String language;
  juce::Label title;
  std::unique_ptr<UserDictionary> dictionary;
  std::unique_ptr<juce::Component> entryEditor;
  std::unique_ptr<UserDictionaryEntryCheck> entryCheck;
  int writes = 0;

  JUCE_DECLARE_WEAK_REFERENCEABLE(UserDictPanel)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserDictPanel)
};

}  // namespace loquen
