#pragma once

// The application's one look-and-feel: the base look-and-feel with the full
// colour scheme (ids 1024 to 1191) re-applied on every theme switch, larger
// fonts, an "Arial" parameter-label font and the UI typeface, keyboard-focus
// rings, the program's table header, accent-editor labels and editor tab
// buttons, and the icon factory.
//
// The application makes one instance the default look-and-feel at start-up;
// a theme switch is setDarkMode followed by sendLookAndFeelChangeToAllWindows.

#include "ui/look_and_feel_interfaces.h"
#include "ui/look_and_feel_pl.h"

#include <memory>

namespace loquen {

// Marks the application's look-and-feels (no operations).
struct LoquenLookAndFeelBase {};

class LoquenLookAndFeel : public LookAndFeel_PL,
                          public LoquenLookAndFeelBase,
                          public LoquenTableListBoxLookAndFeelMethods,
                          public StatusBarLookAndFeelMethods {
 public:
  // The text box of sliders made by this look-and-feel.
  class SliderLabel : public juce::Label {
   public:
    SliderLabel();
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

   protected:
    juce::TextEditor* createEditorComponent() override;
  };

  // A zoom button of LoquenScaleSlider (ui/icon_buttons.h).
  class ScaleSliderButton;

  LoquenLookAndFeel();
  ~LoquenLookAndFeel() override;

  void setDarkMode(bool dark) override;
  void setTypeface(juce::Typeface::Ptr typeface);
  juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
  bool usesPlainFontHeights() const override { return true; }
  void playAlertSound() override;

  juce::Font getComponentFont(juce::Component& component) override;
  juce::Font getSmallBoldFont() override;
  juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
  juce::Font getComboBoxFont(juce::ComboBox& box) override;
  juce::Font getPopupMenuFont() override;
  juce::Font getSliderPopupFont(juce::Slider& slider) override;
  juce::Font getAlertWindowTitleFont() override;
  juce::Font getAlertWindowMessageFont() override;
  juce::Font getAlertWindowFont() override;
  juce::Font getLabelFont(juce::Label& label) override;
  juce::Font getStatusBarFont() override;
  int getStatusBarHeight() override { return 22; }
  static juce::Font getParameterLabelFont();

  int getDefaultScrollbarWidth() override { return 14; }
  int getDefaultMenuBarHeight() override { return 24; }
  juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;

  void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                            bool highlighted, bool down) override;
  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
  void drawStretchableLayoutResizerBar(juce::Graphics& g, int w, int h, bool isVerticalBar, bool isMouseOver,
                                       bool isMouseDragging) override;

  juce::Button* createSliderButton(juce::Slider& slider, bool isIncrement) override;
  juce::Label* createSliderTextBox(juce::Slider& slider) override;
  juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
  void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                        float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

  void drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header) override;
  void drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                             int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                             int columnFlags) override;
  void drawTableListBoxOutline(juce::Graphics& g, int width, int height, bool thick,
                               juce::Component* component) override;

  // The own operations, in this order after the base's.
  virtual void drawLoquenTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header);
  virtual void drawLoquenTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent& header,
                                           const juce::String& columnName, int columnId, int width, int height,
                                           bool isMouseOver, bool isMouseDown, int columnFlags);
  virtual void drawTableToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down);
  // Icons 1 to 33 recoloured for the theme; nothing for other ids.
  virtual std::unique_ptr<juce::Drawable> createIcon(int iconId);
  // A drawable of an SVG text with white replaced by `colour`; nothing when
  // the text is no SVG.
  static std::unique_ptr<juce::Drawable> parseIcon(const juce::String& svg, juce::Colour colour);

  // Accent-editor labels; `flags` are the label's state bits.
  void drawStressLabel(juce::Graphics& g, juce::Component& label, int flags);
  void drawSyllableLabel(juce::Graphics& g, juce::Label& label, int flags);
  void drawBoundaryComponent(juce::Graphics& g, juce::Component& component, bool highlighted, bool active);
  void drawPauseLabel(juce::Graphics& g, juce::Component& component, bool highlighted, bool active);
  // An accent-phrase splitter: a 9-pixel dot.
  void drawSplitter(juce::Graphics& g, juce::Component& component, bool highlighted, bool enabled, bool edited);

  // An utterance-editor tab button.
  void drawEditorTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown,
                           juce::Drawable* icon);

  // `font` for `text`: a font asking for "Arial" whose substitute face has no
  // glyph for some character of the text (Japanese speaker names) becomes the
  // UI face of the same height and style.
  juce::Font getFontForText(const juce::Font& font, const juce::String& text);

  // The state colour of stress, mora and syllable labels.
  juce::Colour getLabelStateColour(int flags) const;

 private:
  bool darkModeCopy = true;
  juce::Typeface::Ptr uiTypeface;
  juce::Typeface::Ptr arialSubstitute;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenLookAndFeel)
};

// Sends a look-and-feel change to every top-level window, in index order
// (windows created meanwhile included).
void sendLookAndFeelChangeToAllWindows();

// Plain fonts of height 13 and 14 for the preference pages.
juce::Font getThemedFontSize13(juce::Component* component);
juce::Font getThemedFontSize14(juce::Component* component);

}  // namespace loquen
