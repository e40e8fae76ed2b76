#pragma once

// The translucent overlay that covers the main editor while a download of
// known size runs: a percentage, a message line, a progress bar and a
// "Cancel" button. The editor feeds it the bytes received from its timer;
// "Cancel" posts the overlay's command id to the parent.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen {

class ProgressComponent : public juce::Component, public juce::Button::Listener {
 public:
  // The command message "Cancel" posts to the parent while a download runs.
  static constexpr int cancelDownloadCommandId = 0x10000;

  ProgressComponent();
  ~ProgressComponent() override;

  void reset();
  void start(juce::uint64 totalBytes);
  void setDone(juce::uint64 bytesReceived);

  juce::uint64 getTotal() const { return total; }
  juce::uint64 getDone() const { return done; }
  double getProgress() const { return progress; }
  int getCommandId() const { return commandId; }
  const juce::String& getMessage() const { return message; }
  // The percentage text as drawn, e.g. "50%".
  juce::String getPercentageText() const;
  float getPercentageFontHeight() const;
  float getMessageFontHeight() const;
  juce::ProgressBar& getProgressBar() { return *progressBar; }
  juce::TextButton& getCancelButton() { return *cancelButton; }

  void visibilityChanged() override;
  void paint(juce::Graphics& g) override;
  void resized() override;
  void buttonClicked(juce::Button* button) override;

 private:
  std::unique_ptr<juce::ProgressBar> progressBar;
  std::unique_ptr<juce::TextButton> cancelButton;
  juce::uint64 total = 0;
  juce::uint64 done = 0;
  double progress = 0.0;
  juce::String message;
  int commandId = 0;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgressComponent)
};

}  // namespace loquen
