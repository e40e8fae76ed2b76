#include "panels/parameter_panel/preset_selector.h"

namespace loquen {

PresetSelector::PresetSelector(LoquenProcessorEditor& owner) : juce::ComboBox(juce::String()), editor(owner) { setEnabled(false); }

PresetSelector::~PresetSelector() = default;

}  // namespace loquen
