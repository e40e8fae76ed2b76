#pragma once

// The system information dialog's content: a read-only plain-text report of
// the machine, the program and the installed voice libraries, with a button
// that copies it to the clipboard for a support request.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "voices/speaker_information.h"

namespace loquen {

// What the report says about the machine.
struct MachineInfo {
  juce::String hostName;  // empty when the query fails
  juce::String cpuModel;
  juce::uint64 totalMemoryBytes = 0;
  juce::String operatingSystemName;
  bool hasAVX = false;

  // This machine: gethostname, the CPU brand string, sysinfo's total RAM
  // (total × unit), the OS name and the AVX flag.
  static MachineInfo query();
};

class SystemInfoComponent : public juce::Component {
 public:
  SystemInfoComponent(const juce::String& pluginType, const juce::String& host,
                      const std::vector<SpeakerInformation_V2>& speakers);
  SystemInfoComponent(const juce::String& pluginType, const juce::String& host,
                      const std::vector<SpeakerInformation_V2>& speakers, MachineInfo machine);

  static juce::String buildVoiceLibraryText(const std::vector<SpeakerInformation_V2>& speakers);
  juce::String buildReport() const;

  // The dialog options: this content (owned by the dialog), 500 × 400,
  // "System information", closing on Escape, not resizable, centred around
  // `centreAround`.
  static void prepareLaunch(juce::DialogWindow::LaunchOptions& options, std::unique_ptr<SystemInfoComponent> content,
                            juce::Component* centreAround);

  juce::TextEditor& getReportBox() { return reportBox; }
  juce::TextButton& getCopyButton() { return copyButton; }

  void paint(juce::Graphics& g) override;
  void resized() override;
  void lookAndFeelChanged() override;

 private:
  juce::TextEditor reportBox;
  juce::TextButton copyButton;
  juce::String pluginType;
  juce::String host;
  bool ara = false;
  juce::String voiceLibraryText;
  MachineInfo machine;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SystemInfoComponent)
};

}  // namespace loquen
