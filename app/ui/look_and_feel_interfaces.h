#pragma once

// Drawing interfaces the application look-and-feel implements for classes
// that live elsewhere: the sentence table's list box, the status bar, and
// the table header that decides which columns are drawn and in which font.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

// LoquenTableListBox::LookAndFeelMethods
struct LoquenTableListBoxLookAndFeelMethods {
  virtual ~LoquenTableListBoxLookAndFeelMethods() = default;
  virtual void drawTableListBoxOutline(juce::Graphics& g, int width, int height, bool thick,
                                       juce::Component* component) = 0;
};

// StatusBar::LookAndFeelMethods
struct StatusBarLookAndFeelMethods {
  virtual ~StatusBarLookAndFeelMethods() = default;
  virtual juce::Font getStatusBarFont() = 0;
  virtual int getStatusBarHeight() = 0;
};

// What the look-and-feel asks of the program's own table header
// (LoquenTableHeaderComponent implements it).
struct LoquenTableHeader {
  virtual ~LoquenTableHeader() = default;
  virtual bool shouldDrawColumnHeader(int columnId) const = 0;
  virtual juce::Font getColumnHeaderFont() const = 0;
};

}  // namespace loquen
