/*
 * Shows a version text and, if a notices folder was given, a button that opens it through a
 * replaceable function. Whether that button is visible also decides the layout.
 */
#include "ui/version_info_content.h"

namespace loquen {

VersionInfoContent::VersionInfoContent(const juce::String& versionText, const juce::String& folder, Opener open)
    : textLabel({}, versionText), noticesButton(TRANS("Third Party Licensing")), noticesFolder(folder),
      opener(std::move(open)) {
  // An empty opener is replaced here, so openNotices can call it without a check.
  if (!opener) opener = [](const juce::File& file) { file.startAsProcess(); };
  addAndMakeVisible(textLabel);
  if (noticesFolder.isNotEmpty()) addAndMakeVisible(noticesButton);
  noticesButton.onClick = [this] { openNotices(); };
}

void VersionInfoContent::openNotices() {
  // juce::File expects an absolute path, so an empty or relative one stops here.
  if (noticesFolder.isEmpty() || !juce::File::isAbsolutePath(noticesFolder)) return;
  const juce::File folder(noticesFolder);
  if (folder.exists()) opener(folder);
}

void VersionInfoContent::prepareLaunch(juce::DialogWindow::LaunchOptions& options,
                                       std::unique_ptr<VersionInfoContent> content, juce::Component* centreAround) {
  // Sized while the pointer still holds the content; release() then passes ownership to the
  // options.
  content->setSize(300, 200);
  options.content.setOwned(content.release());
  options.dialogTitle = TRANS("Version information");
  options.escapeKeyTriggersCloseButton = true;
  options.resizable = false;
  options.componentToCentreAround = centreAround;
}

void VersionInfoContent::paint(juce::Graphics& g) { g.fillAll(getLookAndFeel().findColour(15)); }

void VersionInfoContent::resized() {
  const int a = juce::jmax(getWidth() - 10, 0);
  const int b = juce::jmax(getHeight() - 10, 0);
  if (noticesButton.isVisible()) {
    textLabel.setBounds(5, 5, a, b - 20);
    // Centres a button about 120 wide: at 300 × 200, a is 290 and d is 85, so it spans 90 to 210.
    // An odd a makes it 121.
    const int d = (a - 120) / 2;
    noticesButton.setBounds(5 + d, 5 + b - 20, a - 2 * d, 20);
  } else {
    textLabel.setBounds(5, 5, a, b);
  }
}

}  // namespace loquen
