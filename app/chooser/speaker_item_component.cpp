/*
 * Measures and paints one speaker row of the popup. The constructor copies the localized infos and
 * sizes, while the name, the enabled state and the picture are read from the menu item at each
 * call. getIdealSize asks for a width that fits the picture and the texts, and paint then divides
 * whatever width the menu really gives. Both take their second name from getShownLocalizedInfo and
 * shrink the menu font by the same amounts, 1.5 for the name and 5 for the small texts, so change
 * them together.
 */
#include "chooser/speaker_item_component.h"

#include "settings/loquen_config.h"
#include "chooser/chooser_pictures.h"
#include "ui/loquen_look_and_feel.h"
#include "chooser/speaker_selection_box.h"

namespace loquen {

namespace {

constexpr int entryBackgroundColourId = 16;

// Rounds up, so that a text measuring 80.2 gets 81 pixels and not 80.
int ceilWidth(const juce::Font& font, const juce::String& text) {
  return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

}  // namespace

SpeakerItemComponent::SpeakerItemComponent(SpeakerSelectionBox& owner, const juce::String& language,
                                           const juce::String& speakerLanguageName,
                                           const std::vector<LocalizedInfo>& infos, int picture, int height)
    : juce::PopupMenu::CustomComponent(true),
      box(owner),
      displayLanguage(language),
      speakerLanguage(speakerLanguageName),
      localizedInfos(infos),
      pictureWidth(picture),
      entryHeight(height) {}

// Keeps the former display language when the editor has no settings.
void SpeakerItemComponent::lookAndFeelChanged() {
  if (LoquenConfig* settings = box.getEditor().getChooserSettings())
    displayLanguage = settings->getEffectiveDisplayLanguage();
}

const LocalizedInfo* SpeakerItemComponent::getShownLocalizedInfo() const {
  if (localizedInfos.empty()) return nullptr;
  if (localizedInfos.size() == 1) return &localizedInfos.front();
  // Compares the first two characters of the info's language, so "ja-JP" matches a display
  // language of "ja". The returned pointer refers to this component's own vector and lives as long
  // as the component.
  for (const LocalizedInfo& info : localizedInfos)
    if (info.language.substring(0, 2) == displayLanguage) return &info;
  return &localizedInfos.front();
}

void SpeakerItemComponent::getIdealSize(int& idealWidth, int& idealHeight) {
  const juce::Font font = getLookAndFeel().getPopupMenuFont();
  const juce::Font nameFont = font.withHeight(font.getHeight() - 1.5f);
  const juce::Font smallFont = font.withHeight(font.getHeight() - 5.0f);
  // Space for the arrow and the gaps beside the text. A font height of 20 gives 20 * 0.6 + 10 =
  // 22.
  const int indent = static_cast<int>(font.getHeight() * 0.6f + 10.0f);
  const juce::String text = getItem() != nullptr ? getItem()->text : juce::String();
  // The text part is at least pictureWidth - 4 wide. With a picture width of 106 and an indent of
  // 22, a name of 60 gives max(102, 82) = 102 and a total of 204, while a name of 100 gives 122
  // and a total of 224.
  int c = juce::jmax(pictureWidth - 4, indent + ceilWidth(nameFont, text));
  c = juce::jmax(c, indent + ceilWidth(smallFont, speakerLanguage));
  if (const LocalizedInfo* shown = getShownLocalizedInfo()) c = juce::jmax(c, indent + ceilWidth(smallFont, shown->name));
  idealWidth = pictureWidth + c - 4;
  idealHeight = entryHeight;
}

void SpeakerItemComponent::paint(juce::Graphics& g) {
  const juce::PopupMenu::Item* item = getItem();
  if (item == nullptr) return;
  const int width = getWidth();
  const int height = getHeight();
  // A disabled entry is never drawn highlighted, even with the mouse over it.
  const bool highlighted = isItemHighlighted() && item->isEnabled;

  g.setColour(highlighted ? findColour(juce::PopupMenu::highlightedBackgroundColourId)
                          : findColour(entryBackgroundColourId));
  g.fillRect(getLocalBounds().reduced(1));

  // The jmin and jmax keep the box inside a row narrower than the picture and stop its width from
  // going negative. At the usual picture width of 106 it is 100 wide.
  const int pictureBoxWidth = juce::jmax(0, juce::jmin(width - 4, pictureWidth - 6));
  const juce::Rectangle<float> pictureBox(2.0f, 2.0f, static_cast<float>(pictureBoxWidth),
                                          static_cast<float>(juce::jmax(0, height - 4)));
  g.setColour(juce::Colours::white);
  g.fillRect(pictureBox);
  if (item->image != nullptr) {
    item->image->drawWithin(g, pictureBox, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                            1.0f);
  } else {
    g.setOpacity(1.0f);
    g.drawImageWithin(ChooserPictures::getDefaultSpeakerPicture(), 2, 2, pictureBoxWidth, juce::jmax(0, height - 4),
                      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
  }

  juce::Colour textColour = highlighted ? findColour(juce::PopupMenu::highlightedTextColourId)
                                        : findColour(juce::PopupMenu::textColourId);
  if (!highlighted && !item->isEnabled) textColour = textColour.withMultipliedAlpha(0.5f);

  const juce::Font font = getLookAndFeel().getPopupMenuFont();
  const float arrowSize = font.getHeight() * 0.6f;
  const float freeWidth = static_cast<float>(width - 4 - pictureBoxWidth);
  // The arrow stands at the right end of the space beside the picture. For a row 204 wide and a
  // font height of 20 the free width is 100 and the arrow starts at 102 + 100 - 12 = 190. When
  // less than the arrow's size is free, it starts at the picture's right edge.
  const float arrowX = static_cast<float>(pictureBoxWidth + 2) + freeWidth - juce::jmin(freeWidth, arrowSize);
  const float centre = static_cast<float>(height - 4) / 2.0f + 2.0f;
  juce::Path arrow;
  arrow.addTriangle(arrowX, centre - arrowSize / 2.0f, arrowX + 0.6f * arrowSize, centre, arrowX,
                    centre + arrowSize / 2.0f);
  g.setColour(textColour);
  g.fillPath(arrow);

  const int textLeft = pictureBoxWidth + 2 + 3;
  // The texts end where the arrow begins. They all share this area and are kept apart by
  // justification alone: name at the top, localized name in the middle, language at the bottom.
  const juce::Rectangle<int> textArea(textLeft, 2, juce::jmax(0, static_cast<int>(arrowX) - textLeft),
                                      juce::jmax(0, height - 4));
  // Names in Japanese need a face that has their glyphs.
  auto* application = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel());
  const auto fontFor = [application](const juce::Font& wanted, const juce::String& text) {
    return application != nullptr ? application->getFontForText(wanted, text) : wanted;
  };
  g.setFont(fontFor(font.withHeight(font.getHeight() - 1.5f), item->text));
  g.drawFittedText(item->text, textArea, juce::Justification::topLeft, 1);
  const juce::Font smallFont = font.withHeight(font.getHeight() - 5.0f);
  g.setFont(smallFont);
  if (const LocalizedInfo* shown = getShownLocalizedInfo()) {
    g.setFont(fontFor(smallFont, shown->name));
    g.drawFittedText(shown->name, textArea, juce::Justification::centredLeft, 1);
    g.setFont(smallFont);
    g.drawFittedText(speakerLanguage, textArea, juce::Justification::bottomLeft, 1);
  } else {
    // Without a localized name the language moves up into the empty middle row.
    g.drawFittedText(speakerLanguage, textArea, juce::Justification::centredLeft, 1);
  }
}

}  // namespace loquen
