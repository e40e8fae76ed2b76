#pragma once

// One speaker entry of the voice chooser's first level: the speaker's
// picture, name, localized name and language, and an arrow towards the
// speaker's voice sub-menu.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "voices/localized_info.h"

namespace loquen {

class SpeakerSelectionBox;

class SpeakerItemComponent : public juce::PopupMenu::CustomComponent {
 public:
  SpeakerItemComponent(SpeakerSelectionBox& box, const juce::String& displayLanguage,
                       const juce::String& speakerLanguage, const std::vector<LocalizedInfo>& localizedInfos,
                       int pictureWidth, int entryHeight);
  ~SpeakerItemComponent() override = default;

  void lookAndFeelChanged() override;
  void paint(juce::Graphics& g) override;
  void getIdealSize(int& idealWidth, int& idealHeight) override;

  // The localized info shown: the only one; else the first whose language
  // begins with the display language; else the first. Null without any.
  const LocalizedInfo* getShownLocalizedInfo() const;
  const juce::String& getDisplayLanguage() const noexcept { return displayLanguage; }

 private:
  SpeakerSelectionBox& box;
  juce::String displayLanguage;
  juce::String speakerLanguage;
  std::vector<LocalizedInfo> localizedInfos;
  int pictureWidth;
  int entryHeight;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeakerItemComponent)
};

}  // namespace loquen
