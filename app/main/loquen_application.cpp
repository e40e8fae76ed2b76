/*
 * Runs the program from start to quit in stages on the message loop. The constructor registers the
 * factories, initialise takes the per-user lock and posts startProcessor, and that step posts
 * openMainWindow. The raw splash pointer travels along the chain, and each posted step checks the
 * alive token first, because shutdown may have come in between. Commands are forwarded to the main
 * window while there is one, and teardown runs from the window back to the processor.
 */
#include "main/loquen_application.h"

#include "SplashData.h"
#include "app/platform/message_boxes.h"
#include "constants/application_info.h"
#include "editor/loquen_processor_editor.h"
#include "import/rdx_importer.h"
#include "translations/translations.h"
#include "main/command_line.h"
#include "main/editor_installation.h"
#include "main/panel_installation.h"

namespace loquen {

namespace {

// The typeface name asked for when the UI font file cannot be read.
const char* const kFallbackTypefaceName = "Noto Sans CJK JP";

}  // namespace

// The factories must be in place before startProcessor and openMainWindow create the processor and
// its editor.
LoquenApplication::LoquenApplication() : player(&config) {
  installEditorFactory();
  installPanelFactories();
  RdxImporter::installFactory();
}

LoquenApplication::~LoquenApplication() {
  // The player goes first (see the member order): detach it from the
  // processor before the processor and window are destroyed.
  player.setProcessor(nullptr);
  // The window's destructor still uses the processor, so it has to go before the processor does.
  mainWindow.reset();
  // The REST server's thread ends before the processor begins to be taken
  // apart. The processor's destructor stops it as well, but by then its
  // destruction has begun while a request handler may still be running.
  if (processor) processor->stopServer();
  processor.reset();
  lookAndFeel.setTypeface(nullptr);
  // The default look-and-feel is a member of this object, so the global pointer is cleared before
  // that member is destroyed.
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

const juce::String LoquenApplication::getApplicationName() { return ApplicationInfo::name; }

const juce::String LoquenApplication::getApplicationVersion() { return ApplicationInfo::version; }

bool LoquenApplication::takeInstanceLock() {
  // The lock's name carries the user's home folder, so that each user (and
  // each test with its own HOME) has one copy, not one for the machine.
  const juce::String home = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName();
  instanceLock = std::make_unique<juce::InterProcessLock>("loqua-editor-instance-" +
                                                          juce::String::toHexString(home.hashCode64()));
  // A timeout of zero tries once without waiting. On success the lock stays held in the member for
  // as long as the application object keeps it.
  if (instanceLock->enter(0)) return true;
  instanceLock.reset();
  // Quitting happens in the box's callback, so the user can read the message first; initialise
  // returns without posting any start-up step.
  MessageBoxes::get().show({juce::MessageBoxIconType::WarningIcon, getApplicationName(),
                            TRANS("Kavenor Loqua Editor is already running for this user. Use the window that is open."),
                            {TRANS("OK")}, nullptr},
                           [this](int) { quitNow(); });
  return false;
}

void LoquenApplication::initialise(const juce::String& commandLine) {
  const juce::String projectPath = LoquenApplicationImpl::parseProjectPathFromCommandLine(commandLine);
  // Translations and look-and-feel are set before the lock check, since a failed check shows a
  // translated message box.
  installTranslations(config.getEffectiveDisplayLanguage());
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  if (!takeInstanceLock()) return;

  juce::SplashScreen* splash = nullptr;
  const juce::Image image =
      juce::ImageCache::getFromMemory(SplashData::splash_png, SplashData::splash_pngSize);
  // Without a valid image the splash stays null, which the later steps accept.
  if (image.isValid()) splash = new juce::SplashScreen("Welcome to Kavenor Loqua!", image, true);

  // Posting the work returns control to the message loop, giving the splash a chance to paint
  // before the processor is built.
  juce::MessageManager::callAsync([this, guard = std::weak_ptr<bool>(alive), projectPath, splash] {
    // The token is tested before anything touches this object, which may be gone by then. An
    // expired step still owns the splash and must delete it.
    if (guard.expired()) {
      delete splash;
      return;
    }
    startProcessor(projectPath, splash);
  });
}

void LoquenApplication::startProcessor(const juce::String& projectPath, juce::SplashScreen* splash) {
  // The wrapper type reads as standalone only while the processor is being constructed, then
  // returns to undefined.
  juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
  processor.reset();
  processor.emplace(&config, &commandManager, &player.getDeviceManager());
  juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;

  // The player receives a pointer into the optional, so it must be detached before the processor
  // is reset.
  player.setProcessor(&*processor);

  juce::MemoryBlock fontData;
  // An unreadable or empty font file selects the fallback typeface by name instead.
  if (config.getUiFontFile().loadFileAsData(fontData) && fontData.getSize() > 0)
    lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()));
  else
    lookAndFeel.setDefaultSansSerifTypefaceName(kFallbackTypefaceName);

  juce::MessageManager::callAsync([this, guard = std::weak_ptr<bool>(alive), projectPath, splash] {
    if (guard.expired()) {
      delete splash;
      return;
    }
    openMainWindow(splash, projectPath);
  });
}

void LoquenApplication::openMainWindow(juce::SplashScreen* splash, const juce::String& projectPath) {
  mainWindow.reset();
  if (processor) mainWindow.emplace(*processor, commandManager);
  // The splash deletes itself from here on: the zero delay sets no minimum display time, and false
  // means a click does not dismiss it.
  if (splash != nullptr) splash->deleteAfterDelay(juce::RelativeTime(), false);
  if (processor && projectPath.isNotEmpty()) processor->openProject(juce::File(projectPath));
}

void LoquenApplication::shutdown() {
  // Expiring the token first turns any start-up step still queued into a no-op. The processor
  // itself lives on until the destructor.
  alive.reset();
  mainWindow.reset();
}

void LoquenApplication::systemRequestedQuit() {
  // With no window, no processor or no unsaved changes there is nothing to ask, so the program
  // quits directly.
  if (!mainWindow || !processor || !processor->hasUnsavedChanges()) {
    quitNow();
    return;
  }
  MessageBoxes::get().showYesNoCancel(getApplicationName(), TRANS("Save the current project?"), &*mainWindow,
                                      [this](int button) {
                                        // Button 0 saves and 1 discards; any other answer leaves
                                        // the program running.
                                        if (button == 0) {
                                          // The answer arrives later, so both objects are checked
                                          // again before use.
                                          if (!processor || !mainWindow) return;
                                          processor->saveProjectAs(
                                              &*mainWindow,
                                              [this](bool saved) {
                                                // A save that reports false keeps the program open
                                                // with its changes.
                                                if (saved) quitNow();
                                              },
                                              true);
                                        } else if (button == 1) {
                                          quitNow();
                                        }
                                      });
}

juce::ApplicationCommandTarget* LoquenApplication::getNextCommandTarget() {
  // Before the window opens and after shutdown the command chain ends here.
  return mainWindow ? mainWindow->getNextCommandTarget() : nullptr;
}

void LoquenApplication::getAllCommands(juce::Array<juce::CommandID>& commands) {
  if (mainWindow) mainWindow->getAllCommands(commands);
}

void LoquenApplication::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  if (mainWindow) mainWindow->getCommandInfo(commandID, result);
}

bool LoquenApplication::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  // Returning false without a window reports the command as not handled.
  return mainWindow && mainWindow->perform(info);
}

}  // namespace loquen
