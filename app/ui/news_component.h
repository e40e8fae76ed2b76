#pragma once

// The news list shown in a call-out box from the news button: a header, and
// below it a scrolling column of items, each with its title, date, summary
// and link and a dot button that marks it read or unread. The read flags
// reach the caller only when the list closes, through onClose.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "ui/news_list.h"

namespace loquen {

class NewsItemComponent : public juce::Component {
 public:
  NewsItemComponent(const NewsInformation& information, bool read, const juce::Font& font,
                    const juce::String& language);
  ~NewsItemComponent() override = default;

  void paint(juce::Graphics& g) override;
  void resized() override;

  // The height the item needs at width `width` (at least 100).
  int getHeightForWidth(int width) const;

  bool isRead() const noexcept { return read; }
  const NewsInformation& getInformation() const noexcept { return information; }
  juce::ShapeButton& getUnreadButton() noexcept { return unreadButton; }
  juce::HyperlinkButton& getLink() noexcept { return link; }

 private:
  class LinkButton : public juce::HyperlinkButton {
   public:
    LinkButton(NewsItemComponent& owner, const juce::String& address);
    void clicked() override;

   private:
    NewsItemComponent& owner;
  };

  juce::TextLayout layoutTitle(float width) const;
  juce::TextLayout layoutDate(float width) const;
  juce::TextLayout layoutSummary(float width) const;
  void updateUnreadTooltip();

  NewsInformation information;
  bool read;
  juce::ShapeButton unreadButton;
  LinkButton link;
  juce::Font font;
  juce::String language;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewsItemComponent)
};

class NewsContent : public juce::Component {
 public:
  NewsContent(const NewsList& news, const juce::Array<int>& readIds, const juce::Font& font,
              const juce::String& language, int minimumHeight);
  ~NewsContent() override = default;

  void paint(juce::Graphics& g) override;
  void resized() override;

  int getNumItems() const noexcept { return items.size(); }
  NewsItemComponent* getItem(int index) const noexcept { return items[index]; }

 private:
  juce::OwnedArray<NewsItemComponent> items;
  int minimumHeight;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewsContent)
};

class NewsComponent : public juce::Component {
 public:
  NewsComponent(const NewsList& news, const juce::Array<int>& readIds, int width, int height, int headerHeight,
                const juce::Font& font, const juce::String& language);
  // Calls onClose with getReadIds().
  ~NewsComponent() override;

  void paint(juce::Graphics& g) override;
  void resized() override;

  // The ids of the items marked read, in item order.
  juce::Array<int> getReadIds() const;
  NewsContent* getContent() const;

  std::function<void(const juce::Array<int>&)> onClose;

 private:
  juce::Viewport viewport;
  int headerHeight;
  juce::Font font;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NewsComponent)
};

}  // namespace loquen
