#pragma once

// The processor's access to the maker's web service: the client, configured
// from the settings (API base = "web_service_base_url" + "/api/v1", reply
// keys, CA file), the downloader of voice, vocoder and picture files, and
// the background refresh of "voice_catalogue.json" in the user data folder.
//
//   LoquenWebServices services{settings};
//   services.startCatalogueRefresh(cacheFile, [](auto speakers) { ... });

#include <functional>
#include <memory>
#include <vector>

#include "voices/ostrel_api_client.h"
#include "voices/speaker_asset_downloader.h"
#include "voices/voice_catalogue_cache.h"

namespace loquen {

class LoquenConfig;

class LoquenWebServices {
 public:
  // Without settings the client has no base address and sends nothing.
  explicit LoquenWebServices(LoquenConfig* settings);
  ~LoquenWebServices();

  // Sets the client's base, reply keys and CA file from the settings.
  static void configure(OstrelApiClient& client, LoquenConfig& settings);

  OstrelApiClient& getClient() noexcept { return client; }
  SpeakerAssetDownloader& getDownloader() noexcept { return *downloader; }

  // Asks the service for the catalogue on a worker thread; when a verified
  // catalogue replaced `cacheFile`, `onReplaced` runs on the message thread
  // (never after this object is gone). A second call while one runs does
  // nothing.
  void startCatalogueRefresh(const juce::File& cacheFile, std::function<void()> onReplaced);
  bool isRefreshing() const { return refresher != nullptr && refresher->isRunning(); }

 private:
  OstrelApiClient client;
  std::unique_ptr<SpeakerAssetDownloader> downloader;
  std::unique_ptr<VoiceCatalogueRefresher> refresher;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenWebServices)
};

}  // namespace loquen
