// The Audio page: "device_settings.xml" written once when the page is left
// after being shown (checked by xmllint), untouched when unchanged, never
// shown or without explicit settings; rebuilt as tab 4 on a theme switch.

#include "app/ui/preferences/preferences_fixture.h"
#include "processor/test_output_device_type.h"
#include "ui/preferences/audio_device_page.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

// Gives each test a device manager that knows the test output type and a standalone host pointing
// at it, which is what makes the dialog add the Audio tab. Until chooseTestOutput() runs, the
// manager holds no explicit settings, the state the second test relies on.
struct AudioFixture {
  AudioFixture() {
    devices.addAudioDeviceType(std::make_unique<TestOutputDeviceType>());
    host.makeStandalone(&devices);
  }
  // Passing true as the second argument marks the setup as the user's own choice; the device
  // manager returns state XML only after such a choice. An empty string from setAudioDeviceSetup
  // means success.
  void chooseTestOutput() {
    devices.setCurrentAudioDeviceType(TestOutputDeviceType::kTypeName, true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = TestOutputDeviceType::kDeviceName;
    setup.useDefaultOutputChannels = true;
    setup.sampleRate = 48000.0;
    setup.bufferSize = 512;
    ASSERT_EQ(devices.setAudioDeviceSetup(setup, true), "");
  }
  juce::File file() { return host.config.getDeviceSettingsFile(); }

  // The host keeps a raw pointer to the manager, so the manager is declared first and destroyed
  // last.
  juce::AudioDeviceManager devices;
  TestHost host;
};

TEST(AudioDevicePage, WritesTheDeviceStateOnceWhenLeft) {
  AudioFixture f;
  f.chooseTestOutput();
  {
    // The inner block matters: its end destroys the window, the frame and then the dialog, and the
    // last check of the test reads what that left on disk.
    PreferencesComponent dialog(f.host, PreferencesComponent::generalTab);
    ThemedFrame frame(f.host.config, dialog);
    WindowHost window(frame);
    ASSERT_EQ(dialog.getNumTabs(), 5);
    EXPECT_EQ(dialog.getTabNames()[4], "Audio");
    pumpFor(50);
    EXPECT_FALSE(f.file().exists()) << "never shown: nothing written";

    dialog.setCurrentTabIndex(PreferencesComponent::audioTab);
    pumpFor(100);
    writeSnapshot(dialog, "preferences-audio", "editor");
    dialog.setCurrentTabIndex(PreferencesComponent::generalTab);
    ASSERT_TRUE(f.file().existsAsFile());
    const auto text = f.file().loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DEVICESETUP ")) << text;
    EXPECT_TRUE(text.contains("deviceType=\"Test Output\""));
    // With each CR LF pair removed, a remaining line feed would have been a bare one.
    EXPECT_FALSE(text.replace("\r\n", "").containsChar('\n')) << "CR LF line ends only";
    if (haveProgram("xmllint")) {
      const auto lint = runCommand("xmllint --noout --xpath 'name(/*)' '" + f.file().getFullPathName().toStdString() + "'");
      EXPECT_EQ(lint.exitCode, 0);
      EXPECT_EQ(juce::String(lint.output).trim(), "DEVICESETUP");
    } else {
      ADD_FAILURE() << "xmllint is missing: run scripts/setup.sh";
    }

    // Again, unchanged: neither the bytes nor the time change.
    const auto written = f.file().getLastModificationTime();
    // Moving the time back an hour makes a rewrite visible even where file times are coarse. The
    // value is read back afterwards because the file system may round it.
    f.file().setLastModificationTime(written - juce::RelativeTime::hours(1));
    const auto backdated = f.file().getLastModificationTime();
    dialog.setCurrentTabIndex(PreferencesComponent::audioTab);
    pumpFor(50);
    dialog.setCurrentTabIndex(PreferencesComponent::generalTab);
    EXPECT_EQ(f.file().getLastModificationTime(), backdated);
    EXPECT_EQ(f.file().loadFileAsString(), text);

    // A theme switch rebuilds the Audio page as the last tab.
    juce::Component::SafePointer<juce::Component> before(dialog.getTabContentComponent(4));
    f.host.config.setColorMode(1);
    // The frame answers by applying the stored mode, here 1 and so not dark, and the dialog below
    // it replaces its page. The safe pointer turns null once the old page is deleted.
    frame.sendLookAndFeelChange();
    EXPECT_EQ(dialog.getNumTabs(), 5);
    EXPECT_EQ(before.getComponent(), nullptr) << "the old page is gone";
    EXPECT_NE(dynamic_cast<LoquenPreferencesComponentImpl::AudioDeviceSelectorComponent*>(dialog.getTabContentComponent(4)), nullptr);
    EXPECT_EQ(dialog.getTabNames()[4], "Audio");

    // Closing the dialog while the page shows saves too.
    f.devices.setCurrentAudioDeviceType(TestOutputDeviceType::kTypeName, true);
    dialog.setCurrentTabIndex(PreferencesComponent::audioTab);
    pumpFor(50);
    auto setup = f.devices.getAudioDeviceSetup();
    // The file still says 48000 at this point, so finding 44100.0 after the block proves a second
    // write.
    setup.sampleRate = 44100.0;
    ASSERT_EQ(f.devices.setAudioDeviceSetup(setup, true), "");
  }
  EXPECT_TRUE(f.file().loadFileAsString().contains("audioDeviceRate=\"44100.0\""));
}

TEST(AudioDevicePage, WithoutExplicitSettingsAnExistingFileStays) {
  AudioFixture f;  // no device chosen
  // The host starts from a deleted settings folder, so the directory has to be made before the
  // file.
  f.file().getParentDirectory().createDirectory();
  ASSERT_TRUE(f.file().replaceWithText("old content"));
  {
    // Opening directly on the Audio tab and then leaving it takes the same path that saves in the
    // test above; only the missing device choice differs.
    PreferencesComponent dialog(f.host, PreferencesComponent::audioTab);
    WindowHost window(dialog);
    pumpFor(50);
    dialog.setCurrentTabIndex(PreferencesComponent::generalTab);
  }
  EXPECT_EQ(f.file().loadFileAsString(), "old content");
}

}  // namespace
}  // namespace loquen::test
