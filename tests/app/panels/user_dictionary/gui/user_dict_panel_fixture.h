#pragma once

// A user-dictionary panel on a real editor with a Japanese, an American and
// an Australian voice on the processor, the installed interface font and
// helpers to select a track's sentence and type into a field.

#include <gtest/gtest.h>

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "constants/folder_constants.h"
#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/panel/user_dict_panel.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {

inline juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

inline SpeakerInformation_V2 speakerOf(const char* name, const char* language) {
  VoiceInformation_V2 voice;
  voice.fileName = juce::String(name) + ".voice";
  voice.version = "1.0";
  SpeakerInformation_V2 speaker;
  speaker.speakerName = name;
  speaker.language = language;
  speaker.voices = {voice};
  return speaker;
}

// Counts the alert sounds instead of playing them.
class CountingLookAndFeel : public LoquenLookAndFeel {
 public:
  void playAlertSound() override { ++alerts; }
  int alerts = 0;
};

class UserDictPanelTest : public EditorFixture {
 protected:
  void SetUp() override {
    getFolders().jaJpUserDictionaryFile.deleteFile();
    getFolders().enUsUserDictionaryFile.deleteFile();
    EditorFixture::SetUp();
    processor->setSpeakers({speakerOf("kana", "ja_JP"), speakerOf("alice", "en_US"), speakerOf("bruce", "en_AU")});
    // The installed interface font, as the program sets it: it has the kana.
    juce::MemoryBlock font;
    if (getFolders().uiFontFile.loadFileAsData(font) && font.getSize() > 0) {
      lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(font.getData(), font.getSize()));
    }
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    panel = std::make_unique<UserDictPanel>(*editor);
    panel->setLookAndFeel(&lookAndFeel);
    panel->setSize(344, 500);
  }
  void TearDown() override {
    host.reset();
    if (panel != nullptr) panel->setLookAndFeel(nullptr);
    panel.reset();
    EditorFixture::TearDown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    getFolders().jaJpUserDictionaryFile.deleteFile();
    getFolders().enUsUserDictionaryFile.deleteFile();
  }

  // A speech track speaking with the named voice (empty: none).
  SpeechTrack trackWith(const char* speaker, const char* language) {
    const SpeechTrack track = addSpeechTrack(1);
    juce::ValueTree tree = track.getTree();
    tree.setProperty(ids::lang, language, nullptr);
    if (speaker[0] != '\0') {
      juce::ValueTree voice(ids::Voice);
      voice.setProperty(ids::speaker, speaker, nullptr);
      voice.setProperty(ids::name, juce::String(speaker) + ".voice", nullptr);
      voice.setProperty(ids::version, "1.0", nullptr);
      tree.appendChild(voice, nullptr);
    }
    return track;
  }
  void select(const Track& track) {
    editor->setSelectedClips({track.getClip(0)});
    pumpFor(20);
  }
  void show() {
    host = std::make_unique<WindowHost>(*panel);
    pumpFor(50);
  }
  // Types into a field and presses Return, as a user does.
  void typeAndReturn(juce::TextEditor& field, const juce::String& text) {
    field.grabKeyboardFocus();
    field.setText(text, true);
    KeyDriver keys(field);
    keys.press(juce::KeyPress(juce::KeyPress::returnKey));
    pumpFor(30);
  }

  CountingLookAndFeel lookAndFeel;
  std::unique_ptr<UserDictPanel> panel;
  std::unique_ptr<WindowHost> host;
};

}  // namespace loquen::test
