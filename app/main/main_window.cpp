/*
 * Hosts the processor's editor as both content and menu bar, and relays commands to it. The
 * constructor creates the editor, sizes the window around it, then applies any stored placement
 * and shows a pending start-up message; the destructor undoes the links in an order that keeps the
 * processor and editor valid while they are used. The processor must therefore outlive the window.
 */
#include "main/main_window.h"

#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen::LoquenApplicationImpl {

MainWindow::MainWindow(LoquenStandaloneProcessor& processorToShow, juce::ApplicationCommandManager& commands)
    : juce::DocumentWindow(processorToShow.getWindowTitle(),
                           juce::LookAndFeel::getDefaultLookAndFeel().findColour(
                               juce::ResizableWindow::backgroundColourId),
                           juce::DocumentWindow::allButtons, true),
      processor(&processorToShow),
      commandManager(&commands) {
  setUsingNativeTitleBar(true);
  processor->addListener(this);

  juce::AudioProcessorEditor* editor = nullptr;
  {
    // The callback lock is held only while the editor is created or fetched, not during the window
    // set-up that follows.
    const juce::ScopedLock held(processor->getCallbackLock());
    editor = processor->createEditorIfNeeded();
  }
  if (auto* loquenEditor = dynamic_cast<LoquenProcessorEditor*>(editor)) setMenuBar(loquenEditor);
  // The window takes ownership of the editor and resizes to fit it, which gives the centring below
  // its size.
  if (editor != nullptr) setContentOwned(editor, true);
  setResizable(true, false);
  centreWithSize(getWidth(), getHeight());
  setVisible(true);

  addKeyListener(commandManager->getKeyMappings());

  if (LoquenConfig* settings = processor->getSettings()) {
    const juce::String state = settings->getWindowState();
    // Restoring comes after centring so that a stored placement wins; an empty state keeps the
    // centred one.
    if (state.isNotEmpty()) restoreWindowStateFromString(state);
  }

  if (!processor->pendingStartupMessages.empty()) {
    // Shows the last pending message; kind 1 gains a prefix, so "x" reads "[Error] x" when
    // untranslated.
    const auto& [kind, text] = processor->pendingStartupMessages.back();
    const juce::String shown = kind == 1 ? "[" + TRANS("Error") + "] " + text : text;
    if (auto* loquenEditor = getEditor()) loquenEditor->showStatus(false, kind, shown);
  }
}

MainWindow::~MainWindow() {
  // The menu bar's model is the editor, so it is detached before the editor is deleted.
  setMenuBar(nullptr);
  if (LoquenConfig* settings = processor->getSettings()) settings->setWindowState(getWindowStateAsString());
  // The editor's own destructor clears the processor's active-editor record
  // (under the processor's callback lock) when the content goes below.
  removeKeyListener(commandManager->getKeyMappings());
  processor->removeListener(this);
  clearContentComponent();
}

LoquenProcessorEditor* MainWindow::getEditor() const {
  const juce::ScopedLock held(processor->getCallbackLock());
  // Yields null for an editor of another type too, so callers check the result before forwarding.
  return dynamic_cast<LoquenProcessorEditor*>(processor->getActiveEditor());
}

void MainWindow::closeButtonPressed() {
  // The window does not close itself; the application may first ask about unsaved changes.
  if (auto* application = juce::JUCEApplicationBase::getInstance()) application->systemRequestedQuit();
}

void MainWindow::getAllCommands(juce::Array<juce::CommandID>& commands) {
  if (auto* editor = getEditor()) editor->getAllCommands(commands);
}

void MainWindow::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) {
  if (auto* editor = getEditor()) editor->getCommandInfo(commandID, result);
}

bool MainWindow::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  auto* editor = getEditor();
  return editor != nullptr && editor->perform(info);
}

void MainWindow::audioProcessorChanged(juce::AudioProcessor* source, const ChangeDetails&) {
  if (source == processor) setName(processor->getWindowTitle());
}

}  // namespace loquen::LoquenApplicationImpl
