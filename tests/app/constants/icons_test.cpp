// Every icon is well-formed SVG (xmllint), becomes a drawable with its view
// box, and draws in its colour.

#include "app/support/app_test_support.h"
#include "constants/icons.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

// Runs every icon string through three checks driven by one table. An external parser judges the
// XML, JUCE turns it into a drawable whose area must equal the listed view box, and a 64-pixel
// rendering is counted pixel by pixel for coverage and colour. A last test draws the whole table
// into one picture file for a person to look at.
struct IconCase {
  const char* name;
  // A pointer and not a copy, so that this table can be initialised before the strings of another
  // source file are.
  const juce::String* svg;
  juce::Rectangle<float> viewBox;
  // Alpha, red, green, blue; the value each fully opaque pixel of the rendering must have.
  juce::uint32 colour;
};

// The on and off forms of solo and mute share a view box and are told apart here by colour.
const IconCase icons[] = {
    {"play", &loquen::Icons::play, {0, 0, 100, 100}, 0xffffffff},
    {"delete", &loquen::Icons::remove, {0, 0, 16, 21}, 0xffffffff},
    {"up", &loquen::Icons::up, {0, 0, 100, 100}, 0xffffffff},
    {"down", &loquen::Icons::down, {0, 0, 100, 100}, 0xffffffff},
    {"add", &loquen::Icons::add, {0, 0, 12, 12}, 0xffffffff},
    {"information", &loquen::Icons::information, {0, 0, 512, 512}, 0xffffffff},
    {"menu", &loquen::Icons::menu, {0, 0, 32, 32}, 0xffffffff},
    {"circle style", &loquen::Icons::circleStyle, {0, 0, 16, 15.9f}, 0xffffffff},
    {"bar style", &loquen::Icons::barStyle, {0, 0, 18, 15.9f}, 0xffffffff},
    {"download", &loquen::Icons::download, {0, 0, 10, 10}, 0xffffffff},
    {"solo off", &loquen::Icons::soloOff, {0, 0, 23, 19}, 0xffa0a0a0},
    {"solo on", &loquen::Icons::soloOn, {0, 0, 23, 19}, 0xff02020a},
    {"mute off", &loquen::Icons::muteOff, {0, 0, 23, 19}, 0xffa0a0a0},
    {"mute on", &loquen::Icons::muteOn, {0, 0, 23, 19}, 0xfffaeaea},
};

TEST(Icons, EachIsWellFormedSvg) {
  PLLOQUEN2_REQUIRE_TOOL("xmllint");
  for (const auto& icon : icons) {
    const auto file = loquen::test::testHome().getChildFile("icon.svg");
    ASSERT_TRUE(file.replaceWithText(*icon.svg));
    // The option --noout keeps the document itself out of the output, and 2>&1 brings the parser's
    // complaints into it for the failure message.
    const auto result = plloquen2::test::RunCommand(
        "xmllint --noout " + plloquen2::test::ShellQuote(file.getFullPathName().toStdString()) + " 2>&1");
    EXPECT_EQ(result.exitCode, 0) << icon.name << ": " << result.output;
  }
}

TEST(Icons, EachBecomesADrawableWithItsViewBoxAndDrawsInItsColour) {
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.name);
    auto xml = juce::XmlDocument::parse(*icon.svg);
    ASSERT_NE(xml, nullptr);
    auto drawable = juce::Drawable::createFromSVG(*xml);
    ASSERT_NE(drawable, nullptr);
    // The view box is kept as the content area, which only the composite kind of drawable has.
    auto* composite = dynamic_cast<juce::DrawableComposite*>(drawable.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->getContentArea(), icon.viewBox);

    // Drawn 64 pixels high, a fair part of the picture is covered, and the
    // fully covered pixels have the icon's colour.
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    {
      // The inner scope ends the drawing before the pixels are read.
      juce::Graphics g(image);
      // The icon is fitted into the square with its proportions kept: a 16 by 21 view box becomes
      // about 49 by 64 pixels.
      drawable->drawWithin(g, {0, 0, 64, 64}, juce::RectanglePlacement::centred, 1.0f);
    }
    int covered = 0, opaque = 0, inColour = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const auto pixel = image.getPixelAt(x, y);
        if (pixel.getAlpha() > 0) ++covered;
        // Partly covered edge pixels are left out of the colour check, since blending and rounding
        // can change their value.
        if (pixel.getAlpha() == 255) {
          ++opaque;
          if (pixel.getARGB() == icon.colour) ++inColour;
        }
      }
    // At least 205 of the 4096 pixels must be touched, and by the next check at most 3685.
    EXPECT_GT(covered, 64 * 64 / 20);
    EXPECT_LT(covered, 64 * 64 * 9 / 10);  // a transparent ground around the drawing
    // Without this an icon with no opaque pixel would pass the colour check as 0 equals 0.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(inColour, opaque);
  }
}

// A strip of all icons on a mid-grey ground, for a look by eye.
TEST(Icons, SnapshotOfAllIcons) {
  constexpr int cell = 48;
  // Fourteen icons make a strip of 672 by 48 pixels.
  juce::Image strip(juce::Image::ARGB, cell * static_cast<int>(std::size(icons)), cell, true);
  {
    juce::Graphics g(strip);
    // Grey, so that both the white icons and the nearly black one stand out.
    g.fillAll(juce::Colour(0xff707078));
    int x = 0;
    for (const auto& icon : icons) {
      auto drawable = juce::Drawable::createFromSVG(*juce::XmlDocument::parse(*icon.svg));
      // The margin of 6 on every side leaves 36 by 36 pixels for the icon.
      drawable->drawWithin(g, juce::Rectangle<float>(static_cast<float>(x), 0, cell, cell).reduced(6),
                           juce::RectanglePlacement::centred, 1.0f);
      x += cell;
    }
  }
  const auto folder = juce::File(juce::SystemStats::getEnvironmentVariable("PLLOQUEN2_BINARY_DIR", {}))
                          .getChildFile("gui-snapshots");
  ASSERT_TRUE(folder.createDirectory());
  const auto file = folder.getChildFile("icons.png");
  // A JUCE output stream appends to an existing file, so the picture of an earlier run has to go
  // first.
  file.deleteFile();
  juce::FileOutputStream out(file);
  ASSERT_TRUE(out.openedOk());
  EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(strip, out));
}

}  // namespace
