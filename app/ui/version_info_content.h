#pragma once

// The version dialog's content: the version text and, when a notices folder
// is given, a "Third Party Licensing" button that opens that folder in the
// file browser.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen {

class VersionInfoContent : public juce::Component {
 public:
  // Opens a file or folder with the system's handler.
  using Opener = std::function<void(const juce::File&)>;

  VersionInfoContent(const juce::String& versionText, const juce::String& noticesFolder, Opener opener = {});

  // The dialog options: this content (owned by the dialog), 300 × 200,
  // "Version information", closing on Escape, not resizable, centred
  // around `centreAround`.
  static void prepareLaunch(juce::DialogWindow::LaunchOptions& options, std::unique_ptr<VersionInfoContent> content,
                            juce::Component* centreAround);

  juce::Label& getTextLabel() { return textLabel; }
  juce::TextButton& getNoticesButton() { return noticesButton; }

  void paint(juce::Graphics& g) override;
  void resized() override;

 private:
  void openNotices();

  juce::Label textLabel;
  juce::TextButton noticesButton;
  juce::String noticesFolder;
  Opener opener;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VersionInfoContent)
};

}  // namespace loquen
