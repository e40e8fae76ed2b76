// The application look-and-feel: theme colours of the base table and the
// scheme, icons and their recolouring, focus rings, the table header's fill,
// the "Arial" substitute face, and a gallery of snapshots.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/support/test_folder_provider.h"
#include "constants/colour_table.h"
#include "app/ui/test_look_and_feel.h"
#include "ui/colour_scheme.h"
#include "ui/icon_buttons.h"
#include "ui/icon_set.h"
#include "ui/loquen_scale_slider.h"
#include "ui/track_controls.h"

#include <gtest/gtest.h>

namespace {

using loquen::LoquenLookAndFeel;
using namespace loquen::test;

// Draws the icon centred in a square image that starts fully transparent, so pixels outside the
// shape keep alpha 0 and edge pixels come out partly transparent. The tests compare such images
// pixel by pixel. The drawable is used only during the call, so callers may pass an icon held by a
// temporary pointer.
juce::Image render(juce::Drawable& drawable, int size = 48) {
  juce::Image image(juce::Image::ARGB, size, size, true);
  juce::Graphics g(image);
  drawable.drawWithin(g, {0, 0, static_cast<float>(size), static_cast<float>(size)},
                      juce::RectanglePlacement::centred, 1.0f);
  return image;
}

// Pins exact ARGB values. The first three checks run before any setDarkMode call, so they also
// show that a new look-and-feel starts dark: colour 1035 is 0xffeb7f00 at first and 0xfff8960a
// after the switch to light.
TEST(LoquenLookAndFeel, ThemeColoursOfTheSchemeAndTheBaseTable) {
  LoquenLookAndFeel lookAndFeel;
  EXPECT_EQ(lookAndFeel.findColour(1035).getARGB(), 0xffeb7f00u);
  EXPECT_EQ(lookAndFeel.findColour(juce::ListBox::backgroundColourId).getARGB(), 0xff02020au);  // scheme wins
  EXPECT_EQ(lookAndFeel.findColour(15).getARGB(), 0xff282830u);
  lookAndFeel.setDarkMode(false);
  EXPECT_EQ(lookAndFeel.findColour(1035).getARGB(), 0xfff8960au);
  EXPECT_EQ(lookAndFeel.findColour(15).getARGB(), 0xfffafafau);
  // These ids must give the same value in both themes. The light theme is active on entry, so
  // starting with dark makes both rounds a real switch.
  for (bool dark : {true, false}) {
    lookAndFeel.setDarkMode(dark);
    // Only alpha is compared: a fully transparent colour draws nothing, whatever its red, green
    // and blue.
    EXPECT_EQ(lookAndFeel.findColour(1042).getAlpha(), 0);
    for (int id : {1052, 1056, 1059, 1063, 1169, 1182, static_cast<int>(juce::TreeView::dragAndDropIndicatorColourId),
                   1099})
      EXPECT_EQ(lookAndFeel.findColour(id).getARGB(), 0xffffff00u) << id;
    EXPECT_EQ(lookAndFeel.findColour(1025).getARGB(), 0xffb60000u);
    EXPECT_EQ(lookAndFeel.findColour(1030).getARGB(), 0xffffffffu);
  }
  // Pins the size of the scheme, so adding or dropping an entry means changing this number too.
  EXPECT_EQ(loquen::getColourScheme().size(), 168 + 11);
}

// Reads the colours of the table and then of the scheme into one flat list, sets dark mode and
// reads them again. Both passes must walk the two collections in the same order, because a single
// index pairs old with new.
TEST(LoquenLookAndFeel, DarkModeRightAfterConstructionChangesNoColour) {
  LoquenLookAndFeel lookAndFeel;
  std::vector<juce::Colour> before;
  for (const auto& record : loquen::getColourTable()) before.push_back(lookAndFeel.findColour(record.colourId));
  for (const auto& entry : loquen::getColourScheme()) before.push_back(lookAndFeel.findColour(entry.colourId));
  lookAndFeel.setDarkMode(true);
  std::size_t i = 0;
  // The macro evaluates its arguments once, so the index advances by one per record, also when a
  // check fails.
  for (const auto& record : loquen::getColourTable()) EXPECT_EQ(lookAndFeel.findColour(record.colourId), before[i++]);
  for (const auto& entry : loquen::getColourScheme()) EXPECT_EQ(lookAndFeel.findColour(entry.colourId), before[i++]);
}

TEST(LoquenLookAndFeel, ThemeSwitchReachesComponentsThatCopyColours) {
  // Keeps its own copy of the colour and paints from that. A theme switch therefore shows only if
  // lookAndFeelChanged is called; a repaint alone would draw the old colour.
  struct Copier : juce::Component {
    void lookAndFeelChanged() override { fill = findColour(1034); }
    void paint(juce::Graphics& g) override { g.fillAll(fill); }
    juce::Colour fill;
  } copier;
  LoquenLookAndFeel lookAndFeel;
  copier.setLookAndFeel(&lookAndFeel);
  copier.setSize(40, 30);
  WindowHost host(copier);
  // The theme has to change before the message goes out. In the other order the component would
  // copy the dark colour again and the pixel check would fail.
  lookAndFeel.setDarkMode(false);
  loquen::sendLookAndFeelChangeToAllWindows();
  const auto snapshot = copier.createComponentSnapshot(copier.getLocalBounds());
  EXPECT_EQ(snapshot.getPixelAt(20, 15).getARGB(), 0xfffafafau);
  // The look-and-feel is declared after the component and so is destroyed first. Detaching it here
  // keeps the component from referring to a dead object.
  copier.setLookAndFeel(nullptr);
}

TEST(LoquenLookAndFeel, IconsAndTheirColours) {
  LoquenLookAndFeel lookAndFeel;
  // Valid ids run from 1 to 33; the neighbours on both sides, 0 and 34, must give null and not
  // some fallback icon.
  EXPECT_EQ(lookAndFeel.createIcon(0), nullptr);
  EXPECT_EQ(lookAndFeel.createIcon(34), nullptr);
  for (int id = 1; id <= 33; ++id) EXPECT_NE(lookAndFeel.createIcon(id), nullptr) << id;

  // 20 and 21: one shape, in 1101 and 1102.
  const auto notFront = render(*lookAndFeel.createIcon(20));
  const auto front = render(*lookAndFeel.createIcon(21));
  int opaque = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      // Equal alpha at each pixel proves the shapes equal without regard to colour. The assertion
      // ends the test at the first difference instead of reporting up to 48 * 48 = 2304 of them.
      ASSERT_EQ(notFront.getPixelAt(x, y).getAlpha(), front.getPixelAt(x, y).getAlpha());
      // Only fully covered pixels carry the icon's exact colour. On the smoothed edges the stored
      // colour is rounded along with its alpha, so those are left out.
      if (front.getPixelAt(x, y).getAlpha() == 255) {
        ++opaque;
        EXPECT_EQ(notFront.getPixelAt(x, y), lookAndFeel.findColour(1101));
        EXPECT_EQ(front.getPixelAt(x, y), lookAndFeel.findColour(1102));
      }
    }
  // Without this a blank rendering of both icons would pass, since the colour checks above would
  // never run.
  EXPECT_GT(opaque, 20);

  // The book keeps its grey strokes in every colour.
  for (int id : {6, 7}) {
    // The search needs one pixel wholly covered by a grey stroke, because a blended one is not
    // exactly 0xff888888. At 100 pixels the strokes are about twice as wide as at the default 48.
    const auto book = render(*lookAndFeel.createIcon(id), 100);
    bool grey = false;
    for (int y = 0; y < 100 && !grey; ++y)
      for (int x = 0; x < 100 && !grey; ++x) grey = book.getPixelAt(x, y).getARGB() == 0xff888888u;
    EXPECT_TRUE(grey) << id;
  }
  // Two kinds of bad input give null: XML that does not parse, here an unclosed element, and below
  // it well-formed XML whose root is not an svg element.
  EXPECT_EQ(LoquenLookAndFeel::parseIcon("<svg><g></svg>", juce::Colours::red), nullptr);
  EXPECT_EQ(LoquenLookAndFeel::parseIcon("<html/>", juce::Colours::red), nullptr);
}

TEST(LoquenLookAndFeel, FocusRingOnlyOnTheFocusedButton) {
  // setSize comes last in the constructor because it calls resized at once, which places both
  // buttons.
  struct Pair : juce::Component {
    Pair() {
      addAndMakeVisible(first);
      addAndMakeVisible(second);
      setSize(220, 40);
    }
    void resized() override {
      first.setBounds(0, 0, 100, 30);
      second.setBounds(110, 0, 100, 30);
    }
    juce::TextButton first{"first"}, second{"second"};
  } pair;
  LoquenLookAndFeel lookAndFeel;
  pair.setLookAndFeel(&lookAndFeel);
  WindowHost host(pair);
  pair.first.grabKeyboardFocus();
  // Focus may arrive only after the window system has answered, so messages are pumped for up to
  // two seconds. The pixel checks mean nothing without focus, hence an assertion.
  ASSERT_TRUE(pumpUntil([&] { return pair.first.hasKeyboardFocus(true); }, 2000));
  const auto image = pair.createComponentSnapshot(pair.getLocalBounds());
  // Both points lie on the top edge, halfway along a button: the first spans x 0 to 100, the
  // second 110 to 210.
  EXPECT_EQ(image.getPixelAt(50, 0), lookAndFeel.findColour(1035));
  EXPECT_NE(image.getPixelAt(160, 0), lookAndFeel.findColour(1035));
  writeSnapshot(pair, "focus-ring", "look_and_feel");
  pair.setLookAndFeel(nullptr);
}

TEST(LoquenLookAndFeel, OwnTableHeaderIsFilledOverItsTopRowsOnly) {
  // Combines JUCE's header with the LoquenTableHeader interface and answers its two questions:
  // each column is drawn, in a 14-point font.
  struct Header : juce::TableHeaderComponent, loquen::LoquenTableHeader {
    bool shouldDrawColumnHeader(int) const override { return true; }
    juce::Font getColumnHeaderFont() const override { return juce::Font(14.0f); }
  } header;
  LoquenLookAndFeel lookAndFeel;
  header.setLookAndFeel(&lookAndFeel);
  // A colour set on the component itself takes precedence over the look-and-feel's, so pure red
  // marks exactly what the background fill covers.
  header.setColour(juce::TableHeaderComponent::backgroundColourId, juce::Colours::red);
  header.addColumn("Track", 1, 80);
  header.addColumn("Text", 2, 120);
  header.setSize(200, 30);
  const auto image = header.createComponentSnapshot(header.getLocalBounds());
  // Of the 30 rows, 0 to 27 are filled and the last two are not. Rows 0 and 27 are checked at x
  // 40, the middle of the 80-pixel first column.
  EXPECT_EQ(image.getPixelAt(40, 0), juce::Colours::red);
  EXPECT_EQ(image.getPixelAt(40, 27), juce::Colours::red);
  EXPECT_NE(image.getPixelAt(40, 28), juce::Colours::red);
  EXPECT_NE(image.getPixelAt(40, 29), juce::Colours::red);
  header.setLookAndFeel(nullptr);
}

TEST(LoquenLookAndFeel, ArialTextHasGlyphOutlines) {
  TestLookAndFeel lookAndFeel;
  // JUCE finds a font's typeface through the default look-and-feel, so it has to be installed
  // before text is laid out.
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  juce::GlyphArrangement glyphs;
  glyphs.addLineOfText(LoquenLookAndFeel::getParameterLabelFont(), "Speed", 0, 0);
  juce::Path outline;
  glyphs.createPath(outline);
  // The path stays empty if the face found for the font has no outlines for these letters.
  EXPECT_FALSE(outline.isEmpty()) << "install fonts-liberation2 (scripts/setup.sh)";
  lookAndFeel.playAlertSound();
  EXPECT_EQ(lookAndFeel.alertSounds, 1);
  // Passing null brings back JUCE's own default; otherwise it would keep pointing at a local
  // object that is about to go.
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

TEST(LoquenLookAndFeel, JapaneseTextOnTheArialPathIsDrawnInTheUiFace) {
  TestLookAndFeel lookAndFeel;
  juce::MemoryBlock fontData;
  const auto fontFile = loquen::test::installationLayout().getChildFile("font/NotoSansCJKjp-Regular.otf");
  // This assertion leaves the test early, which is harmless here because the default look-and-feel
  // has not been replaced yet.
  ASSERT_TRUE(fontFile.loadFileAsData(fontData)) << "install fonts-noto-cjk (scripts/setup.sh)";
  lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()));
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

  // Lays the text out in the given font and returns its shape. Two shapes can then be compared
  // through toString.
  const auto outlineOf = [](const juce::Font& font, const juce::String& text) {
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0, 0);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
  };
  const auto arial = LoquenLookAndFeel::getParameterLabelFont();
  // fromUTF8 is needed because JUCE's plain string constructor expects ASCII.
  const auto name = juce::String::fromUTF8("\xe6\x9d\xb1\xe5\x8c\x97\xe3\x82\xa4\xe3\x82\xbf\xe3\x82\xb3");
  const auto chosen = lookAndFeel.getFontForText(arial, name);
  EXPECT_EQ(chosen.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
  const auto drawn = outlineOf(chosen, name);
  EXPECT_FALSE(drawn.isEmpty());
  // The substitute face would draw five "missing glyph" boxes instead.
  EXPECT_NE(drawn.toString(), outlineOf(arial, name).toString());
  // Latin text stays in the face asked for, so the choice depends on the text and not on the font
  // alone.
  EXPECT_EQ(lookAndFeel.getFontForText(arial, "Speed").getTypefaceName(), "Arial");
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

// The stock and shared widgets in one theme, for a look by eye.
struct WidgetGallery : juce::Component {
  WidgetGallery() {
    // The list's type is spelled out because the pointers have different types and only share the
    // Component base.
    for (auto* c : std::initializer_list<juce::Component*>{&text, &tick, &radio, &combo, &linear, &bar, &scale, &pan,
                                                           &volume, &solo, &mute, &menu})
      addAndMakeVisible(c);
    tick.setToggleState(true, juce::dontSendNotification);
    radio.setRadioGroupId(1);
    radio.setToggleState(true, juce::dontSendNotification);
    combo.addItem("Dark Mode", 1);
    combo.setSelectedId(1);
    linear.setValue(0.3);
    bar.setValue(0.6);
    // The range goes first because setValue clamps to the current one, and -0.4 needs a range that
    // reaches below zero. Within -1 to 1 it lies at (-0.4 + 1) / 2 = 0.3 of the way.
    pan.setRange(-1.0, 1.0);
    pan.setValue(-0.4);
    volume.setValue(0.7);
    solo.setToggleState(true, juce::dontSendNotification);
    setSize(420, 200);
  }
  void resized() override {
    text.setBounds(10, 10, 90, 26);
    tick.setBounds(110, 10, 90, 26);
    radio.setBounds(210, 10, 90, 26);
    combo.setBounds(310, 10, 100, 26);
    linear.setBounds(10, 50, 190, 26);
    bar.setBounds(210, 50, 200, 26);
    scale.setBounds(10, 90, 190, 20);
    pan.setBounds(210, 90, 95, 20);
    volume.setBounds(315, 90, 95, 20);
    solo.setBounds(10, 130, 26, 22);
    mute.setBounds(40, 130, 26, 22);
    menu.setBounds(80, 126, 30, 30);
  }
  // Looks the colour up at paint time, so the background follows a theme switch with a repaint
  // alone.
  void paint(juce::Graphics& g) override { g.fillAll(findColour(1034)); }

  juce::TextButton text{"Export"};
  juce::ToggleButton tick{"Loop"}, radio{"WAV"};
  juce::ComboBox combo;
  juce::Slider linear{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
  juce::Slider bar{juce::Slider::LinearBar, juce::Slider::TextBoxBelow};
  loquen::LoquenScaleSlider scale{false};
  loquen::PanSlider pan{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
  loquen::VolumeSlider volume{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
  loquen::SoloMuteButton solo{true}, mute{false};
  loquen::MenuButton menu{"menu button"};
};

TEST(LoquenLookAndFeel, WidgetGalleryInBothThemes) {
  LoquenLookAndFeel lookAndFeel;
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  {
    // The inner scope destroys the window and the widgets before the default look-and-feel they
    // draw with is taken away.
    WidgetGallery gallery;
    WindowHost host(gallery);
    for (bool dark : {true, false}) {
      lookAndFeel.setDarkMode(dark);
      // Sent after each switch so that widgets holding copies of colours renew them before the
      // snapshot.
      loquen::sendLookAndFeelChangeToAllWindows();
      EXPECT_TRUE(writeSnapshot(gallery, dark ? "widgets-dark" : "widgets-light", "look_and_feel").existsAsFile());
    }
  }
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

// Icons in both themes and the accent-label states, for a look by eye.
TEST(LoquenLookAndFeel, Gallery) {
  struct Gallery : juce::Component {
    // Width 33 * 28 = 924 gives each icon a 28-pixel cell. Height 96 holds two icon rows, 56
    // pixels, and 40 for the labels, which stand at y 62 to 86.
    explicit Gallery(LoquenLookAndFeel& lnf) : lookAndFeel(lnf) { setSize(33 * 28, 28 * 2 + 40); }
    void paint(juce::Graphics& g) override {
      for (int row = 0; row < 2; ++row) {
        // Painting changes the theme of the shared look-and-feel: row 0 is dark, row 1 light. The
        // switch must precede findColour and createIcon, which take their colours from the current
        // theme.
        lookAndFeel.setDarkMode(row == 0);
        g.setColour(lookAndFeel.findColour(1118));
        g.fillRect(0, row * 28, getWidth(), 28);
        for (int id = 1; id <= 33; ++id)
          if (auto icon = lookAndFeel.createIcon(id))
            icon->drawWithin(g, juce::Rectangle<float>((id - 1) * 28.0f, row * 28.0f, 28, 28).reduced(4),
                             juce::RectanglePlacement::centred, 1.0f);
      }
      // Row 1 left the light theme on. The labels are drawn in the dark one, and each paint ends
      // in it.
      lookAndFeel.setDarkMode(true);
      juce::Label label;
      label.setFont(juce::Font(12.0f));
      // Goes through all 32 combinations of five flag bits, with the number as the label's text.
      // The last label spans x 870 to 894 and so still fits the width.
      for (int flags = 0; flags < 32; ++flags) {
        label.setText(juce::String(flags), juce::dontSendNotification);
        label.setBounds(flags * 28 + 2, 62, 24, 24);
        // Restores the origin after each label. Without it the offsets would add up: the second
        // label would start at x 2 + 30 = 32 and y 124, below the 96-pixel picture.
        juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(label.getPosition());
        lookAndFeel.drawSyllableLabel(g, label, flags);
      }
    }
    LoquenLookAndFeel& lookAndFeel;
  };
  LoquenLookAndFeel lookAndFeel;
  Gallery gallery(lookAndFeel);
  const auto file = writeSnapshot(gallery, "icons-and-labels", "look_and_feel");
  EXPECT_TRUE(file.existsAsFile());
}

}  // namespace
