#pragma once

// The program's application object: it owns the settings, the look-and-feel,
// the command manager and the audio player for the whole run, and once the
// start-up steps have run, the processor and the main window. It opens the
// project named on the command line, shows a splash screen while the
// processor is built, and asks before quitting with unsaved changes.

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>

#include "settings/loquen_config.h"
#include "main/main_window.h"
#include "main/player.h"
#include "processor/loquen_processor.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

class LoquenApplication : public juce::JUCEApplication {
 public:
  LoquenApplication();
  ~LoquenApplication() override;

  const juce::String getApplicationName() override;
  const juce::String getApplicationVersion() override;
  // One copy of the program a user: the check is the program's own
  // (instanceLock), since JUCE's lock is one for the whole machine.
  bool moreThanOneInstanceAllowed() override { return true; }
  void initialise(const juce::String& commandLine) override;
  void shutdown() override;
  void anotherInstanceStarted(const juce::String&) override {}
  void systemRequestedQuit() override;

  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

  // ---- Start-up steps (posted by initialise) ----
  // Builds the processor and sets the UI font.
  void startProcessor(const juce::String& projectPath, juce::SplashScreen* splash);
  // Opens the main window, lets the splash go and then opens `projectPath`,
  // so that a box about that file comes in front of the window.
  void openMainWindow(juce::SplashScreen* splash, const juce::String& projectPath = {});

  LoquenConfig& getConfig() noexcept { return config; }
  juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
  LoquenApplicationImpl::Player& getPlayer() noexcept { return player; }
  LoquenStandaloneProcessor* getProcessor() noexcept { return processor ? &*processor : nullptr; }
  LoquenApplicationImpl::MainWindow* getMainWindow() noexcept { return mainWindow ? &*mainWindow : nullptr; }

  // The quit itself (posts the quit message); tests replace it.
  virtual void quitNow() { quit(); }

 private:
  // Whether this is the user's only running copy; otherwise tells the user
  // that one runs already and quits.
  bool takeInstanceLock();

  std::unique_ptr<juce::InterProcessLock> instanceLock;
  LoquenConfig config;
  LoquenLookAndFeel lookAndFeel;
  juce::ApplicationCommandManager commandManager;
  std::optional<LoquenStandaloneProcessor> processor;
  std::optional<LoquenApplicationImpl::MainWindow> mainWindow;
  LoquenApplicationImpl::Player player;
  // Gone once shutdown has begun: the start-up steps posted before then
  // find it expired and do nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenApplication)
};

}  // namespace loquen
