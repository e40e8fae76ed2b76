#pragma once

// The base look-and-feel: JUCE's LookAndFeel_V4 with the application's dark
// and light colour table, a theme switch, a replaceable default typeface,
// and flat, compact, accent-coloured drawing of JUCE's stock widgets.
//
//   LookAndFeel_PL lookAndFeel;       // dark theme applied
//   lookAndFeel.setDarkMode(false);   // the light table, then
//   sendLookAndFeelChangeToAllWindows();

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LookAndFeel_PL : public juce::LookAndFeel_V4 {
 public:
  LookAndFeel_PL();
  ~LookAndFeel_PL() override = default;

  void playAlertSound() override;

  // The font of a component of the component's height.
  virtual juce::Font getComponentFont(juce::Component& component);
  // The small bold font; also the font of tooltip text.
  virtual juce::Font getSmallBoldFont();
  // Whether makeThemedFont uses plain heights (true) or point heights.
  virtual bool usesPlainFontHeights() const { return false; }
  // Applies the dark or light table when the theme changes.
  virtual void setDarkMode(bool dark);

  bool isDarkMode() const { return darkMode; }
  void setDefaultTypeface(juce::Typeface::Ptr typeface) { defaultTypeface = std::move(typeface); }

  juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

  juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
  juce::Font getComboBoxFont(juce::ComboBox& box) override;
  juce::Font getPopupMenuFont() override;
  juce::Font getSliderPopupFont(juce::Slider& slider) override;
  juce::Font getAlertWindowTitleFont() override;
  juce::Font getAlertWindowMessageFont() override;
  juce::Font getAlertWindowFont() override;
  juce::Font getLabelFont(juce::Label& label) override;

  int getDefaultMenuBarHeight() override;
  void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                             juce::MenuBarComponent& menuBar) override;
  int getCallOutBoxBorderSize(const juce::CallOutBox& box) override;
  float getCallOutBoxCornerSize(const juce::CallOutBox& box) override;
  void drawStretchableLayoutResizerBar(juce::Graphics& g, int w, int h, bool isVerticalBar, bool isMouseOver,
                                       bool isMouseDragging) override;
  juce::Label* createSliderTextBox(juce::Slider& slider) override;
  juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;
  void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
  void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                    int buttonW, int buttonH, juce::ComboBox& box) override;
  juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                        juce::Rectangle<int> parentArea) override;
  void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
  void changeToggleButtonWidthToFitText(juce::ToggleButton& button) override;
  void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                        float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

  // A plain font of the default sans-serif face at a point height.
  static juce::Font pointFont(float pointHeight, int styleFlags = juce::Font::plain);

  static constexpr juce::uint32 widgetBackgroundDark = 0xff02020a;
  static constexpr juce::uint32 widgetBackgroundLight = 0xffc7cdde;

 protected:
  // The tick-box side of a toggle button of height h.
  static float tickSize(int height);
  juce::TextLayout layoutTooltip(const juce::String& text, juce::Colour colour);

 private:
  void applyColourTable();

  bool darkMode = true;
  juce::Typeface::Ptr defaultTypeface;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel_PL)
};

// A font for `component`: of plain height `height` when its look-and-feel
// (its own, a parent's or the default one) is a LookAndFeel_PL that uses
// plain heights, else of point height `pointHeight`.
juce::Font makeThemedFont(juce::Component* component, float pointHeight, float height,
                          int styleFlags = juce::Font::plain);

// The look-and-feel a component draws with: its own, a parent's, or the
// default one.
juce::LookAndFeel& findLookAndFeel(juce::Component* component);

}  // namespace loquen
