/*
 * Fetches the catalogue and touches the cached file only once the reply has been accepted and
 * parsed as an array. The refresher does this once on its own thread, then posts its callback to
 * the message thread, where a shared flag tells whether the refresher still exists.
 */
#include "voices/voice_catalogue_cache.h"

namespace loquen {

bool VoiceCatalogueCache::refresh(OstrelApiClient& client, const juce::File& cacheFile) {
  juce::String body;
  if (client.requestVoiceCatalogue(body) != OstrelApiClient::success) return false;
  juce::var parsed;
  if (!juce::JSON::parse(body, parsed).wasOk() || !parsed.isArray()) return false;
  const auto temporary = cacheFile.getSiblingFile(cacheFile.getFileName() + ".tmp");
  if (!temporary.replaceWithText(body, false, false, "\n")) return false;
  if (!temporary.moveFileTo(cacheFile)) {
    temporary.deleteFile();
    return false;
  }
  return true;
}

VoiceCatalogueRefresher::VoiceCatalogueRefresher(OstrelApiClient& webClient, juce::File file,
                                                 std::function<void()> replaced)
    : juce::Thread("voice catalogue refresh"), client(webClient), cacheFile(std::move(file)),
      onReplaced(std::move(replaced)) {}

VoiceCatalogueRefresher::~VoiceCatalogueRefresher() {
  *alive = false;  // read only on the message thread, where this runs too
  // Waits without limit, because run() uses the client and file members.
  stopThread(-1);  // the request ends within the client's time-out
}

void VoiceCatalogueRefresher::run() {
  if (!VoiceCatalogueCache::refresh(client, cacheFile)) return;
  // Captures copies of flag and callback, never `this`, which may be gone when the message runs.
  juce::MessageManager::callAsync([flag = alive, callback = onReplaced] {
    if (*flag && callback) callback();
  });
}

}  // namespace loquen
