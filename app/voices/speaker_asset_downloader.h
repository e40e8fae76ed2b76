#pragma once

// Fetches the voice, vocoder and picture files the catalogue names into the
// folders where the records look for them. Each file is asked for at the web
// service, queued as one job, downloaded in the background one at a time into
// "<name>.tmp" and installed by renaming once it arrived whole and matches the
// catalogue's MD5. Every change goes out as a change message; the voice items
// poll whether a record is downloading and how far.
//
//   SpeakerAssetDownloader downloader{client};
//   downloader.addChangeListener(this);
//   downloader.downloadVoice(voice, config.getVoicesFolder());

#include "app/platform/http_client.h"
#include "voices/ostrel_api_client.h"
#include "voices/speaker_information.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <vector>
#include <memory>
#include <thread>

namespace loquen {

class SpeakerAssetDownloader : public juce::ChangeBroadcaster, private juce::ChangeListener {
 public:
  explicit SpeakerAssetDownloader(OstrelApiClient& client);
  ~SpeakerAssetDownloader() override;

  // All calls on the message thread.
  void downloadVoice(const VoiceInformation_V2& voice, const juce::File& base);
  void downloadVocoder(const VocoderInformation_V2& vocoder, const juce::File& base);
  void downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker, const juce::File& base);
  bool isVoiceDownloading(const VoiceInformation_V2& voice, const juce::File& base) const;
  bool isVocoderDownloading(const VocoderInformation_V2& vocoder, const juce::File& base) const;
  int getVoiceDownloadProgress(const VoiceInformation_V2& voice, const juce::File& base) const;
  int getVocoderDownloadProgress(const VocoderInformation_V2& vocoder, const juce::File& base) const;

  // Whether a name from the service may be used as one path component: not
  // empty, not "." or "..", no "/", "\", NUL or control character.
  static bool isSafePathComponent(const juce::String& name);
  // Whether every name of the record that becomes part of a path is safe.
  static bool hasSafePaths(const VoiceInformation_V2& voice);
  static bool hasSafePaths(const VocoderInformation_V2& vocoder);

  static constexpr int maxRedirects = 5;

  struct DownloadJob {
    juce::URL address;
    juce::File target;        // final name + ".tmp"
    juce::String md5;         // expected digest; empty: not checked
    bool digestRequired = false;
  };

  class Task {
   public:
    Task(DownloadJob job, const juce::File& caFile);
    ~Task();
    void start(std::function<void(Task&, bool)> onFinished);

    const DownloadJob job;
    HttpProgress progress;
    std::atomic<bool> done{false};

   private:
    const juce::File caFile;
    std::thread thread;
  };

  class State : public std::enable_shared_from_this<State> {
   public:
    explicit State(SpeakerAssetDownloader* owner) : owner(owner) {}
    ~State();
    void addJobs(const std::vector<DownloadJob>& jobs);
    void startNext();
    void finished(Task& task, bool success);
    bool isTargetBusy(const juce::File& target) const;
    bool isFailed(const juce::File& target) const;
    int progressOf(const juce::File& target) const;

    juce::CriticalSection lock;
    SpeakerAssetDownloader* owner;
    std::deque<DownloadJob> queue;
    juce::StringArray failedTargets;
    std::unique_ptr<Task> currentTask;
    juce::File caFile;  // the client's CA file when the jobs were added
  };

 private:
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  void addJobs(const std::vector<DownloadJob>& jobs);

  OstrelApiClient& client;
  std::shared_ptr<State> state;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeakerAssetDownloader)
};

}  // namespace loquen
