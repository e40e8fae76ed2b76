#pragma once

// The preset chooser of the parameter panel's "Preset" section.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LoquenProcessorEditor;

class PresetSelector : public juce::ComboBox {
 public:
  explicit PresetSelector(LoquenProcessorEditor& editor);
  ~PresetSelector() override;

 private:
  LoquenProcessorEditor& editor;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSelector)
};

}  // namespace loquen
