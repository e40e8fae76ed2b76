#include "processor/web_services.h"

#include "settings/loquen_config.h"

namespace loquen {

LoquenWebServices::LoquenWebServices(LoquenConfig* settings) {
  if (settings != nullptr) configure(client, *settings);
  downloader = std::make_unique<SpeakerAssetDownloader>(client);
}

LoquenWebServices::~LoquenWebServices() {
  // The refresher's thread and the downloader's task use the client.
  refresher.reset();
  downloader.reset();
}

void LoquenWebServices::configure(OstrelApiClient& target, LoquenConfig& settings) {
  // An empty base setting leaves the client without an address.
  const juce::String base = settings.getWebServiceBase();
  target.setBaseUrl(base.isEmpty() ? juce::String() : settings.getWebServiceBaseUrl());
  target.setReplyKeys(settings.getWebServiceReplyKeys());
  target.setCaFile(settings.getWebServiceCaFile());
}

void LoquenWebServices::startCatalogueRefresh(const juce::File& cacheFile, std::function<void()> onReplaced) {
  if (isRefreshing()) return;
  refresher.reset();
  refresher = std::make_unique<VoiceCatalogueRefresher>(client, cacheFile, std::move(onReplaced));
  refresher->start();
}

}  // namespace loquen
