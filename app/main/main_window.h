#pragma once

// The main window: a document window whose content and menu bar are the
// processor's editor. It keeps its title in step with the project, restores
// and stores its placement in "window_state", passes commands on to the
// editor and turns the close button into the application's quit request.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LoquenProcessorEditor;
class LoquenStandaloneProcessor;

namespace LoquenApplicationImpl {

class MainWindow : public juce::DocumentWindow,
                   public juce::ApplicationCommandTarget,
                   public juce::AudioProcessorListener {
 public:
  MainWindow(LoquenStandaloneProcessor& processor, juce::ApplicationCommandManager& commandManager);
  ~MainWindow() override;

  // The processor's active editor; null when there is none.
  LoquenProcessorEditor* getEditor() const;

  void closeButtonPressed() override;

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

  void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
  void audioProcessorChanged(juce::AudioProcessor* source, const ChangeDetails& details) override;

 private:
  LoquenStandaloneProcessor* processor;
  juce::ApplicationCommandManager* commandManager;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};

}  // namespace LoquenApplicationImpl
}  // namespace loquen
