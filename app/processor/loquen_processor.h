#pragma once

// The application's audio processor: the owner of one open project (the
// tree, its lock and undo manager from LoquenProcessorServices), the two
// background threads (the clip-audio loader and the synthesis scheduler),
// the text analysers per thread kind, the project file and the state block.
//
// LoquenProcessor is defined across these files of processor/:
//   loquen_processor.cpp     construction and teardown, the threads' start
//                            and stop, rates and lengths, text analysers,
//                            the clip-audio loader, project tree and state
//                            block, the window title; LoquenStandaloneProcessor
//   tree_routing.cpp         the tree listener: what each edit makes stale
//   synthesis_holders.cpp    engine holders per thread, voice checks and
//                            failures, preparing a sentence, default styles
//   synthesis_scheduler.cpp  the scheduler's passes
//   synthesis_results.cpp    the result cache per sentence: timing, curves
//   project_mix.cpp          processBlock, the project mix, the players
// The project file part is ProjectImpl (project_impl.h), the REST part
// HttpServerImpl (server/http_server_impl.h).

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/processor_services.h"
#include "data/utterance.h"
#include "processor/audio_clip_cache_manager.h"
#include "processor/loquen.h"
#include "processor/loquen_thread.h"
#include "processor/utterance_cache.h"
#include "processor/project_impl.h"
#include "processor/web_services.h"
#include "server/http_server_impl.h"

namespace loquen {

class EditorAudioProcessors;
class LoquenConfig;
class SentryWrapper;
class NestedAudioProcessorPlayer;
class TextAnalyzer;
class UtteranceAudioProcessor;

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
  // An edit on the message thread marks the project end stale; the end is
  // walked again at the next read of a length (at most once per burst of
  // edits) or, when nothing reads it, once the message loop runs (which also
  // tells the end-time listeners). Off the message thread it is walked now.
  void updateProjectLength() override;
  int64_t getProjectLength() const override;
  int64_t getSpeechEnd() const override;
  int64_t getUtteranceEnd() const { return getSpeechEnd(); }
  // On the message thread as getProjectLength; elsewhere (the audio thread)
  // the end as last walked, without the project lock.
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
  // Drops the sentence's result cache and its audio.
  void invalidateUtteranceCache(const juce::ValueTree& utterance) override;
  // Clears the sentence's synthesized timing and curves and removes its
  // audio (no notification).
  virtual void resetUtteranceResults(const juce::ValueTree& utterance);
  // Forgets the engine holders of a speech track for the calling thread.
  virtual void releaseEngineHolders(const juce::ValueTree& track);
  // Removes the clip's audio from the clip cache.
  virtual void removeClipAudio(const juce::ValueTree& clip);

  // ---- Engine holders and synthesis ----
  struct SynthesizerResult {
    std::shared_ptr<Loquen> holder;
    bool prepared = false;
  };
  // The calling thread's engine holder for a speech track or a sentence's
  // track, made (voice files checked and loaded) when missing; for a
  // sentence it is prepared when the sentence's results or audio belong to
  // another version.
  SynthesizerResult getSynthesizer(const juce::ValueTree& trackOrUtterance, bool updateOriginalDurations,
                                   juce::UndoManager* undoManager);
  void updateUtteranceSynthesisData(const juce::ValueTree& utterance, juce::UndoManager* undoManager) override;
  std::vector<double> getDefaultStyleWeights(const juce::ValueTree& track) override;
  // The first sentence of a track whose audio is missing or incomplete;
  // invalid when there is none.
  juce::ValueTree findNextUtteranceToSynthesize(int trackIndex);
  // Whether the sentence will get no audio as things stand: no analysed
  // data, a voice of its track that cannot be made ready, or a preparation
  // that failed. Callers that wait for audio stop waiting.
  bool isSynthesisBlocked(const juce::ValueTree& utterance);
  // The REST sentence being served when the project has nothing to
  // synthesise; none here (the standalone processor has the REST part).
  // Called by the scheduler under the project lock, and only while
  // enablePendingApiUtterance allows it.
  virtual juce::ValueTree getPendingApiUtterance() { return {}; }
  // Whether the sentence's voice could not be made ready or its
  // preparation failed, so the sentence gets no audio until it changes.
  virtual bool hasUtteranceSynthesisFailed(const juce::ValueTree& utterance);
  // The default style weights of an installed voice, loaded (files checked)
  // into a holder made for this call; empty when it cannot be loaded.
  virtual std::vector<double> loadVoiceDefaultStyleWeights(const SpeakerInformation_V2& speaker,
                                                           const VoiceInformation_V2& voice);

  // ---- Synthesized results per sentence ----
  std::shared_ptr<UtteranceCache> getUtteranceCache(const juce::ValueTree& utterance, bool create);
  void updateSynthesizedTiming(const juce::ValueTree& utterance);
  void updateGeneratedCurve(const juce::ValueTree& utterance, CurveKind kind);
  void updateCurrentCurve(const juce::ValueTree& utterance, CurveKind kind);
  std::vector<double> getSynthesisValues(const juce::ValueTree& utterance, CurveKind kind) override;
  std::vector<int64_t> getSynthesisTiming(const juce::ValueTree& utterance, CurveKind kind) override;
  std::vector<double> getSynthesisTimingSeconds(const juce::ValueTree& utterance, CurveKind kind) override;
  int getUtteranceFrameCount(const juce::ValueTree& utterance) override;

  // ---- Mix and play heads ----
  // The project mix of [start, start + count) with every track's mute,
  // solo, volume and pan, at 48,000 Hz or at the playback rate; an empty
  // buffer without a project or a rate.
  juce::AudioBuffer<float> renderMix(int64_t start, int count, int channels, bool atProjectRate);
  void setPositionInfo(const juce::AudioPlayHead::PositionInfo& info);
  juce::AudioPlayHead::PositionInfo getPositionInfo() const;
  // The editor's mix and sentence players: made anew for every editor.
  EditorAudioProcessors& createEditorAudioProcessors();
  EditorAudioProcessors* getEditorAudioProcessors() noexcept { return editorProcessors.get(); }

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
  // The crash reporter; none while the setting "send_report" is off.
  SentryWrapper* getCrashReporter() noexcept { return crashReporter.get(); }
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
  // 100 ms per pass. Not virtual: the thread starts in this class's
  // constructor, while a derived class's part is still being made.
  void runSynthesisScheduler();
  // Tells the audio-cache listeners that a clip's decoded audio arrived, and
  // that a clip of the project shares audio now.
  void announceAudioLoaded(const juce::ValueTree& clip);
  void announceClipChanged(const juce::ValueTree& clip);
  // The clip-audio loader's body (not virtual, as runSynthesisScheduler).
  void runAudioClipLoader();
  // The audio clip the loader should decode next; none when every clip has
  // an entry (or failed); `busy` when the project lock was taken.
  juce::ValueTree findNextAudioClipToLoad(bool& busy);
  // Stops the scheduler thread (a second call finds it ended).
  void stopSynthesisScheduler();
  // Lets the scheduler ask getPendingApiUtterance (off at construction).
  // The scheduler starts in this class's constructor, before a derived
  // class's members exist, and runs until that class's destructor stops it:
  // an override that uses those members turns this on at the end of its
  // constructor and off at the start of its destructor. Takes the project
  // lock, under which the scheduler asks.
  void enablePendingApiUtterance(bool enabled);
  // Plays the editor's players, or the standalone sentence player, into
  // the block when the host's play head does not play.
  virtual void renderPlayers(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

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
  // Walks every clip for the project end and the speech end when an edit
  // marked them stale, records them and tells the end-time listeners when
  // the project end moved.
  void refreshProjectLength();

  // Set by updateProjectLength, cleared (under the project lock) by the walk
  // that starts after it.
  std::atomic<bool> projectLengthStale{false};
  struct ProjectLengthFlush : juce::AsyncUpdater {
    std::function<void()> flush;
    void handleAsyncUpdate() override { flush(); }
  };
  ProjectLengthFlush projectLengthFlush;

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

  // The device rate of the last preparation; 0 until a device prepares the
  // processor, so nothing renders for playback before one opened.
  mutable juce::SpinLock playbackRateLock;
  double playbackSampleRate = 0.0;

  // Makes a holder with the track's voice; null when the voice cannot be
  // made ready (the failure is remembered with the state of its files).
  std::shared_ptr<Loquen> createHolder(const juce::ValueTree& track, bool onScheduler);
  void storeNewAudioBuffer(const juce::ValueTree& utterance, const Loquen& holder);
  void forgetSentenceFailure(const juce::ValueTree& utterance);
  // One scheduler pass; the time to wait afterwards in ms.
  int runSchedulerPass();

  using HolderList = std::vector<std::pair<juce::ValueTree, std::shared_ptr<Loquen>>>;
  HolderList otherHolders, schedulerHolders;

  // Tracks whose voice could not be made ready, with what the attempt
  // depended on; sentences whose preparation failed.
  juce::SpinLock failureLock;
  std::vector<std::pair<juce::ValueTree, juce::String>> failedVoices;
  std::vector<juce::ValueTree> failedSentences;

  juce::SpinLock utteranceCachesLock;
  std::vector<std::pair<juce::ValueTree, std::shared_ptr<UtteranceCache>>> utteranceCaches;

  std::unique_ptr<EditorAudioProcessors> editorProcessors;

  LoquenBackgroundSynthesisThread schedulerThread;
  uint64_t nextTrackIndex = 0;
  // Guarded by the project lock.
  bool pendingApiUtteranceEnabled = false;

  // Destroyed first: its threads call back into this processor.
  std::unique_ptr<LoquenWebServices> webServices;
  std::unique_ptr<SentryWrapper> crashReporter;
  // Builds the crash reporter when the settings allow it.
  void startCrashReporter();

  mutable juce::SpinLock positionLock;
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

  void releaseResources() override;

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
  NestedAudioProcessorPlayer& getSentencePlayer() noexcept { return *sentencePlayer; }

  juce::ValueTree getPendingApiUtterance() override { return HttpServerImplCore::getPendingApiUtterance().getTree(); }

 protected:
  // The REST sentence player plays when the editor's players do not.
  void renderPlayers(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

 private:
  // Posted at construction: starts the server when speakers, the setting and
  // a password exist.
  void startServerAtLaunch();
  // The REST progress of the sentence being played (0 to 99).
  void reportSentencePlaybackProgress();

  juce::AudioDeviceManager* deviceManager = nullptr;
  int serverStatus = 0;
  // The sentence held for a destination that does not play; the sentence
  // player of REST playback.
  Utterance sentenceTarget;
  std::unique_ptr<UtteranceAudioProcessor> sentenceProcessor;
  std::unique_ptr<NestedAudioProcessorPlayer> sentencePlayer;

  JUCE_DECLARE_WEAK_REFERENCEABLE(LoquenStandaloneProcessor)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenStandaloneProcessor)
};

}  // namespace loquen
