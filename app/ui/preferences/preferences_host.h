#pragma once

// What the preferences dialog needs of the editor that opens it: the
// settings, the command key mappings, and, in the standalone application,
// the audio device manager and the local REST server. The main editor
// provides one; tests provide their own.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen {

class LoquenConfig;

// The local REST server as the API page switches it.
class ApiServerControl {
 public:
  enum State { stopped = 0, starting = 1, running = 2 };
  virtual ~ApiServerControl() = default;
  virtual int getServerState() = 0;
  // Starts the server on the stored port when "http_server_enabled" is set.
  virtual void startServer() = 0;
  virtual void stopServer() = 0;
};

// An ApiServerControl over any object with startServer, stopServer and
// getServerState (the standalone processor).
template <typename Server>
class ApiServerControlFor : public ApiServerControl {
 public:
  explicit ApiServerControlFor(Server& server) : server(server) {}
  int getServerState() override { return static_cast<int>(server.getServerState()); }
  void startServer() override { server.startServer(); }
  void stopServer() override { server.stopServer(); }

 private:
  Server& server;
};

class PreferencesHost {
 public:
  virtual ~PreferencesHost() = default;
  virtual LoquenConfig& getPreferencesSettings() = 0;
  // The key mappings of the editor's command manager; null when it has none.
  virtual juce::KeyPressMappingSet* getPreferencesKeyMappings() = 0;
  // Both null unless the processor is the standalone one.
  virtual juce::AudioDeviceManager* getStandaloneDeviceManager() = 0;
  virtual ApiServerControl* getApiServerControl() = 0;
  // The editor component: the API page blocks it while no modal dialog is
  // showing.
  virtual juce::Component* getHostComponent() = 0;
};

namespace LoquenPreferencesComponentImpl {

// How the pages open their folder chooser and their warning box; tests put
// in their own.
struct PageDialogs {
  // Calls `chosen` later with the chosen folder, or an empty File when cancelled.
  using ChooseFolder = std::function<void(const juce::String& title, const juce::File& start, juce::Component* parent,
                                          std::function<void(const juce::File&)> chosen)>;
  using ShowWarning = std::function<void(const juce::String& title, const juce::String& text, juce::Component* parent)>;

  ChooseFolder chooseFolder;
  ShowWarning showWarning;

  static PageDialogs& get();
  // The dialogs of the system (an asynchronous juce::FileChooser and alert window).
  static void useSystemDialogs();
};

}  // namespace LoquenPreferencesComponentImpl

}  // namespace loquen
