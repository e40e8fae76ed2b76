/*
 * Shows a scrolling list of news and tracks which items have been read. The panel builds a content
 * component from the news and the ids already read, and the content stacks its items at the
 * heights they compute for the current width. Each item holds its own read flag, changed by its
 * dot or its link. When the panel is destroyed, the flags are collected into a list of ids and
 * passed to onClose. Item painting, link placement and height calculation share the same margins
 * and must be changed together.
 */
#include "ui/news_component.h"

#include "app/platform/url_opener.h"
#include "ui/look_and_feel_pl.h"

#include <cmath>

namespace loquen {

namespace {

// Own colour ids of the base look-and-feel.
constexpr int accentColourId = 0;
constexpr int panelBackgroundColourId = 15;
constexpr int secondaryColourId = 21;

// Link row height relative to the font: a 14-pixel font gives 20 pixels.
constexpr float linkHeightFactor = 1.4285715f;

// Wraps at word boundaries. The width is raised to at least 1, so callers may pass zero or a
// negative width for very narrow components.
juce::TextLayout layoutText(const juce::String& text, const juce::Font& font, juce::Colour colour, float width,
                            juce::Justification justification = juce::Justification::topLeft) {
  juce::AttributedString attributed;
  attributed.setWordWrap(juce::AttributedString::byWord);
  attributed.setJustification(justification);
  attributed.append(text, font, colour);
  juce::TextLayout layout;
  layout.createLayout(attributed, juce::jmax(1.0f, width));
  return layout;
}

// "3 Mar 2024": the release date only.
juce::String formatDate(juce::Time time) { return time.formatted("%e %b %Y").trim(); }

}  // namespace

// ---- NewsItemComponent ----

NewsItemComponent::LinkButton::LinkButton(NewsItemComponent& owner, const juce::String& address)
    : juce::HyperlinkButton(address, juce::URL()), owner(owner) {}

// The base button was given an empty URL and uses the address only as its text, so the opening has
// to happen here.
void NewsItemComponent::LinkButton::clicked() {
  // Opened only when it is a web address; the item counts as read either way
  // the user asked for it.
  UrlOpener::open(owner.information.getUrl());
  owner.read = true;
}

NewsItemComponent::NewsItemComponent(const NewsInformation& info, bool isItemRead, const juce::Font& itemFont,
                                     const juce::String& wantedLanguage)
    : information(info),
      read(isItemRead),
      unreadButton("UnreadButton", juce::Colours::transparentBlack,
                   findLookAndFeel(nullptr).findColour(accentColourId).withAlpha(static_cast<juce::uint8>(76)),
                   findLookAndFeel(nullptr).findColour(accentColourId).withAlpha(static_cast<juce::uint8>(153))),
      link(*this, info.getUrl()),
      font(itemFont),
      language(wantedLanguage) {
  auto& lookAndFeel = findLookAndFeel(nullptr);
  const juce::Colour accent = lookAndFeel.findColour(accentColourId);
  juce::Path dot;
  // An 11-pixel circle with 2 pixels free on each side fills the 15-pixel square that resized
  // gives the button.
  dot.addEllipse(2.0f, 2.0f, 11.0f, 11.0f);
  unreadButton.setShape(dot, true, true, false);
  unreadButton.setClickingTogglesState(true);
  // The toggle is on for unread, the inverse of the read flag, so an unread item starts with the
  // full accent colour.
  unreadButton.setToggleState(!read, juce::dontSendNotification);
  unreadButton.shouldUseOnColours(true);
  // Darkens the colour channels but keeps the alpha: a channel of 0.5 becomes 0.3125 with the
  // factor 0.625.
  const auto scaled = [accent](float factor) {
    return juce::Colour::fromFloatRGBA(accent.getFloatRed() * factor, accent.getFloatGreen() * factor,
                                       accent.getFloatBlue() * factor, accent.getFloatAlpha());
  };
  unreadButton.setOnColours(accent, scaled(0.7692308f), scaled(0.625f));
  unreadButton.setOutline(lookAndFeel.findColour(secondaryColourId), 1.5f);
  updateUnreadTooltip();
  unreadButton.onClick = [this] {
    read = !read;
    updateUnreadTooltip();
    repaint();
  };
  addAndMakeVisible(unreadButton);

  link.setFont(font, false, juce::Justification::centredLeft);
  addAndMakeVisible(link);
}

void NewsItemComponent::updateUnreadTooltip() {
  unreadButton.setTooltip(read ? TRANS("Mark as unread") : TRANS("Mark as read"));
}

juce::TextLayout NewsItemComponent::layoutTitle(float width) const {
  return layoutText(information.getTitle(language), font.boldened(), findColour(juce::Label::textColourId), width);
}

juce::TextLayout NewsItemComponent::layoutDate(float width) const {
  return layoutText(formatDate(information.getReleasedAt()), font.withHeight(font.getHeight() - 2.0f),
                    findColour(juce::Label::textColourId).withAlpha(static_cast<juce::uint8>(0xcc)), width,
                    juce::Justification::centredRight);
}

juce::TextLayout NewsItemComponent::layoutSummary(float width) const {
  return layoutText(information.getSummary(language), font.withStyle(juce::Font::plain),
                    findColour(juce::Label::textColourId), width);
}

// Parts are drawn from top to bottom, each starting where the previous one ended. The unread tint
// is the accent colour at alpha 51, a fifth of full strength, laid over the panel background.
void NewsItemComponent::paint(juce::Graphics& g) {
  const int w = getWidth();
  const int h = getHeight();
  g.fillAll(findColour(panelBackgroundColourId));
  if (!read) g.fillAll(findColour(accentColourId).withAlpha(static_cast<juce::uint8>(51)));

  // The box runs from x 35 to 10 pixels before the right edge, leaving the left strip to the dot.
  // With 10 pixels of padding on both sides, the text starts at 45 and is 65 narrower than the
  // item.
  const juce::Rectangle<float> box(35.0f, 10.0f, static_cast<float>(juce::jmax(0, w - 45)),
                                   static_cast<float>(juce::jmax(0, h - 20)));
  g.setColour(findColour(secondaryColourId));
  g.drawRoundedRectangle(box, 5.0f, 1.0f);

  const float textWidth = box.getWidth() - 20.0f;
  if (textWidth <= 0.0f) return;
  float y = 20.0f;
  const float bottom = static_cast<float>(h);
  const auto drawPart = [&](const juce::TextLayout& layout) {
    // The height passed on is cut to what is left above the bottom edge and never goes below zero.
    const float height = juce::jmin(layout.getHeight(), juce::jmax(0.0f, bottom - y));
    layout.draw(g, {45.0f, y, textWidth, height});
    y += height;
  };
  drawPart(layoutTitle(textWidth));
  drawPart(layoutDate(textWidth));
  y += 10.0f;
  drawPart(layoutSummary(textWidth));
}

// The link sits at the bottom of the box, its lower edge 20 pixels above the item's. In a very low
// item its height shrinks, down to zero.
void NewsItemComponent::resized() {
  unreadButton.setBounds(10, 10, 15, 15);
  const int boxWidth = juce::jmax(0, getWidth() - 45);
  const int innerBottom = getHeight() - 20;
  const int linkHeight = juce::jmin(juce::jmax(0, innerBottom), static_cast<int>(font.getHeight() * linkHeightFactor));
  link.setBounds(45, innerBottom - linkHeight, juce::jmax(0, boxWidth - 20), linkHeight);
}

// Adds up what paint and resized use: link row, 20 pixels above and below, title, date, a 10-pixel
// gap and the summary. With a 14-pixel font and parts of 17, 15 and 34 this is 20 + 40 + 17 + 15 +
// 10 + 34 = 136. Short items are raised to 100.
int NewsItemComponent::getHeightForWidth(int width) const {
  const float textWidth = static_cast<float>(width - 65);
  const float height = font.getHeight() * linkHeightFactor + 40.0f + layoutTitle(textWidth).getHeight() +
                       layoutDate(textWidth).getHeight() + 10.0f + layoutSummary(textWidth).getHeight();
  return juce::jmax(100, static_cast<int>(std::floor(height)));
}

// ---- NewsContent ----

NewsContent::NewsContent(const NewsList& news, const juce::Array<int>& readIds, const juce::Font& font,
                         const juce::String& language, int minimum)
    : minimumHeight(minimum) {
  // Items keep the order of the news list, and an item starts as read when its id is among
  // readIds.
  for (const NewsInformation& information : news.getItems()) {
    auto* item = items.add(new NewsItemComponent(information, readIds.contains(information.getId()), font, language));
    addAndMakeVisible(item);
  }
}

void NewsContent::paint(juce::Graphics& g) {
  g.fillAll(findColour(panelBackgroundColourId));
  if (items.isEmpty()) {
    g.setColour(findColour(juce::Label::textColourId));
    g.drawText(TRANS("No new arrivals."), getLocalBounds(), juce::Justification::centred, true);
  }
}

// The width is given from outside and the height follows from it. The minimum keeps a short list
// filling the visible area: items of 136 and 100 with a minimum of 400 give 400.
void NewsContent::resized() {
  int y = 0;
  for (auto* item : items) {
    const int height = item->getHeightForWidth(getWidth());
    item->setBounds(0, y, getWidth(), height);
    y += height;
  }
  const int wanted = juce::jmax(y, minimumHeight);
  // setSize calls resized again. The width is the same, so the second pass finds the same height
  // and stops; without the comparison the intent would be hidden.
  if (getHeight() != wanted) setSize(getWidth(), wanted);
}

// ---- NewsComponent ----

NewsComponent::NewsComponent(const NewsList& news, const juce::Array<int>& readIds, int width, int height,
                             int header, const juce::Font& itemFont, const juce::String& language)
    : headerHeight(header), font(itemFont) {
  setName("NewsComponent");
  addAndMakeVisible(viewport);
  auto content = std::make_unique<NewsContent>(news, readIds, font, language, height - headerHeight);
  // Setting the width makes the content lay out its items and choose its real height, which the
  // scroll bar check below relies on.
  content->setSize(width, juce::jmax(0, height - headerHeight));
  auto* contentPointer = content.release();
  // Passing true hands ownership to the viewport, so the unique_ptr has to release the content
  // first.
  viewport.setViewedComponent(contentPointer, true);
  setSize(width, height);
  // A vertical bar takes space from the content, so the content is narrowed and its text wraps
  // again: 400 wide with a 14-pixel bar leaves 386. This must follow setSize, which gives the
  // viewport its bounds.
  if (viewport.isVerticalScrollBarShown() && contentPointer->getHeight() > height - headerHeight)
    contentPointer->setSize(width - viewport.getScrollBarThickness(), contentPointer->getHeight());
}

// Members are destroyed after this body, so the viewport and its items can still be read here.
// onClose is optional.
NewsComponent::~NewsComponent() {
  if (onClose) onClose(getReadIds());
}

NewsContent* NewsComponent::getContent() const { return dynamic_cast<NewsContent*>(viewport.getViewedComponent()); }

// Only items on display are reported. An id that was passed in as read but matches no item of the
// list is not returned.
juce::Array<int> NewsComponent::getReadIds() const {
  juce::Array<int> ids;
  if (auto* content = getContent())
    for (int i = 0; i < content->getNumItems(); ++i)
      if (content->getItem(i)->isRead()) ids.add(content->getItem(i)->getInformation().getId());
  return ids;
}

void NewsComponent::paint(juce::Graphics& g) {
  g.fillAll(findColour(panelBackgroundColourId));
  g.setColour(findColour(secondaryColourId));
  // The separator is one pixel high and centred on the header's lower edge: a header of 50 puts it
  // from 49.5 to 50.5.
  g.fillRect(juce::Rectangle<float>(10.0f, static_cast<float>(headerHeight) - 0.5f,
                                    static_cast<float>(getWidth() - 20), 1.0f));
  g.setColour(findColour(juce::Label::textColourId));
  g.setFont(font.boldened());
  g.drawText(TRANS("New Arrivals"),
             juce::Rectangle<int>(10, 10, juce::jmax(0, getWidth() - 20),
                                  juce::jmax(0, juce::jmin(getHeight(), headerHeight) - 20)),
             juce::Justification::centredLeft, true);
}

// The header strip keeps its height and the viewport takes the rest, down to zero when the panel
// is lower than the header.
void NewsComponent::resized() {
  viewport.setBounds(0, headerHeight, getWidth(), juce::jmax(0, getHeight() - headerHeight));
}

}  // namespace loquen
