#pragma once

// The "General" page of the preferences: display language, colour theme,
// crash reports, the vertical wheel over horizontal scroll bars and the
// Enter key of the sentence table. Every change is stored at once; a new
// language or theme is sent to every window as a look-and-feel change.

#include "ui/preferences/content_base.h"

namespace loquen::LoquenPreferencesComponentImpl {

class GeneralContent : public ContentBase, private juce::ComboBox::Listener {
 public:
  explicit GeneralContent(LoquenConfig& settings);
  ~GeneralContent() override;

  juce::ComboBox& getLanguageList() { return languageList; }
  juce::ComboBox& getThemeList() { return themeList; }
  juce::ToggleButton& getSendReportToggle() { return sendReportToggle; }
  juce::ToggleButton& getVerticalWheelToggle() { return verticalWheelToggle; }
  juce::ToggleButton& getEnterKeyToggle() { return enterKeyToggle; }
  juce::Label& getRebootNote() { return rebootNote; }

  void lookAndFeelChanged() override;
  void resized() override;

 private:
  void comboBoxChanged(juce::ComboBox* box) override;
  void languageChosen(int id);
  void themeChosen(int id);

  juce::ComboBox languageList, themeList;
  juce::ToggleButton sendReportToggle, verticalWheelToggle, enterKeyToggle;
  juce::Label rebootNote;
  juce::Label languageCaption, themeCaption, sendReportCaption, verticalWheelCaption, enterKeyCaption;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GeneralContent)
};

}  // namespace loquen::LoquenPreferencesComponentImpl
