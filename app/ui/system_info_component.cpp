/*
 * Gathers facts about the machine, the program and the voices, and formats them as aligned plain
 * text. The shorter constructor queries the machine and delegates to the longer one, which takes
 * ready-made values. The report is built once during construction and placed in the text box, and
 * the copy button reads it back from there. The report is written with CR LF line ends throughout.
 */
#include "ui/system_info_component.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <array>

#include "constants/application_info.h"
#include "ui/look_and_feel_pl.h"

namespace loquen {

namespace {
constexpr const char* crlf = "\r\n";

juce::String queryHostName() {
  std::array<char, 256> buffer{};
  // One byte is held back from the zero-filled buffer, so a name cut short still ends in a zero.
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  return juce::String::fromUTF8(buffer.data());
}

juce::uint64 queryTotalMemory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // The kernel counts RAM in units of mem_unit bytes. Both factors are widened before multiplying
  // so the product is formed in 64 bits.
  return static_cast<juce::uint64>(info.totalram) * static_cast<juce::uint64>(info.mem_unit);
}
}  // namespace

MachineInfo MachineInfo::query() {
  MachineInfo info;
  info.hostName = queryHostName();
  info.cpuModel = juce::SystemStats::getCpuModel();
  info.totalMemoryBytes = queryTotalMemory();
  info.operatingSystemName = juce::SystemStats::getOperatingSystemName();
  info.hasAVX = juce::SystemStats::hasAVX();
  return info;
}

SystemInfoComponent::SystemInfoComponent(const juce::String& type, const juce::String& hostName,
                                         const std::vector<SpeakerInformation_V2>& speakers)
    : SystemInfoComponent(type, hostName, speakers, MachineInfo::query()) {}

SystemInfoComponent::SystemInfoComponent(const juce::String& type, const juce::String& hostName,
                                         const std::vector<SpeakerInformation_V2>& speakers, MachineInfo info)
    : reportBox({}, 0), copyButton(TRANS("Copy to clipboard")), pluginType(type), host(hostName),
      voiceLibraryText(buildVoiceLibraryText(speakers)), machine(std::move(info)) {
  addAndMakeVisible(reportBox);
  reportBox.setReadOnly(true);
  reportBox.setMultiLine(true, true);
  // The font is set before the text, because inserted text takes the editor's current font.
  reportBox.applyFontToAllText(makeThemedFont(this, 10.5f, 12.0f));
  // buildReport reads the members, so it has to run after the initialiser list has filled
  // voiceLibraryText and machine. The false argument suppresses the text change notification.
  reportBox.setText(buildReport(), false);
  addAndMakeVisible(copyButton);
  // The text box keeps line feeds only; the clipboard gets the report's CR LF line ends back.
  copyButton.onClick = [this] {
    // Line ends are first reduced to LF, since replacing LF directly in a text that already has CR
    // LF would double the CR.
    juce::SystemClipboard::copyTextToClipboard(reportBox.getText().replace("\r\n", "\n").replace("\n", "\r\n"));
  };
}

// Writes one block per voice, so a speaker with two voices is named twice and a speaker without
// voices does not appear.
juce::String SystemInfoComponent::buildVoiceLibraryText(const std::vector<SpeakerInformation_V2>& speakers) {
  juce::String text;
  bool first = true;
  for (const auto& speaker : speakers) {
    for (const auto& voice : speaker.voices) {
      // Each block already ends its last line, so this extra line end leaves a blank line between
      // blocks and none before the first.
      if (!first) text << crlf;
      first = false;
      text << "Speaker:    " << speaker.speakerName << crlf;
      text << "Version:    " << voice.version << crlf;
      juce::String emotions;
      for (const auto& emotion : voice.emotions) {
        if (emotions.isNotEmpty()) emotions << ",";
        emotions << emotion;
      }
      if (emotions.isNotEmpty()) text << "Emotions:   " << emotions << crlf;
    }
  }
  return text;
}

juce::String SystemInfoComponent::buildReport() const {
  juce::String r;
  r << "## System Information ##" << crlf << crlf;
  r << "[Machine Information]" << crlf;
  r << "DeviceName: " << machine.hostName << crlf;
  r << "CPU:        " << machine.cpuModel << crlf;
  // The division drops the fraction and one is added: 1572864 bytes (1.5 MB) give 2, and exactly
  // 8192 MB gives 8193. A failed memory query, stored as 0 bytes, prints as 1 MB.
  const auto megabytes = static_cast<juce::uint32>(machine.totalMemoryBytes / 1048576u + 1u);
  r << "RAM:        " << juce::String(megabytes) << " MB" << crlf;
  r << "OS:         " << machine.operatingSystemName << crlf;
  r << "64-bit:     " << "yes" << crlf;
  r << "AVX:        " << (machine.hasAVX ? "yes" : "no") << crlf << crlf;
  r << "[App Information]" << crlf;
  if (pluginType.isNotEmpty()) r << "PluginType: " << pluginType << crlf;
  if (host.isNotEmpty()) r << "Host:       " << host << crlf;
  r << "Version:    " << ApplicationInfo::version << crlf;
  r << "ARA:        " << (ara ? "yes" : "no") << crlf;
  // The section, heading included, is left out when there are no voices.
  if (voiceLibraryText.isNotEmpty()) r << crlf << "[Voice Library Information]" << crlf << voiceLibraryText;
  return r;
}

void SystemInfoComponent::prepareLaunch(juce::DialogWindow::LaunchOptions& options,
                                        std::unique_ptr<SystemInfoComponent> content, juce::Component* centreAround) {
  // The size must be set before release() empties the pointer; from then on the dialog options own
  // the component.
  content->setSize(500, 400);
  options.content.setOwned(content.release());
  options.dialogTitle = TRANS("System information");
  options.escapeKeyTriggersCloseButton = true;
  options.resizable = false;
  options.componentToCentreAround = centreAround;
}

void SystemInfoComponent::paint(juce::Graphics& g) {
  g.fillAll(getLookAndFeel().findColour(juce::TextEditor::backgroundColourId));
}

void SystemInfoComponent::resized() {
  const int a = juce::jmax(getWidth() - 20, 0);
  const int b = juce::jmax(getHeight() - 20, 0);
  // The button gets up to 30 pixels first, then a gap of up to 10, and the box takes the rest, so
  // no height goes negative. At 500 × 400, b is 380, the button sits at y 360 and the box is 340
  // high.
  const int c = juce::jmin(b, 30);
  copyButton.setBounds(10, 10 + b - c, a, c);
  reportBox.setBounds(10, 10, a, b - c - juce::jmin(b - c, 10));
}

void SystemInfoComponent::lookAndFeelChanged() { copyButton.setButtonText(TRANS("Copy to clipboard")); }

}  // namespace loquen
