#pragma once

// One voice entry of the voice chooser's sub-menu, labelled with the
// voice's version. It offers a download button while the voice is not
// installed, a delete button once it is, and a web button to the download
// page when the voice needs a newer application; while the voice or its
// vocoder downloads it shows a spinning arc and the percentage. A click
// outside the buttons chooses the voice only when it can be used at once.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

#include "chooser/item_component_with_buttons.h"
#include "voices/speaker_control.h"

namespace loquen {

class SpeakerSelectionBox;

class VoiceItemComponent : public ItemComponentWithButtons, private juce::Timer {
 public:
  static constexpr const char* applicationVersion = "1.3.10.0";
  static constexpr int timerIntervalMs = 100;

  VoiceItemComponent(SpeakerSelectionBox& box, ISpeakerControl& speakerControl, IVocoderManager& vocoderManager,
                     const VoiceInformation_V2& voice, int speakerType, const juce::String& typefaceName);
  ~VoiceItemComponent() override;

  void mouseUp(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
  void resized() override;
  void getIdealSize(int& idealWidth, int& idealHeight) override;

  // The vocoder of a voice: its only one, else the first of the voice's
  // version, else none.
  static std::optional<VocoderInformation_V2> chooseVocoder(const VoiceInformation_V2& voice);

  bool isDownloading() const;
  bool isInstalled() const;
  bool isActive() const noexcept { return active; }
  // Whether the entry is drawn highlighted: the menu highlights it and the
  // mouse is on none of its buttons.
  bool isDrawnHighlighted() const { return isItemHighlighted() && !isMouseOnButtons(); }
  // The percentage drawn while downloading.
  int getShownProgress() const;

  const VoiceInformation_V2& getVoice() const noexcept { return voice; }
  const std::optional<VocoderInformation_V2>& getVocoder() const noexcept { return vocoder; }
  juce::DrawableButton& getDownloadButton() noexcept { return downloadButton; }
  juce::DrawableButton& getDeleteButton() noexcept { return deleteButton; }
  juce::DrawableButton& getWebButton() noexcept { return webButton; }
  bool isTimerOn() const noexcept { return isTimerRunning(); }

  // Written by the box before each popup: some track uses this voice.
  bool inUse = false;

  // The clock of the spinner (milliseconds); tests replace it.
  static std::function<juce::int64()>& clock();

 private:
  void timerCallback() override { repaint(); }
  bool hasNamedVocoder() const { return vocoder.has_value() && vocoder->fileName.isNotEmpty(); }
  bool isVoicePartDownloading() const;
  bool isVocoderPartDownloading() const;
  bool isMouseOnButtons() const;
  void download();
  void remove();
  void openDownloadPage();

  SpeakerSelectionBox& box;
  juce::DrawableButton downloadButton{"DownloadButton", juce::DrawableButton::ImageOnButtonBackground};
  juce::DrawableButton deleteButton{"DeleteButton", juce::DrawableButton::ImageOnButtonBackground};
  juce::DrawableButton webButton{"WebButton", juce::DrawableButton::ImageOnButtonBackground};
  bool active = false;
  int speakerType;
  ISpeakerControl& speakerControl;
  IVocoderManager& vocoderManager;
  VoiceInformation_V2 voice;
  std::optional<VocoderInformation_V2> vocoder;
  juce::String typefaceName;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VoiceItemComponent)
};

}  // namespace loquen
