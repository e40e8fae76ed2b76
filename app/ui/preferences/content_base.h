#pragma once

// The common base of the General, Defaults and API pages of the preferences
// dialog, and the layout they share: a value column from 35 % of the width,
// 60 % wide; rows 24 pixels high every 32 pixels from y = 15; captions
// attached to the left of their value, right-justified.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LoquenConfig;

namespace LoquenPreferencesComponentImpl {

class ContentBase : public juce::Component {
 public:
  static constexpr int rowHeight = 24;
  static constexpr int firstRowY = 15;
  static constexpr int rowPitch = 32;

  explicit ContentBase(LoquenConfig& settings) : settings(settings) {}

  LoquenConfig& getSettings() const noexcept { return settings; }

  int getValueColumnX() const { return juce::roundToInt(0.35 * getWidth()); }
  int getValueColumnWidth() const { return juce::roundToInt(0.6 * getWidth()); }
  juce::Rectangle<int> getValueRow(int y) const { return {getValueColumnX(), y, getValueColumnWidth(), rowHeight}; }

 protected:
  // A caption attached to the left of `owner`, justified centred-right.
  static void attachCaption(juce::Label& caption, juce::Component& owner);

 private:
  LoquenConfig& settings;
};

// A label edited with one click whose edit survives the loss of focus,
// in the colours of a text editor.
void makeSingleClickEditable(juce::Label& label);
void applyTextEditorColours(juce::Label& label, juce::Component& page);

}  // namespace LoquenPreferencesComponentImpl
}  // namespace loquen
