#pragma once

// The application's audio processor: the owner of one open project (the
// tree, its lock and undo manager from LoquenProcessorServices), the two
// background threads (the clip-audio loader and the synthesis scheduler),
// the text analysers per thread kind, the project file and the state block.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/processor_services.h"
#include "processor/audio_clip_cache_manager.h"
#include "processor/loquen_thread.h"
#include "processor/project_impl.h"
#include "processor/web_services.h"
#include "server/http_server_impl.h"

namespace loquen {

class LoquenConfig;
class TextAnalyzer;

class LoquenProcessor : public LoquenProcessorServices,
                        public juce::AudioProcessor,
                        public LoquenProcessorImpl::ProjectImpl,
                        public juce::ChangeListener,
                        private juce::ValueTree::Listener {
 public:
  static constexpr const char* kProductName = "Kavenor Loqua";
  static constexpr const char* kEditorTitle = "Kavenor Loqua Editor";

  LoquenProcessor(LoquenConfig* settings, juce::ApplicationCommandManager* commandManager);
  ~LoquenProcessor() override;

  // ---- juce::AudioProcessor ----
  const juce::String getName() const override { return kProductName; }
  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void releaseResources() override;
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 1; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return {}; }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock& destData) override;
  void setStateInformation(const void* data, int sizeInBytes) override;

  void changeListenerCallback(juce::ChangeBroadcaster* source) override;

  // ---- Rates and lengths ----
  bool setPlaybackSampleRate(double rate);
  double getPlaybackSampleRate() const;
  int getBlockSize() const noexcept { return blockSize; }
  void updateProjectLength() override;
  int64_t getUtteranceEnd() const { return getSpeechEnd(); }
  int64_t getProjectLengthInSamples() const;
  int64_t getUtteranceLengthInSamples(const juce::ValueTree& utterance) const;

  // The main window's title: the project name (or "(New Project)"), "*"
  // when there are unsaved changes, " - " and the editor's name.
  juce::String getWindowTitle() const;

  // ---- Text analysers ----
  // The analyser of the calling thread's kind (the scheduler thread has its
  // own): "en_US" the English one, any other locale the Japanese one; none
  // when it does not load (tried again on the next call).
  TextAnalyzer* getTextAnalyzer(const juce::String& locale) override;
  // Drops the analyser of the locale for the calling thread's kind.
  void reloadUserDictionary(const juce::String& locale);

  // ---- Follow-ups of the tree routing ----
  // Clears the sentence's synthesized timing and curves and removes its
  // audio (no notification).
  virtual void resetUtteranceResults(const juce::ValueTree& utterance);
  // Forgets the engine holders of a speech track for the calling thread.
  virtual void releaseEngineHolders(const juce::ValueTree& track);
  // Removes the clip's audio from the clip cache.
  virtual void removeClipAudio(const juce::ValueTree& clip);

  // ---- REST sentences ----
  // The sentence of the REST request being served, which the scheduler
  // synthesises when the project has no work of its own; none here (the
  // standalone processor has the REST part). The caller holds the project
  // lock.
  virtual juce::ValueTree getPendingApiUtterance() { return {}; }
  // Whether the sentence's voice could not be made ready, so the sentence
  // never gets audio.
  virtual bool hasUtteranceSynthesisFailed(const juce::ValueTree& utterance);
  // The default style weights of an installed voice, loaded for this call;
  // empty when it cannot be loaded.
  virtual std::vector<double> loadVoiceDefaultStyleWeights(const SpeakerInformation_V2& speaker,
                                                           const VoiceInformation_V2& voice);

  ClipAudioCache* getClipAudioCache() override { return &audioCache; }
  LoquenProcessorImpl::AudioClipCacheManager& getAudioCacheManager() noexcept { return audioCache; }

  // ---- Threads ----
  LoquenBackgroundSynthesisThread& getSchedulerThread() noexcept { return schedulerThread; }
  LoquenBackgroundSynthesisThread& getLoaderThread() noexcept { return *loaderThread; }
  bool isSchedulerThread() const;

  LoquenConfig* getSettings() const noexcept { return settings; }

  // ---- Web service ----
  // The web-service client and the voice downloader, configured from the
  // settings at construction.
  LoquenWebServices& getWebServices() noexcept { return *webServices; }
  // Refreshes "voice_catalogue.json" on a worker thread; a verified new
  // catalogue sets the speakers again on the message thread.
  void startVoiceCatalogueRefresh();
  juce::ApplicationCommandManager* getCommandManager() const noexcept { return commandManager; }

  // Messages raised before a window exists (kind, text).
  std::vector<std::pair<int, juce::String>> pendingStartupMessages;

  // ---- Project file hooks (see ProjectImpl) ----
  juce::UndoManager& projectUndoManager() override { return getUndoManager(); }
  void projectChangedForHost() override;
  bool loadProjectTree(const juce::ValueTree& tree) override;
  juce::ValueTree getProjectRootForSaving() override;
  void buildNewProjectContent() override;
  void resetProjectTrackCounters() override { resetTrackNameCounters(); }

 protected:
  // Routes the edits of another project tree (the REST part's) like the
  // project's own.
  void listenToTree(juce::ValueTree& tree) { tree.addListener(this); }
  void stopListeningToTree(juce::ValueTree& tree) { tree.removeListener(this); }
  // Fills an empty analyser slot; null when the analyser cannot be made.
  // Tests of subsystems without an engine override it.
  virtual std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool loadUserDictionary);
  // The synthesis scheduler's body: runs queued jobs and otherwise waits
  // 100 ms per pass.
  virtual void runSynthesisScheduler();
  // The clip-audio loader's body.
  virtual void runAudioClipLoader();
  // The audio clip the loader should decode next; none when every clip has
  // an entry (or failed); `busy` when the project lock was taken.
  juce::ValueTree findNextAudioClipToLoad(bool& busy);
  // Stops the scheduler thread (a second call finds it ended).
  void stopSynthesisScheduler();

 private:
  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
  void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override {}
  // Releases a track's holders here and on the scheduler thread, then
  // invalidates every sentence of the track.
  void dropTrackSynthesis(const juce::ValueTree& track);
  // Routes an edit of a sentence's child of the given type.
  void routeUtteranceChild(const juce::ValueTree& utterance, const juce::Identifier& childType);

  // The processor's own handle of the project holder: JUCE keeps listeners
  // per ValueTree object, so the registration lives as long as this one.
  juce::ValueTree listenedHolder;
  LoquenProcessorImpl::AudioClipCacheManager audioCache;
  juce::ApplicationCommandManager* commandManager = nullptr;
  int blockSize = 0;
  std::optional<int64_t> lastPlayHeadSamples;
  LoquenConfig* settings = nullptr;

  std::unique_ptr<LoquenBackgroundSynthesisThread> loaderThread;
  // Audio clips whose file gave nothing, with the path tried: not taken up
  // again until their "path" changes (loader thread only).
  std::vector<std::pair<juce::ValueTree, juce::String>> failedClips;

  std::unique_ptr<TextAnalyzer> otherJaAnalyzer, otherEnAnalyzer;
  std::unique_ptr<TextAnalyzer> schedulerJaAnalyzer, schedulerEnAnalyzer;

  mutable juce::SpinLock playbackRateLock;
  double playbackSampleRate = 0.0;

  LoquenBackgroundSynthesisThread schedulerThread;
  uint64_t nextTrackIndex = 0;

  // Destroyed first: its threads call back into this processor.
  std::unique_ptr<LoquenWebServices> webServices;

  juce::SpinLock positionLock;
  juce::AudioPlayHead::PositionInfo position;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenProcessor)
};

// The processor of the standalone application: it listens to the audio
// device manager (not owned), holds the sentence of REST playback and is the
// home of the REST API.
class LoquenStandaloneProcessor : public LoquenProcessor,
                                  public LoquenProcessorImpl::HttpServerImpl<LoquenStandaloneProcessor> {
 public:
  LoquenStandaloneProcessor(LoquenConfig* settings, juce::ApplicationCommandManager* commandManager,
                            juce::AudioDeviceManager* deviceManager);
  ~LoquenStandaloneProcessor() override;

  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  // The REST server's status taken right after the start posted at
  // construction (2 running, 1 starting, 0 stopped).
  int getServerStatus() const noexcept { return serverStatus; }
  juce::AudioDeviceManager* getDeviceManager() const noexcept { return deviceManager; }

  // The main window's editor is made by a function that the application
  // installs, because the editor is built above this library.
  using EditorFactory = std::function<juce::AudioProcessorEditor*(LoquenStandaloneProcessor&)>;
  static void setEditorFactory(EditorFactory factory);
  juce::AudioProcessorEditor* createEditor() override;
  bool hasEditor() const override;
  // With a sentence and `play`, the sentence player plays it from its start;
  // otherwise the sentence (possibly none) is only held and playback stops.
  // Takes the project lock.
  void setSentencePlaybackUtterance(const Utterance& utterance, bool play);
  // The held sentence, else the sentence player's.
  Utterance getSentencePlaybackUtterance();

  juce::ValueTree getPendingApiUtterance() override { return HttpServerImplCore::getPendingApiUtterance().getTree(); }

 private:
  // Posted at construction: starts the server when speakers, the setting and
  // a password exist.
  void startServerAtLaunch();

  juce::AudioDeviceManager* deviceManager = nullptr;
  int serverStatus = 0;
  // The sentence held for a destination that does not play, and the one
  // the sentence player plays.
  Utterance sentenceTarget;
  Utterance playerSentence;

  JUCE_DECLARE_WEAK_REFERENCEABLE(LoquenStandaloneProcessor)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenStandaloneProcessor)
};

}  // namespace loquen
