// loquen-api-host: runs the standalone processor without editor or window
// and serves the REST API from the settings in $HOME, for scripts and tests.
//
//   loquen-api-host [--installation-folder DIR] [--test-audio-device]
//       Runs until SIGINT or SIGTERM. Once the server listens it prints
//       "listening on port N" on standard output; when it cannot start it
//       prints the reason on standard error and exits with status 1.
//       --installation-folder: the folder the program's data (dic/Loquen)
//       is read from, in place of the executable's folder.
//       --test-audio-device: plays the REST sentences on the "Test Output"
//       device, which calls back at real-time pace without a sound card.
//   loquen-api-host --set-password
//       Reads a password from the first line of standard input and stores
//       its record in the settings; exit status 0 when stored.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "app/platform/folder_provider.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "processor/simple_audio_processor_player.h"
#include "processor/test_output_device_type.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::atomic<bool> quitRequested{false};

extern "C" void onQuitSignal(int) { quitRequested = true; }

// The system folders with another installation folder.
class InstallationFolderProvider : public loquen::SystemFolderProvider {
 public:
  explicit InstallationFolderProvider(juce::File folder) : folder(std::move(folder)) {}
  juce::File getInstallationFolder() const override { return folder; }

 private:
  juce::File folder;
};

// Opens the device of the "Test Output" type, which calls back from its own
// thread at real-time pace; false when it cannot be opened.
bool openTestOutputDevice(juce::AudioDeviceManager& deviceManager) {
  deviceManager.addAudioDeviceType(std::make_unique<loquen::TestOutputDeviceType>());
  deviceManager.setCurrentAudioDeviceType(loquen::TestOutputDeviceType::kTypeName, true);
  juce::AudioDeviceManager::AudioDeviceSetup setup;
  setup.outputDeviceName = loquen::TestOutputDeviceType::kDeviceName;
  setup.sampleRate = 48000.0;
  const juce::String error =
      deviceManager.initialise(0, 2, nullptr, false, loquen::TestOutputDeviceType::kDeviceName, &setup);
  return error.isEmpty() && deviceManager.getCurrentAudioDevice() != nullptr;
}

// The host's play head: standing at 0, never playing, as the application's
// player reports it, so the processor plays its own players.
class StoppedPlayHead : public juce::AudioPlayHead {
 public:
  juce::Optional<PositionInfo> getPosition() const override {
    PositionInfo info;
    info.setTimeInSamples(0);
    info.setTimeInSeconds(0.0);
    info.setIsPlaying(false);
    return info;
  }
};

int setPassword() {
  std::string password;
  if (!std::getline(std::cin, password) || password.empty()) {
    std::fprintf(stderr, "loquen-api-host: no password on standard input\n");
    return 2;
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  loquen::LoquenConfig config;
  if (!config.setApiPassword(juce::String::fromUTF8(password.c_str()))) {
    std::fprintf(stderr, "loquen-api-host: the password record could not be stored\n");
    return 1;
  }
  return 0;
}

// Watches the server's start and the quit signals from the message loop.
class HostMonitor : public juce::Timer {
 public:
  HostMonitor(loquen::LoquenStandaloneProcessor& processor, int port) : processor(processor), port(port) {
    startTimer(20);
  }
  int exitCode = 0;

  void timerCallback() override {
    if (quitRequested) {
      stop(0);
      return;
    }
    if (!announced && processor.getServerState() == loquen::HttpServer::running) {
      announced = true;
      std::printf("listening on port %d\n", port);
      std::fflush(stdout);
    }
    if (!announced && !processor.pendingStartupMessages.empty()) {
      std::fprintf(stderr, "loquen-api-host: %s\n", processor.pendingStartupMessages.front().second.toRawUTF8());
      stop(1);
    }
    if (!announced && ++ticks > 250) {
      std::fprintf(stderr,
                   "loquen-api-host: the server did not start (it needs installed speakers, "
                   "\"http_server_enabled\" and a password record)\n");
      stop(1);
    }
  }

 private:
  void stop(int code) {
    exitCode = code;
    stopTimer();
    juce::MessageManager::getInstance()->stopDispatchLoop();
  }

  loquen::LoquenStandaloneProcessor& processor;
  int port;
  bool announced = false;
  int ticks = 0;
};

int runHost(bool testAudioDevice) {
  juce::ScopedJuceInitialiser_GUI juce;
  loquen::LoquenConfig config;
  juce::AudioDeviceManager deviceManager;
  loquen::SimpleAudioProcessorPlayer player;
  StoppedPlayHead playHead;
  int exitCode = 0;
  {
    loquen::LoquenStandaloneProcessor processor(&config, nullptr, &deviceManager);
    if (testAudioDevice) {
      if (!openTestOutputDevice(deviceManager)) {
        std::fprintf(stderr, "loquen-api-host: the test output device could not be opened\n");
        return 1;
      }
      processor.setPlayHead(&playHead);
      player.setProcessor(&processor);
      deviceManager.addAudioCallback(&player);
    }
    HostMonitor monitor(processor, config.getApiListenPort());
    juce::MessageManager::getInstance()->runDispatchLoop();
    exitCode = monitor.exitCode;
    // The server thread ends before the processor begins to be taken apart.
    processor.stopServer();
    if (testAudioDevice) {
      deviceManager.removeAudioCallback(&player);
      player.setProcessor(nullptr);
    }
  }
  deviceManager.closeAudioDevice();
  return exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool testAudioDevice = false;
  bool setPasswordMode = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--test-audio-device") {
      testAudioDevice = true;
    } else if (argument == "--set-password") {
      setPasswordMode = true;
    } else if (argument == "--installation-folder" && i + 1 < argc) {
      loquen::setFolderProvider(
          std::make_unique<InstallationFolderProvider>(juce::File(juce::String::fromUTF8(argv[++i]))));
    } else {
      std::fprintf(stderr,
                   "usage: loquen-api-host [--installation-folder DIR] [--test-audio-device]\n"
                   "       loquen-api-host --set-password < password\n");
      return 2;
    }
  }
  if (setPasswordMode) return setPassword();
  std::signal(SIGINT, onQuitSignal);
  std::signal(SIGTERM, onQuitSignal);
  return runHost(testAudioDevice);
}
