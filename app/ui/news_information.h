#pragma once

// One item of the maker's news: its id (the read state is kept by id), its
// texts in one or more languages, the address of the full article, the
// release date and the application version from which it is no longer shown.

#include <juce_core/juce_core.h>

namespace loquen {

class NewsInformation {
 public:
  // One language version of the item's texts.
  class LocaleInfo {
   public:
    LocaleInfo() = default;
    LocaleInfo(const LocaleInfo&) = default;
    LocaleInfo& operator=(const LocaleInfo&) = default;
    virtual ~LocaleInfo() = default;

    juce::String title;
    juce::String summary;
    juce::String languageName;
  };

  NewsInformation() = default;
  // Reads one element of the reply array; keys missing or of another type
  // keep their defaults (id -1, empty texts, the epoch).
  explicit NewsInformation(const juce::var& element);
  NewsInformation(const NewsInformation&) = default;
  NewsInformation& operator=(const NewsInformation&) = default;
  virtual ~NewsInformation() = default;

  // The title or summary for a wanted language ("ja", "en"...): the only
  // entry; else the first whose language begins with the same two letters
  // (ignoring case); else the first English one; else the first.
  juce::String getTitle(const juce::String& language) const;
  juce::String getSummary(const juce::String& language) const;

  // True when the item has no hidden-after version or that version is newer
  // than `version`.
  bool isShownForVersion(const juce::String& version) const;

  int getId() const noexcept { return id; }
  const juce::Array<LocaleInfo>& getLocales() const noexcept { return locales; }
  const juce::String& getUrl() const noexcept { return url; }
  juce::Time getReleasedAt() const noexcept { return releasedAt; }
  const juce::String& getHiddenAfterVersion() const noexcept { return hiddenAfterVersion; }

 private:
  const LocaleInfo* findLocale(const juce::String& language) const;

  int id = -1;
  juce::Array<LocaleInfo> locales;
  juce::String url;
  juce::Time releasedAt;
  juce::String hiddenAfterVersion;
};

}  // namespace loquen
