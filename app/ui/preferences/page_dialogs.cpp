/*
 * Supplies the system's folder chooser and warning box through one shared, replaceable PageDialogs
 * object. Callers go through get() each time, so replacing its functions affects later calls, and
 * useSystemDialogs restores the standard ones.
 */
#include "ui/preferences/preferences_host.h"

#include <memory>

namespace loquen::LoquenPreferencesComponentImpl {

namespace {
PageDialogs makeSystemDialogs() {
  PageDialogs dialogs;
  dialogs.chooseFolder = [](const juce::String& title, const juce::File& start, juce::Component*,
                            std::function<void(const juce::File&)> chosen) {
    // One chooser at a time: a new browse replaces the one before.
    static std::unique_ptr<juce::FileChooser> chooser;
    // The static pointer keeps the chooser alive after this function returns; an asynchronous
    // chooser must exist until its callback has run.
    chooser = std::make_unique<juce::FileChooser>(title, start, juce::String(), true);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                         [chosen](const juce::FileChooser& c) { chosen(c.getResult()); });
  };
  dialogs.showWarning = [](const juce::String& title, const juce::String& text, juce::Component* parent) {
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, text, {}, parent);
  };
  return dialogs;
}
}  // namespace

PageDialogs& PageDialogs::get() {
  static PageDialogs dialogs = makeSystemDialogs();
  return dialogs;
}

void PageDialogs::useSystemDialogs() { get() = makeSystemDialogs(); }

}  // namespace loquen::LoquenPreferencesComponentImpl
