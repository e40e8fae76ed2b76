#pragma once

// What the voice chooser uses of the main editor: the processor (speaker
// list, project lock, undo manager), the settings, the selection that undo
// steps record and the voices folder. The main editor implements it; tests
// host the chooser with a small implementation. Status messages go to the
// status-bar container above the chooser.

#include <juce_core/juce_core.h>

namespace loquen {

class LoquenConfig;
class LoquenProcessorServices;
class SelectionHost;

class VoiceChooserEditor {
 public:
  virtual ~VoiceChooserEditor() = default;

  virtual LoquenProcessorServices& getChooserProcessor() = 0;
  // Null when the editor has no settings object (then every setting has its
  // default).
  virtual LoquenConfig* getChooserSettings() = 0;
  // The selection recorded by undo steps; may be null.
  virtual SelectionHost* getChooserSelectionHost() = 0;
  // Where voices are installed and speaker pictures are looked up.
  virtual juce::File getChooserVoicesFolder() = 0;
};

}  // namespace loquen
