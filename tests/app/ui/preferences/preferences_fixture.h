#pragma once

// What the preferences tests share: settings in the test home, a host with
// an optional device manager and a live REST server switched through the
// API page, fake dialogs, and probes of the settings file and of
// look-and-feel changes.

#include "app/server/support/endpoint_test_server.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/preferences/preferences_component.h"

#include <filesystem>

namespace loquen::test {

// The REST server the API page switches: the real endpoint layer over the
// page's settings, started the way the processor starts it.
class TestServerControl : public ApiServerControl {
 public:
  explicit TestServerControl(LoquenConfig& config) : config(config), server(config) {}
  int getServerState() override { return server.status(); }
  void startServer() override {
    ++starts;
    if (config.isApiEnabled())
      server.start("::1", static_cast<unsigned short>(config.getApiListenPort()), "127.0.0.1");
  }
  void stopServer() override {
    ++stops;
    server.stop();
  }
  int starts = 0, stops = 0;

 private:
  LoquenConfig& config;
  EndpointTestServer server;
};

class TestHost : public PreferencesHost {
 public:
  // Each host has settings of its own.
  TestHost() : config(freshFolder(), {}) {}
  static juce::File freshFolder() {
    static int count = 0;
    auto folder = testHome().getChildFile("user-data-" + juce::String(++count));
    folder.deleteRecursively();
    return folder;
  }
  LoquenConfig& getPreferencesSettings() override { return config; }
  juce::KeyPressMappingSet* getPreferencesKeyMappings() override { return commands.getKeyMappings(); }
  juce::AudioDeviceManager* getStandaloneDeviceManager() override { return deviceManager; }
  ApiServerControl* getApiServerControl() override { return server.get(); }
  juce::Component* getHostComponent() override { return &editorStandIn; }

  void makeStandalone(juce::AudioDeviceManager* devices) {
    deviceManager = devices;
    server = std::make_unique<TestServerControl>(config);
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  juce::AudioDeviceManager* deviceManager = nullptr;
  std::unique_ptr<TestServerControl> server;
  juce::Component editorStandIn;
};

// Dialogs answered by the test.
struct FakeDialogs {
  FakeDialogs() {
    auto& d = LoquenPreferencesComponentImpl::PageDialogs::get();
    d.chooseFolder = [this](const juce::String& title, const juce::File& start, juce::Component*,
                            std::function<void(const juce::File&)> chosen) {
      chooserTitles.add(title);
      chooserStarts.push_back(start);
      chosen(answer);
    };
    d.showWarning = [this](const juce::String& title, const juce::String& text, juce::Component*) {
      warnings.add(title + ": " + text);
    };
  }
  ~FakeDialogs() { LoquenPreferencesComponentImpl::PageDialogs::useSystemDialogs(); }
  juce::File answer;
  juce::StringArray chooserTitles;
  std::vector<juce::File> chooserStarts;
  juce::StringArray warnings;
};

// When the settings file was last written (nanoseconds; 0 while missing).
inline long long settingsWriteTime(LoquenConfig& config) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(config.getStore().getFile().getFullPathName().toStdString(), error);
  return error ? 0 : static_cast<long long>(time.time_since_epoch().count());
}

// A window of its own that counts the look-and-feel changes sent to all windows.
struct LookAndFeelChangeCounter : juce::Component {
  LookAndFeelChangeCounter() {
    setSize(10, 10);
    addToDesktop(0);
  }
  void lookAndFeelChanged() override { ++changes; }
  int changes = 0;
};

// The window content above the dialog: applies the stored theme on a
// look-and-feel change, as the main editor does.
struct ThemedFrame : juce::Component {
  ThemedFrame(LoquenConfig& config, juce::Component& content) : config(config), content(content) {
    addAndMakeVisible(content);
    setLookAndFeel(&lookAndFeel);  // reaches the content too
    setSize(content.getWidth(), content.getHeight());
  }
  ~ThemedFrame() override { setLookAndFeel(nullptr); }
  void lookAndFeelChanged() override { lookAndFeel.setDarkMode(config.getColorMode() == 0); }
  void resized() override { content.setBounds(getLocalBounds()); }
  LoquenConfig& config;
  juce::Component& content;
  LoquenLookAndFeel lookAndFeel;
};

}  // namespace loquen::test
