#pragma once

// The maker's news as the editor downloads it once at start-up: the items of
// the reply in reply order, without those hidden for this application
// version. The request is a GET of "news/" under the web service's API base
// with the installation id, the news credential (Basic) and the engine type;
// it waits at most 2 s for a connection and for each part of the reply.
//
//   NewsList news;
//   news.setCredential(config.getWebServiceCredential());
//   news.download(config.getWebServiceBaseUrl(), "PLLoquen");

#include <juce_core/juce_core.h>

#include <vector>

#include "ui/news_information.h"

namespace loquen {

class NewsList {
 public:
  static constexpr int connectTimeoutMs = 2000;
  // Replies announcing more than this many bytes are not read (no news).
  static constexpr int maxReplyBytes = 1 << 20;
  static constexpr const char* applicationVersion = "1.3.10.0";

  NewsList() = default;
  virtual ~NewsList() = default;

  // "user:password" of the news request; never logged.
  void setCredential(const juce::String& userColonPassword) { credential = userColonPassword; }
  // CA certificates to check the service against; empty: the system store.
  void setCaFile(const juce::File& file) { caFile = file; }

  // Empties the list, downloads the news and fills it; true when a reply of
  // status 200 arrived whole and parsed as a JSON array.
  bool download(const juce::String& baseAddress, const juce::String& engineType);

  // Fills the list from a parsed reply; false when it is not an array.
  bool setFromJson(const juce::var& reply);

  // The extra header lines of the request, CR LF joined.
  juce::String makeRequestHeaders(const juce::String& engineType) const;

  // Whether some item's id is not in `readIds`.
  bool hasNewArrivals(const juce::Array<int>& readIds) const;

  const std::vector<NewsInformation>& getItems() const noexcept { return items; }
  int size() const noexcept { return static_cast<int>(items.size()); }
  void clear() { items.clear(); }

 private:
  std::vector<NewsInformation> items;
  juce::String credential;
  juce::File caFile;
};

}  // namespace loquen
