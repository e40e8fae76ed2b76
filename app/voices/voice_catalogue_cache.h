#pragma once

// Keeps "voice_catalogue.json" of the user data folder up to date: asks the
// web service for the speaker catalogue and, when the reply is verified and
// is a JSON array, replaces the file (temporary file, then rename). A failed
// or unverified reply leaves the file as it was, so installed voices stay
// usable offline.
//
//   VoiceCatalogueRefresher refresher{client, userData.getChildFile("voice_catalogue.json"),
//                                     [this] { reloadSpeakers(); }};
//   refresher.startThread();

#include "voices/ostrel_api_client.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace loquen {

class VoiceCatalogueCache {
 public:
  // Whether a verified catalogue replaced `cacheFile`.
  static bool refresh(OstrelApiClient& client, const juce::File& cacheFile);

  static constexpr const char* fileName = "voice_catalogue.json";

 private:
  VoiceCatalogueCache() = delete;
};

// Runs one refresh on its own thread; after a replacement it calls
// `onReplaced` on the message thread (not after the refresher is gone).
class VoiceCatalogueRefresher : private juce::Thread {
 public:
  VoiceCatalogueRefresher(OstrelApiClient& client, juce::File cacheFile, std::function<void()> onReplaced);
  ~VoiceCatalogueRefresher() override;

  void start() { startThread(); }
  bool isRunning() const { return isThreadRunning(); }

 private:
  void run() override;

  OstrelApiClient& client;
  const juce::File cacheFile;
  std::function<void()> onReplaced;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VoiceCatalogueRefresher)
};

}  // namespace loquen
