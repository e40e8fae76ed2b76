#include "constants/colour_table.h"

namespace loquen {

namespace ColourTableImpl {

using juce::Colour;
using namespace BaseColours;

juce::Array<ColourRecord> build() {
  // Colours derived from the base colours with JUCE's colour operations.
  const auto accentTrackDark = accentDark.withAlpha(static_cast<juce::uint8>(0x80));
  const auto accentTrackLight = accentLight.withAlpha(static_cast<juce::uint8>(0x80));
  const auto listLight = grey.brighter(0.4f);
  const auto own27Dark = white.darker(0.4f);
  const Colour blue{0xff0000ff};
  const auto hyperlinkDark = white.interpolatedWith(blue, 0.4f);
  const auto hyperlinkLight = black.interpolatedWith(blue, 0.4f);
  const auto propertyDark = darkBackground.brighter(0.07f);
  const auto propertyLight = lightBackground.darker(0.1f);
  const auto alpha = [](Colour colour, int value) { return colour.withAlpha(static_cast<juce::uint8>(value)); };

  const Colour panelDark{0xff505050};
  const Colour transparent{0x00000000};

  using juce::AlertWindow;
  using juce::BooleanPropertyComponent;
  using juce::BubbleComponent;
  using juce::ComboBox;
  using juce::DocumentWindow;
  using juce::HyperlinkButton;
  using juce::Label;
  using juce::ListBox;
  using juce::PopupMenu;
  using juce::ProgressBar;
  using juce::PropertyComponent;
  using juce::ResizableWindow;
  using juce::ScrollBar;
  using juce::Slider;
  using juce::TabbedComponent;
  using juce::TextButton;
  using juce::TextEditor;
  using juce::ToggleButton;
  using juce::TooltipWindow;
  using juce::TreeView;

  const std::initializer_list<ColourRecord> records{
      {0, accentDark, accentLight},
      {1, accentDark, accentLight},
      {2, Colour(0xffda2a2a), Colour(0xffda2a2a)},
      {3, Colour(0xffc048c0), Colour(0xffc048c0)},
      {4, Colour(0xff7a40ff), Colour(0xff7a40ff)},
      {5, Colour(0xff3a56ff), Colour(0xff3a56ff)},
      {6, Colour(0xff1dc0c0), Colour(0xff1dc0c0)},
      {7, Colour(0xff2c8be0), Colour(0xff2c8be0)},
      {8, Colour(0xff21d57d), Colour(0xff21d57d)},
      {9, Colour(0xff9ee228), Colour(0xff9ee228)},
      {10, Colour(0xff5b4c7c), Colour(0xff947bca)},
      {11, Colour(0xff4a527c), Colour(0xff7b84ca)},
      {12, Colour(0xff436c6c), Colour(0xff6fafb0)},
      {13, Colour(0xff44715b), Colour(0xff71b796)},
      {14, Colour(0xff647546), Colour(0xffa3bc74)},
      {Slider::thumbColourId, accentDark, accentLight},
      {Slider::trackColourId, accentTrackDark, accentTrackLight},
      {Slider::backgroundColourId, panelDark, grey},
      {Slider::textBoxBackgroundColourId, darkBackground, lightBackground},
      {Slider::textBoxHighlightColourId, accentDark, accentLight},
      {Slider::textBoxTextColourId, white, black},
      {ScrollBar::thumbColourId, accentDark, accentLight},
      {15, darkBackground, lightBackground},
      {16, Colour(0xff02020a), Colour(0xffc7cdde)},
      {17, Colour(0xff6b6b70), Colour(0xff9ea2aa)},
      {18, panelDark, grey},
      {19, Colour(0xff303038), Colour(0xffdee3ef)},
      {20, Colour(0xff606060), Colour(0xff5e6a8c)},
      {21, panelDark, Colour(0xff818daf)},
      {22, Colour(0xff393939), Colour(0xffabb3c9)},
      {TextButton::buttonOnColourId, accentDark, accentLight},
      {TextButton::buttonColourId, panelDark, grey},
      {TextButton::textColourOffId, white, black},
      {TextButton::textColourOnId, white, black},
      {ComboBox::backgroundColourId, panelDark, listLight},
      {ComboBox::textColourId, white, black},
      {ComboBox::arrowColourId, white, black},
      {ComboBox::outlineColourId, transparent, transparent},
      {PopupMenu::backgroundColourId, darkBackground, lightBackground},
      {PopupMenu::highlightedBackgroundColourId, accentDark, accentLight},
      {PopupMenu::textColourId, white, black},
      {PopupMenu::highlightedTextColourId, white, black},
      {PopupMenu::headerTextColourId, white, black},
      {TabbedComponent::backgroundColourId, darkBackground, lightBackground},
      {23, Colour(0xfff17100), accentLight},
      {24, Colour(0xffffa61b), Colour(0xffffbd20)},
      {25, Colour(0xffffd400), Colour(0xffffd400)},
      {26, Colour(0xffffff00), Colour(0xffffff00)},
      {27, own27Dark, lightBackground},
      {28, Colour(0xffa81417), Colour(0xfffd0b0b)},
      {29, Colour(0xff663d7f), Colour(0xffefa2c2)},
      {30, Colour(0xffbfb511), Colour(0xffeb6202)},
      {31, Colour(0xffb8540f), Colour(0xfff19d11)},
      {32, alpha(white, 0xf2), alpha(black, 0xcc)},
      {Label::textColourId, white, black},
      {Label::textWhenEditingColourId, white, black},
      {TooltipWindow::backgroundColourId, darkBackground, lightBackground},
      {TooltipWindow::textColourId, white, black},
      {TooltipWindow::outlineColourId, alpha(white, 0), alpha(black, 0)},
      {33, white, panelDark},
      {ResizableWindow::backgroundColourId, darkBackground, lightBackground},
      {DocumentWindow::textColourId, white, black},
      {TextEditor::backgroundColourId, Colour(0xff303038), Colour(0xffdee3ef)},
      {TextEditor::highlightColourId, accentDark, accentLight},
      {TextEditor::highlightedTextColourId, black, white},
      {TextEditor::textColourId, white, black},
      {BubbleComponent::backgroundColourId, darkBackground, lightBackground},
      {AlertWindow::backgroundColourId, darkBackground, lightBackground},
      {AlertWindow::textColourId, white, black},
      {AlertWindow::outlineColourId, Colour(0xff606060), Colour(0xff5e6a8c)},
      {ToggleButton::textColourId, white, black},
      {ToggleButton::tickColourId, white, black},
      {ToggleButton::tickDisabledColourId, alpha(white, 0x80), alpha(black, 0x80)},
      {ProgressBar::backgroundColourId, darkBackground, lightBackground},
      {ProgressBar::foregroundColourId, accentTrackDark, accentTrackLight},
      {TreeView::selectedItemBackgroundColourId, accentTrackDark, accentTrackLight},
      {TreeView::evenItemsColourId, alpha(white, 0x0d), alpha(black, 0x0d)},
      {HyperlinkButton::textColourId, hyperlinkDark, hyperlinkLight},
      {ListBox::backgroundColourId, panelDark, listLight},
      {ListBox::textColourId, white, black},
      {ListBox::outlineColourId, Colour(0xff606060), Colour(0xff5e6a8c)},
      {BooleanPropertyComponent::backgroundColourId, darkBackground, lightBackground},
      {BooleanPropertyComponent::outlineColourId, Colour(0xff606060), Colour(0xff5e6a8c)},
      {PropertyComponent::labelTextColourId, white, black},
      {PropertyComponent::backgroundColourId, propertyDark, propertyLight},
  };
  juce::Array<ColourRecord> table;
  for (const auto& record : records) table.add(record);
  return table;
}

}  // namespace ColourTableImpl

const juce::Array<ColourRecord>& getColourTable() {
  static const juce::Array<ColourRecord> table = ColourTableImpl::build();
  return table;
}

void applyColourTable(juce::LookAndFeel& lookAndFeel, bool darkTheme) {
  for (const auto& record : getColourTable()) lookAndFeel.setColour(record.colourId, darkTheme ? record.dark : record.light);
}

}  // namespace loquen
