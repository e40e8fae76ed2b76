#pragma once

// The REST part of the standalone processor: the server object, the API
// project whose three "API" speech tracks hold the sentence of the
// speech-synthesis request being served, the 50 ms timer on the message
// thread that starts the next queued request, and the completion of a
// request once its sentence is synthesised or played. Besides the timer, the
// queue is also processed as soon as the message thread is free after a
// request arrives, is deleted or finishes, so a request does not wait for
// the next tick.
//
// HttpServerImplCore holds everything that does not depend on the processor
// class; HttpServerImpl<Processor> joins it to the processor through the
// hooks below.
//
// Lock order on every path: the project lock (which also guards the API
// project), then the request mutex, then one record's own mutex; the audio
// cache's lock is taken briefly under the request mutex, never together with
// a record's mutex.

#include "data/plugin_data.h"
#include "data/processor_services.h"
#include "data/utterance.h"
#include "server/api_endpoints.h"
#include "server/loquen_http_server.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <utility>

namespace loquen {
class LoquenConfig;
class TextAnalyzer;
}  // namespace loquen

namespace loquen::LoquenProcessorImpl {

class HttpServerImplCore : public HttpServerImplEndpoints {
 public:
  static constexpr int timerIntervalMs = 50;
  static constexpr int apiTrackCount = 3;

  // `settings` may be null: the server then never starts.
  HttpServerImplCore(LoquenProcessorServices& services, LoquenConfig* settings);
  ~HttpServerImplCore() override;

  // Starts the server on "::1" and "127.0.0.1" at "http_server_listen_port"
  // when "http_server_enabled" is set; on success the API project gets its
  // three tracks and the timer runs. True when the server runs afterwards.
  // Message thread.
  bool startServer();
  // Stops the server and the timer, drops every request and removes the API
  // tracks. Message thread.
  void stopServer();
  // The server's state: 2 running, 1 starting, 0 stopped.
  int getServerState() const { return server.status(); }

  // Starts the next queued request (the newest first) once the sentence
  // being served is no longer owned by a request. Timer callback.
  void processRequestQueue();
  // The sentence the scheduler should synthesise for the REST request being
  // served; empty when there is nothing to synthesise. Once the sentence's
  // audio is complete, finishes a "file" or "memory" request. Synthesis
  // scheduler thread, under the project lock.
  Utterance getPendingApiUtterance();
  // The progress (clamped to 0..100; 100 means succeeded) of the request
  // that owns the sentence. Any thread.
  void setUtteranceRequestProgress(const Utterance& utterance, int percentage);

  // Told after every attempt to start and every stop of a server that ran.
  juce::ChangeBroadcaster& getServerStateBroadcaster() noexcept { return stateBroadcaster; }
  // The API project and the tree that holds its root (the processor listens
  // to the latter).
  const PluginData& getApiProject() const noexcept { return apiProject; }
  juce::ValueTree& getApiContainer() noexcept { return apiContainer; }

 protected:
  // ---- What the processor gives ----
  // The sentence targeted by sentence playback: the one held for a
  // destination other than the audio device, else the sentence player's.
  virtual Utterance sentencePlaybackTarget() = 0;
  // Holds the sentence (play false) or loads it into the sentence player and
  // plays it (play true); an empty sentence clears both.
  virtual void setSentencePlaybackTarget(const Utterance& utterance, bool play) = 0;
  // The text analyser of a language for the message thread; null when none.
  virtual TextAnalyzer* requestTextAnalyzer(const juce::String& language) = 0;
  // Whether the sentence's voice could not be made ready, so it never gets
  // audio.
  virtual bool hasSentenceSynthesisFailed(const Utterance&) { return false; }
  // Ends the synthesis scheduler's idle wait: a new sentence is to be
  // synthesised. Message thread.
  virtual void wakeSynthesisScheduler() {}

  // ---- HttpServerImplEndpoints ----
  std::vector<SpeakerInformation_V2> getInstalledSpeakers() override;
  juce::File getApiOutputFolder() override;
  std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2&, const VoiceInformation_V2&) override {
    return {};
  }
  void requestListChanged() override;

  LoquenProcessorServices& services;
  LoquenConfig* const serverSettings;

 private:
  class Timer : public juce::Timer {
   public:
    explicit Timer(HttpServerImplCore& owner) : owner(owner) {}
    void timerCallback() override { owner.processRequestQueue(); }

   private:
    HttpServerImplCore& owner;
  };

  // Processes the queue once on the message thread; triggered from any
  // thread.
  class QueueUpdate : public juce::AsyncUpdater {
   public:
    explicit QueueUpdate(HttpServerImplCore& owner) : owner(owner) {}
    void handleAsyncUpdate() override { owner.processRequestQueue(); }

   private:
    HttpServerImplCore& owner;
  };

  // The speech-synthesis record whose sentence is `sentence`; null when none.
  std::shared_ptr<UtteranceRequest> findOwnerOf(const Utterance& sentence);
  void startRequest(ApiRequest& record);
  void startSpeechSynthesis(UtteranceRequest& record);
  void startTextAnalysis(TextAnalysisRequest& record);
  // Delivers the complete audio of a "file" or "memory" request; false when
  // it failed, with the reason in `failure`. The caller holds the record's mutex.
  bool deliverAudio(UtteranceRequest& record, const Utterance& sentence, std::string& failure);
  int wavBitDepth();
  void emptyApiTracks();
  void removeApiTracks();

  juce::ValueTree apiContainer;
  PluginData apiProject;
  LoquenHttpServer server;
  Timer timer;
  QueueUpdate queueUpdate;
  juce::ChangeBroadcaster stateBroadcaster;

  JUCE_DECLARE_NON_COPYABLE(HttpServerImplCore)
};

// The REST part of a processor class that offers the sentence playback of
// LoquenStandaloneProcessor: getSentencePlaybackUtterance,
// setSentencePlaybackUtterance, getTextAnalyzer and
// hasUtteranceSynthesisFailed.
template <typename Processor>
class HttpServerImpl : public HttpServerImplCore {
 public:
  HttpServerImpl(Processor& owner, LoquenConfig* settings) : HttpServerImplCore(owner, settings), owner(owner) {}

 protected:
  Utterance sentencePlaybackTarget() override { return owner.getSentencePlaybackUtterance(); }
  void setSentencePlaybackTarget(const Utterance& utterance, bool play) override {
    owner.setSentencePlaybackUtterance(utterance, play);
  }
  TextAnalyzer* requestTextAnalyzer(const juce::String& language) override { return owner.getTextAnalyzer(language); }
  bool hasSentenceSynthesisFailed(const Utterance& utterance) override {
    return owner.hasUtteranceSynthesisFailed(utterance.getTree());
  }
  void wakeSynthesisScheduler() override { owner.getSchedulerThread().notify(); }
  std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2& speaker,
                                              const VoiceInformation_V2& voice) override {
    return owner.loadVoiceDefaultStyleWeights(speaker, voice);
  }

 private:
  Processor& owner;
};

}  // namespace loquen::LoquenProcessorImpl
