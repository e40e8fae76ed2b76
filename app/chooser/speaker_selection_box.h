#pragma once

// The voice chooser of a speech-track header: shows the track's voice as
// the speaker's picture with the speaker's name over it and opens a
// two-level menu (speakers, then their voices by version) from which the
// user picks a voice. Picking one is the undoable edit "Change Voice";
// clearing the choice is "Reset Voice". The box follows the track's voice
// when it changes by any other means.
//
//   SpeakerSelectionBox box{editor, speakerControl, vocoderManager, track,
//                           processor.getSpeakers(), currentVoiceId, font};

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "data/monitors/speech_track_monitor.h"
#include "chooser/voice_chooser_editor.h"
#include "voices/speaker_control.h"

namespace loquen {

class VoiceItemComponent;

class SpeakerSelectionBox : public juce::Component,
                            public juce::ComboBox::Listener,
                            public SpeechTrackListener {
 public:
  static constexpr int speakerTypeOfThisApplication = 2;
  static constexpr int defaultPictureWidth = 106;
  static constexpr int defaultEntryHeight = 60;
  static constexpr const char* applicationVersion = "1.3.10.0";

  // The box's combo box: its tooltip follows the display language, and the
  // entries are refreshed before the menu opens.
  class SpeakerComboBox : public juce::ComboBox {
   public:
    explicit SpeakerComboBox(SpeakerSelectionBox& owner);
    void lookAndFeelChanged() override;
    void showPopup() override;

   private:
    SpeakerSelectionBox& owner;
  };

  SpeakerSelectionBox(VoiceChooserEditor& editor, ISpeakerControl& speakerControl, IVocoderManager& vocoderManager,
                      const SpeechTrack& track, const std::vector<SpeakerInformation_V2>& speakers, int voiceId,
                      const juce::Font& nameFont);
  ~SpeakerSelectionBox() override;

  // Rebuilds the menu from `speakers` and selects `voiceId` when it is an
  // enabled entry.
  void updateSpeakerList(const std::vector<SpeakerInformation_V2>& speakers, int voiceId);

  void comboBoxChanged(juce::ComboBox* comboBox) override;
  void speechTrackVoiceChanged(const SpeechTrack& track) override;

  void paint(juce::Graphics& g) override;
  void resized() override;
  void lookAndFeelChanged() override;

  SpeakerComboBox& getComboBox() noexcept { return comboBox; }
  VoiceChooserEditor& getEditor() noexcept { return editor; }
  const juce::Font& getNameFont() const noexcept { return nameFont; }
  // The root entry of the speaker whose voice entry has `voiceId`; null
  // when there is none.
  const juce::PopupMenu::Item* findSpeakerEntryOf(int voiceId) const;
  // Every voice entry's component, in menu order.
  juce::Array<VoiceItemComponent*> getVoiceItems() const;

 private:
  // The voice id of the track's voice, 0 when it has none in the list.
  int getTrackVoiceId() const;
  bool hasEnabledEntry(int voiceId) const;
  std::unique_ptr<juce::Drawable> loadSpeakerPicture(const SpeakerInformation_V2& speaker);
  void drawChevron(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour arrow, juce::Colour outline) const;
  void applyChoice(int selectedId);

  VoiceChooserEditor& editor;
  ISpeakerControl& speakerControl;
  IVocoderManager& vocoderManager;
  SpeechTrackMonitor trackMonitor;
  SpeakerComboBox comboBox;
  int speakerType = speakerTypeOfThisApplication;
  juce::File voicesFolder;
  int pictureWidth = defaultPictureWidth;
  int entryHeight = defaultEntryHeight;
  juce::Font nameFont;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeakerSelectionBox)
};

}  // namespace loquen
