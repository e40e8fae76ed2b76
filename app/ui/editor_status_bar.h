#pragma once

// The main editor's status bar: the timed message strip with an information
// label at its right end that keeps its text until it is replaced (such as
// the time under the mouse pointer).

#include "ui/status_bar.h"

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

class StatusBar : public loquen::StatusBar {
 public:
  // The face of the editor: the base container plus showStatus, whose
  // information flag sends the text to the information label.
  class Container : public loquen::StatusBar::Container {
   public:
    void showMessage(int kind, const juce::String& text) override { showStatus(false, kind, text); }
    virtual void showStatus(bool information, int kind, const juce::String& text) = 0;

   protected:
    ~Container() = default;
  };

  static constexpr int informationWidth = 300;
  static constexpr int messageGap = 4;
  static constexpr int informationBackgroundColourId = 1027;
  static constexpr int informationTextColourId = 1032;

  StatusBar();

  void setInformation(const juce::String& text);
  juce::Label& getInformationLabel() noexcept { return informationLabel; }

  void resized() override;
  void lookAndFeelChanged() override;

 private:
  juce::Label informationLabel;
};

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase
