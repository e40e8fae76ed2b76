#include "ui/news_information.h"

#include "common/common_utilities.h"

#include <limits>

namespace loquen {

namespace {

juce::String textOf(const juce::var& value) { return value.isString() ? value.toString() : juce::String(); }

bool isInteger(const juce::var& value) { return value.isInt() || value.isInt64(); }

bool sameTwoLetters(const juce::String& a, const juce::String& b) {
  return a.substring(0, 2).equalsIgnoreCase(b.substring(0, 2));
}

}  // namespace

NewsInformation::NewsInformation(const juce::var& element) {
  const juce::var idValue = element.getProperty("id", {});
  if (isInteger(idValue)) {
    const juce::int64 wide = static_cast<juce::int64>(idValue);
    // Ids outside 32 bits cannot be stored as read ids; they count as missing.
    if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
      id = static_cast<int>(wide);
  }
  if (const juce::Array<juce::var>* entries = element.getProperty("newsinformations", {}).getArray()) {
    for (const juce::var& entry : *entries) {
      const juce::var language = entry.getProperty("language", {});
      auto* languageObject = language.getDynamicObject();
      if (languageObject == nullptr || !languageObject->hasProperty("name")) continue;
      const juce::var name = languageObject->getProperty("name");
      if (name.isMethod()) continue;
      LocaleInfo info;
      info.title = textOf(entry.getProperty("title", {}));
      info.summary = textOf(entry.getProperty("summary_gui", {}));
      info.languageName = textOf(name);
      locales.add(info);
    }
  }
  url = textOf(element.getProperty("url", {}));
  const juce::String released = textOf(element.getProperty("released_at", {}));
  if (released.isNotEmpty()) releasedAt = juce::Time::fromISO8601(released);
  hiddenAfterVersion = textOf(element.getProperty("hidden_after_this_version", {}));
}

const NewsInformation::LocaleInfo* NewsInformation::findLocale(const juce::String& language) const {
  if (locales.isEmpty()) return nullptr;
  if (locales.size() == 1) return &locales.getReference(0);
  for (const LocaleInfo& info : locales)
    if (sameTwoLetters(info.languageName, language)) return &info;
  for (const LocaleInfo& info : locales)
    if (sameTwoLetters(info.languageName, "en")) return &info;
  return &locales.getReference(0);
}

juce::String NewsInformation::getTitle(const juce::String& language) const {
  const LocaleInfo* info = findLocale(language);
  return info != nullptr ? info->title : juce::String();
}

juce::String NewsInformation::getSummary(const juce::String& language) const {
  const LocaleInfo* info = findLocale(language);
  return info != nullptr ? info->summary : juce::String();
}

bool NewsInformation::isShownForVersion(const juce::String& version) const {
  return hiddenAfterVersion.isEmpty() || CommonUtilities::compareVersions(hiddenAfterVersion, version) > 0;
}

}  // namespace loquen
