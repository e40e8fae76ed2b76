/*
 * Sets up and tears down the open project's processor, and runs the thread that decodes the
 * project's audio clips. The constructors hook up tree and undo listeners and start two worker
 * threads, which the destructors stop before the state those threads use goes away. The project
 * tree is shared between threads under the project lock, while rates and play position have spin
 * locks of their own. Edits mark the project end stale, and a later read or the message loop walks
 * the clips again. The standalone class adds a sentence player that sounds when the editor's
 * players are silent, and reports its progress to the REST part.
 */
#include "processor/loquen_processor.h"

#include <algorithm>
#include <cmath>

#include "common/project_sample_rate.h"
#include "data/audio_clip.h"
#include "settings/loquen_config.h"
#include "constants/application_info.h"
#include "constants/folder_constants.h"
#include "crash/sentry_wrapper.h"
#include "voices/voice_catalogue_reader.h"
#include "data/audio_track.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "data/utterance.h"
#include "processor/editor_audio_processors.h"
#include "processor/loquen_text_analyzer.h"
#include "processor/project_stream.h"

namespace loquen {


LoquenProcessor::LoquenProcessor(LoquenConfig* settingsObject, juce::ApplicationCommandManager* commands)
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      listenedHolder(),
      audioCache(kProjectSampleRate, kProjectSampleRate),
      commandManager(commands),
      settings(settingsObject),
      schedulerThread([this] { LoquenProcessor::runSynthesisScheduler(); }) {
  setProcessorConfig(settingsObject);
  // The flush function is set before the tree listener is added, because an edit that reaches
  // updateProjectLength on the message thread ends in a call of it, and calling an empty
  // std::function throws.
  projectLengthFlush.flush = [this] { refreshProjectLength(); };
  listenedHolder = getProjectHolder();
  listenedHolder.addListener(this);

  // The announcer is in place before the loader thread starts, so no decoding can begin while the
  // function is still being assigned.
  audioCache.clipChangedAnnouncer = [this](const juce::ValueTree& clip) { announceClipChanged(clip); };
  loaderThread = std::make_unique<LoquenBackgroundSynthesisThread>([this] { LoquenProcessor::runAudioClipLoader(); });
  loaderThread->startThread(juce::Thread::Priority::low);

  // From here on the scheduler runs beside the rest of this constructor and those of derived
  // classes. What its passes need must therefore be set up above this line or be gated, as
  // enablePendingApiUtterance does.
  schedulerThread.startThread(juce::Thread::Priority::low);
  getUndoManager().addChangeListener(this);

  // The installed-speaker list from the catalogue file the web-service
  // client keeps in the user data folder; a catalogue resets the project.
  const FolderTable& folders = getFolders();
  const VoiceFileRecord record{juce::File(), folders.voicesFolder, juce::File(), folders.vocoderFolder};
  auto speakers = VoiceCatalogue::readCatalogueFile(folders.userDataFolder.getChildFile("voice_catalogue.json"), record);
  // An empty list leaves speakers and project as they are; buildNewProjectContent also returns at
  // once without speakers.
  if (!speakers.empty()) {
    setSpeakers(std::move(speakers));
    newProject();
  }
  webServices = std::make_unique<LoquenWebServices>(settings);
  startCrashReporter();
}

void LoquenProcessor::startCrashReporter() {
  // Only with the user's consent ("send_report"): otherwise nothing is
  // loaded and nothing written, not even the log file.
  crashReporter.reset();
  // Without settings or consent crashReporter stays null, so users of getCrashReporter must expect
  // null.
  if (settings == nullptr || !settings->isSendReport()) return;
  crashReporter = std::make_unique<SentryWrapper>(settings->getCrashReportEndpoint(), ApplicationInfo::releaseName(),
                                                  settings->getCrashReporterFolder(), settings->isGenerateLogFile(),
                                                  settings->getDocumentsFolder());
}

void LoquenProcessor::startVoiceCatalogueRefresh() {
  const FolderTable& folders = getFolders();
  const juce::File cacheFile = folders.userDataFolder.getChildFile(VoiceCatalogueCache::fileName);
  const VoiceFileRecord record{juce::File(), folders.voicesFolder, juce::File(), folders.vocoderFolder};
  // The file and the record are captured by value because the callback runs after this method has
  // returned. The plain `this` relies on the destructor dropping webServices before the rest of
  // the processor.
  webServices->startCatalogueRefresh(cacheFile, [this, cacheFile, record] {
    // Tracks name their voices by speaker, name and version, so they find
    // them again in the new list.
    setSpeakers(VoiceCatalogue::readCatalogueFile(cacheFile, record));
  });
}

LoquenProcessor::~LoquenProcessor() {
  // The order matters. The web services go early because their threads call back into this object.
  // The scheduler is stopped before its two analysers are deleted, and the tree listener is
  // removed once both worker threads have ended. The loader has to end here too, since its loop
  // uses audioCache, failedClips and the project tree.
  crashReporter.reset();
  webServices.reset();
  getUndoManager().removeChangeListener(this);
  stopSynthesisScheduler();
  schedulerJaAnalyzer.reset();
  schedulerEnAnalyzer.reset();
  otherEnAnalyzer.reset();
  otherJaAnalyzer.reset();
  loaderThread->stopAndWait();
  loaderThread.reset();
  listenedHolder.removeListener(this);
  listenedHolder = juce::ValueTree();
}

void LoquenProcessor::stopSynthesisScheduler() { schedulerThread.stopAndWait(); }

void LoquenProcessor::enablePendingApiUtterance(bool enabled) {
  // The scheduler asks its hook under this same lock, so once a call with false has returned, no
  // hook call is still running and none will follow.
  const juce::ScopedLock held(getProjectLock());
  pendingApiUtteranceEnabled = enabled;
}

bool LoquenProcessor::isSchedulerThread() const {
  return juce::Thread::getCurrentThreadId() == schedulerThread.getThreadId();
}

juce::ValueTree LoquenProcessor::findNextAudioClipToLoad(bool& busy) {
  busy = false;
  // The loader only tries the lock, so it never queues up behind an edit. The lock is released by
  // hand further down, so a return added between here and that exit would leave the project
  // locked.
  if (!getProjectLock().tryEnter()) {
    busy = true;
    return {};
  }
  juce::ValueTree found;
  const juce::ValueTree tracks = getProjectHolder().getChild(0).getChildWithName(ids::Tracks);
  for (int t = 0; t < tracks.getNumChildren(); ++t) {
    const juce::ValueTree track = tracks.getChild(t);
    if (!track.hasType(ids::AudioTrack)) continue;
    const juce::ValueTree clips = track.getChildWithName(ids::Clips);
    for (int c = 0; c < clips.getNumChildren(); ++c) {
      const juce::ValueTree clip = clips.getChild(c);
      if (!clip.hasType(ids::AudioClip) || audioCache.hasEntry(clip)) continue;
      const juce::String path = clip[ids::path].toString();
      // ValueTree's == compares the node itself, not its content. Both node and path must match,
      // so a clip given another path is tried again.
      const bool failedBefore = std::any_of(failedClips.begin(), failedClips.end(), [&](const auto& failed) {
        return failed.first == clip && failed.second == path;
      });
      if (failedBefore) continue;
      found = clip;  // a clip of a later track replaces one of an earlier track
      // Leaves only the clip loop. With unloaded clips in tracks 0 and 2, the result is the first
      // one of track 2, and the clip of track 0 gets its turn on a later pass.
      break;
    }
  }
  getProjectLock().exit();
  return found;
}

void LoquenProcessor::announceAudioLoaded(const juce::ValueTree& clip) {
  getAudioCacheBroadcaster().call(&ClipCacheListener::clipAudioCached,
                                  Clip(DataNode::fromTree(this, clip, ids::AudioClip, &getProjectLock())));
}

void LoquenProcessor::announceClipChanged(const juce::ValueTree& clip) {
  const juce::ScopedLock held(getProjectLock());
  const DataNode node = DataNode::fromTree(this, clip, ids::AudioClip, &getProjectLock());
  // The clip may have left the project by the time the cache reports it; listeners are told only
  // of clips still in the tree.
  if (node.isValid() && node.isInProject()) getAudioCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, Clip(node));
}

void LoquenProcessor::runAudioClipLoader() {
  while (!loaderThread->threadShouldExit()) {
    // Queued jobs come first: after each one the loop starts over, so the queue is emptied before
    // another file is decoded.
    if (loaderThread->runOneJob()) continue;
    bool busy = false;
    const juce::ValueTree clip = findNextAudioClipToLoad(busy);
    if (!clip.isValid()) {
      // A taken lock is retried after 1 ms as there may be work behind it; with nothing to load
      // the thread rests for 100 ms.
      loaderThread->wait(busy ? 1 : 100);
      continue;
    }
    if (audioCache.hasEntry(clip)) continue;
    juce::String path;
    int64_t storedDuration = 0;
    {
      // Path and duration are copied under the lock and the file is decoded outside it, so a long
      // file does not hold up editing. The tree keeps seconds, while the cache and the comparison
      // below work in ticks.
      const juce::ScopedLock held(getProjectLock());
      path = clip[ids::path].toString();
      storedDuration = secondsToTicks(static_cast<double>(clip[ids::duration]));
    }
    const int64_t length = audioCache.loadAudioFile(clip, path, storedDuration);
    if (length > 0) {
      // The real length of the file can differ from the stored one, which may move the project
      // end.
      if (length != storedDuration) updateProjectLength();
      announceAudioLoaded(clip);
    } else {
      // The older entry is removed first, so a clip has at most one entry, holding the path tried
      // last.
      failedClips.erase(std::remove_if(failedClips.begin(), failedClips.end(),
                                       [&](const auto& failed) { return failed.first == clip; }),
                        failedClips.end());
      failedClips.emplace_back(clip, path);
    }
  }
}

// ---- Audio-processor face ----

void LoquenProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) {
  // Read before the new rate is stored, because carrying a player over needs both rates. The first
  // preparation sees 0 here.
  const double oldRate = getPlaybackSampleRate();
  setPlaybackSampleRate(sampleRate);
  blockSize = maximumExpectedSamplesPerBlock;
  const double newRate = getPlaybackSampleRate();
  if (editorProcessors != nullptr) {
    for (NestedAudioProcessorPlayer* player : {&editorProcessors->mixPlayer, &editorProcessors->sentencePlayer}) {
      player->prepare(newRate, maximumExpectedSamplesPerBlock);
      carryPlayerOverToRate(*player, oldRate, newRate);
    }
  }
}

void LoquenProcessor::releaseResources() {
  {
    // The inner block limits the spin lock to the two flags; the players are released after it is
    // let go.
    const juce::SpinLock::ScopedLockType held(positionLock);
    position.setIsPlaying(false);
    position.setIsRecording(false);
  }
  if (editorProcessors != nullptr) {
    editorProcessors->sentencePlayer.release();
    editorProcessors->mixPlayer.release();
  }
}

void LoquenProcessor::getStateInformation(juce::MemoryBlock& destData) {
  const juce::ScopedLock held(getProjectLock());
  juce::MemoryOutputStream out(destData, false);
  LoquenProcessorImpl::createProjectTreeForSaving(getProjectRootForSaving(), getProjectFile()).writeToStream(out);
  out.flush();
  // The stream can grow the block beyond what was written, so the block is cut to the written
  // size; otherwise the host would store the spare bytes as well.
  destData.setSize(out.getDataSize());
}

void LoquenProcessor::setStateInformation(const void* data, int sizeInBytes) {
  if (data == nullptr || sizeInBytes <= 0) return;
  std::optional<juce::ValueTree> tree;
  {
    const juce::ScopedLock held(getProjectLock());
    tree = LoquenProcessorImpl::readTreeStream(data, static_cast<size_t>(sizeInBytes));
  }
  // Unreadable or incompatible data ends here, before the open project has been touched.
  if (!tree || !LoquenProcessorImpl::checkProjectCompatibility(*tree).first) return;
  // The state is loaded on the message thread later; a processor destroyed
  // meanwhile is not touched.
  juce::MessageManager::callAsync([alive = lifetimeToken(), this, loaded = *tree] {
    if (alive.expired()) return;
    loadProjectTree(LoquenProcessorImpl::upgradeProjectTree(loaded, juce::File()));
    // Must follow the load: loadProjectTree makes its changes through the undo manager, and
    // without this the user could undo the host's restore step by step.
    getUndoManager().clearUndoHistory();
    clearSavedMark();
    projectChangedForHost();
  });
}

void LoquenProcessor::changeListenerCallback(juce::ChangeBroadcaster* source) {
  // The standalone class forwards its device manager's messages here too; those are ignored.
  if (source == &getUndoManager()) projectChangedForHost();
}

void LoquenProcessor::projectChangedForHost() {
  updateHostDisplay(ChangeDetails().withNonParameterStateChanged(hasUnsavedChanges()));
}

// ---- Rates and lengths ----

bool LoquenProcessor::setPlaybackSampleRate(double rate) {
  // Field and cache are changed under one lock, so two callers cannot leave them with different
  // rates.
  const juce::SpinLock::ScopedLockType held(playbackRateLock);
  playbackSampleRate = rate;
  audioCache.setPlaybackSampleRate(rate);
  return true;
}

double LoquenProcessor::getPlaybackSampleRate() const {
  const juce::SpinLock::ScopedLockType held(playbackRateLock);
  return playbackSampleRate;
}

void LoquenProcessor::updateProjectLength() {
  // The flag is set before the refresh is requested, since refreshProjectLength returns at once
  // when it finds it clear.
  projectLengthStale.store(true);
  if (juce::MessageManager::existsAndIsCurrentThread())
    projectLengthFlush.triggerAsyncUpdate();
  else
    refreshProjectLength();
}

int64_t LoquenProcessor::getProjectLength() const {
  const_cast<LoquenProcessor*>(this)->refreshProjectLength();
  return LoquenProcessorServices::getProjectLength();
}

int64_t LoquenProcessor::getSpeechEnd() const {
  const_cast<LoquenProcessor*>(this)->refreshProjectLength();
  return LoquenProcessorServices::getSpeechEnd();
}

void LoquenProcessor::refreshProjectLength() {
  // A cheap exit without the lock. The exchange below tests again, because another thread may have
  // done the walk while this one waited for the lock.
  if (!projectLengthStale.load()) return;
  const juce::ScopedLock held(getProjectLock());
  // Cleared before the walk: an edit made meanwhile marks the end again.
  if (!projectLengthStale.exchange(false)) return;
  int64_t projectEnd = 0;
  int64_t speechEnd = 0;
  const PluginData& root = getPluginData();
  const int numTracks = root.getNumTracks();
  // The walk runs once per burst of edits; it makes the sentence and
  // audio handles straight from each track's clip list: sentences of speech
  // tracks, audio clips of audio tracks, as Track::getClip would give them.
  for (int t = 0; t < numTracks; ++t) {
    const Track track = root.getTrack(t);
    const int kind = track.getKind();
    if (kind != Track::kSpeech && kind != Track::kAudio) continue;
    const juce::ValueTree clips = track.getTree().getChildWithName(ids::Clips);
    const int numClips = clips.getNumChildren();
    for (int c = 0; c < numClips; ++c) {
      const juce::ValueTree child = clips.getChild(c);
      if (kind == Track::kSpeech) {
        if (!child.hasType(ids::Utterance)) continue;
        const Utterance utterance(DataNode::fromTree(this, child, ids::Utterance, &getProjectLock()));
        if (utterance.getAnalysedData().isEmpty()) continue;
        const int64_t end = utterance.getStartTime() + utterance.getDuration();
        // A sentence moves both ends, an audio clip only the project end: with a sentence ending
        // at tick 500 and a clip ending at 800, the project end is 800 and the speech end 500.
        projectEnd = std::max(projectEnd, end);
        speechEnd = std::max(speechEnd, end);
      } else {
        if (!child.hasType(ids::AudioClip)) continue;
        const AudioClip audio(DataNode::fromTree(this, child, ids::AudioClip, &getProjectLock()));
        if (!audio.isValid()) continue;
        projectEnd = std::max(projectEnd, audio.getStartTime() + audio.getDuration());
      }
    }
  }
  // Read before the new values overwrite it. The qualified call gives the recorded end directly,
  // without passing through the refreshing override.
  const int64_t previousEnd = LoquenProcessorServices::getProjectLength();
  setRecordedLengths(projectEnd, speechEnd);
  // Listeners run on the calling thread with the project lock still held. A change of the speech
  // end alone is not announced.
  if (projectEnd != previousEnd && !getEndTimeBroadcaster().isEmpty())
    getEndTimeBroadcaster().call(&EndTimeListener::endTimeChanged);
}

int64_t LoquenProcessor::getProjectLengthInSamples() const {
  const double rate = getPlaybackSampleRate();
  if (rate <= 0.0) return 0;
  const int64_t length = juce::MessageManager::existsAndIsCurrentThread() ? getProjectLength()
                                                                           : LoquenProcessorServices::getProjectLength();
  // Rounded down, so a length worth 100.7 samples gives 100 and no sample beyond the end is
  // counted.
  return static_cast<int64_t>(std::floor(static_cast<double>(length) * rate / static_cast<double>(kTicksPerSecond)));
}

int64_t LoquenProcessor::getUtteranceLengthInSamples(const juce::ValueTree& utterance) const {
  const double rate = getPlaybackSampleRate();
  if (!utterance.isValid() || rate <= 0.0) return 0;
  const Clip clip(DataNode::fromTree(const_cast<LoquenProcessor*>(this), utterance, ids::Utterance,
                                     &const_cast<LoquenProcessor*>(this)->getProjectLock()));
  return static_cast<int64_t>(std::floor(static_cast<double>(clip.getDuration()) * rate / static_cast<double>(kTicksPerSecond)));
}

juce::String LoquenProcessor::getWindowTitle() const {
  auto* self = const_cast<LoquenProcessor*>(this);
  juce::String title = getProjectName();
  if (title.isEmpty()) title = TRANS("(New Project)");
  if (self->hasUnsavedChanges()) title << "*";
  return title + " - " + kEditorTitle;
}

// ---- Text analysers ----

std::unique_ptr<TextAnalyzer> LoquenProcessor::makeTextAnalyzer(const juce::String& locale, bool loadUserDictionary) {
  if (locale == "en_US") return std::make_unique<EnTextAnalyzer>(loadUserDictionary);
  return std::make_unique<JaTextAnalyzer>(loadUserDictionary);
}

TextAnalyzer* LoquenProcessor::getTextAnalyzer(const juce::String& locale) {
  const bool scheduler = isSchedulerThread();
  const bool english = locale == "en_US";
  // The slots have no lock; the split by thread kind keeps the scheduler away from the analysers
  // others use. The scheduler's are made without the user dictionary. The slot owns the analyser,
  // so a returned pointer is valid only until reloadUserDictionary resets that slot.
  std::unique_ptr<TextAnalyzer>& slot = scheduler ? (english ? schedulerEnAnalyzer : schedulerJaAnalyzer)
                                                  : (english ? otherEnAnalyzer : otherJaAnalyzer);
  if (slot == nullptr) {
    slot = makeTextAnalyzer(english ? "en_US" : "ja_JP", !scheduler);
    if (slot != nullptr && !slot->isLoaded()) slot.reset();
  }
  return slot.get();
}

void LoquenProcessor::reloadUserDictionary(const juce::String& locale) {
  const bool english = locale == "en_US";
  if (isSchedulerThread())
    (english ? schedulerEnAnalyzer : schedulerJaAnalyzer).reset();
  else {
    (english ? otherEnAnalyzer : otherJaAnalyzer).reset();
    // The reset slot is filled again by the next getTextAnalyzer, so listeners that analyse text
    // in response already get a new analyser.
    if (!getTextAnalyzerBroadcaster().isEmpty())
      getTextAnalyzerBroadcaster().call(&TextAnalyzerListener::textAnalyzerChanged, locale);
  }
}

// ---- Project file ----

juce::ValueTree LoquenProcessor::getProjectRootForSaving() { return getProjectHolder().getChild(0); }

bool LoquenProcessor::loadProjectTree(const juce::ValueTree& tree) {
  // Checked before any change, so a tree of another format version leaves the project intact.
  if (static_cast<int>(tree[ids::format_version]) != ids::kFormatVersion) return false;
  {
    const juce::ScopedLock held(getProjectLock());
    juce::UndoManager* undo = &getUndoManager();
    juce::ValueTree root = getProjectHolder().getChild(0);
    juce::ValueTree tracks = root.getChildWithName(ids::Tracks);
    if (!tracks.isValid()) {
      tracks = juce::ValueTree(ids::Tracks);
      root.appendChild(tracks, undo);
    }
    // Removing from the last child down keeps the remaining indexes valid.
    for (int i = tracks.getNumChildren(); --i >= 0;) tracks.removeChild(i, undo);
    const juce::ValueTree source = tree.getChildWithName(ids::Tracks);
    for (int i = 0; i < source.getNumChildren(); ++i) {
      const juce::ValueTree track = source.getChild(i);
      // A ValueTree node can have only one parent, so copies are added and the source stays whole.
      // Children of other types are skipped.
      if (track.hasType(ids::Track) || track.hasType(ids::AudioTrack)) tracks.appendChild(track.createCopy(), undo);
    }
  }
  updateProjectLength();
  return true;
}

void LoquenProcessor::buildNewProjectContent() {
  if (getSpeakers().empty()) return;
  const juce::ScopedLock held(getProjectLock());
  const PluginData& project = getPluginData();
  juce::UndoManager* um = &getUndoManager();
  for (int i = project.getNumTracks(); --i >= 0;) project.removeTrack(i, um);
  // A new project: one speech track with 50 empty sentences, one audio track.
  constexpr int newProjectSentences = 50;
  const SpeechTrack speech = project.insertSpeechTrack(project.getNumTracks(), um).asSpeechTrack();
  // Counts what the track holds, so clips it already has are part of the 50.
  if (speech.isValid())
    while (speech.getNumClips() < newProjectSentences) speech.insertNewUtterance(speech.getNumClips(), um);
  project.insertAudioTrack(project.getNumTracks(), um);
  updateProjectLength();
}

// ---- Standalone ----

LoquenStandaloneProcessor::LoquenStandaloneProcessor(LoquenConfig* settingsObject,
                                                     juce::ApplicationCommandManager* commands,
                                                     juce::AudioDeviceManager* devices)
    : LoquenProcessor(settingsObject, commands),
      HttpServerImpl<LoquenStandaloneProcessor>(*this, settingsObject),
      deviceManager(devices) {
  // The player keeps a plain pointer to the processor, so the processor is made first and, in the
  // destructor, deleted last.
  sentenceProcessor = std::make_unique<UtteranceAudioProcessor>();
  sentencePlayer = std::make_unique<NestedAudioProcessorPlayer>();
  sentencePlayer->setProcessor(sentenceProcessor.get());
  listenToTree(getApiContainer());
  if (deviceManager != nullptr) deviceManager->addChangeListener(this);
  LoquenConfig* config = getSettings();
  if (!getSpeakers().empty() && config != nullptr && config->isApiEnabled() && config->hasApiPassword()) {
    juce::MessageManager::callAsync(
        [safe = juce::WeakReference<LoquenStandaloneProcessor>(this)] {
          // The start is posted, so the processor may be gone when the message runs; the weak
          // reference is then null and nothing happens.
          if (auto* processor = safe.get()) processor->startServerAtLaunch();
        });
  }
  // The scheduler has been running since the base class was made; only now
  // do the sentence target and players its REST hook reads exist.
  enablePendingApiUtterance(true);
}

LoquenStandaloneProcessor::~LoquenStandaloneProcessor() {
  // The hook is switched off before anything it reads is taken down. Clearing the weak reference
  // disarms a server start still in the queue, and server and scheduler are stopped before the
  // sentence player they could reach is deleted.
  enablePendingApiUtterance(false);
  masterReference.clear();
  stopServer();
  stopSynthesisScheduler();
  if (deviceManager != nullptr) deviceManager->removeChangeListener(this);
  {
    const juce::ScopedLock held(getProjectLock());
    sentenceTarget = {};
  }
  stopListeningToTree(getApiContainer());
  sentencePlayer->setProcessor(nullptr);
  sentencePlayer.reset();
  sentenceProcessor.reset();
}

void LoquenStandaloneProcessor::startServerAtLaunch() {
  if (startServer()) {
    serverStatus = getServerState();
    return;
  }
  pendingStartupMessages.emplace_back(1, TRANS("Failed to start REST API server."));
}

void LoquenStandaloneProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) {
  if (deviceManager != nullptr) {
    if (auto* device = deviceManager->getCurrentAudioDevice())
      setAudioDeviceInfo(device->getName().toStdString(), device->getTypeName().toStdString());
  }
  LoquenProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
  // The base class prepares only the editor's players, so this one is prepared here, at the rate
  // just stored.
  sentencePlayer->prepare(getPlaybackSampleRate(), maximumExpectedSamplesPerBlock);
}

void LoquenStandaloneProcessor::releaseResources() { LoquenProcessor::releaseResources(); }

void LoquenStandaloneProcessor::renderPlayers(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  LoquenProcessor::renderPlayers(buffer, midi);
  if (EditorAudioProcessors* editor = getEditorAudioProcessors())
    if (editor->mixPlayer.isPlaying() || editor->sentencePlayer.isPlaying()) return;
  if (sentencePlayer->isPlaying()) {
    sentencePlayer->process(buffer, midi);
    reportSentencePlaybackProgress();
    return;
  }
  const Utterance sentence = sentenceProcessor->getUtterance();
  // A stopped player that still has a sentence has reached its end. Reporting 100 and then
  // clearing the sentence makes the next block find none, so the end is reported once.
  if (sentence.isValid()) {
    setUtteranceRequestProgress(sentence, 100);
    setSentencePlaybackUtterance(Utterance(), false);
  }
}

void LoquenStandaloneProcessor::reportSentencePlaybackProgress() {
  const Utterance sentence = sentenceProcessor->getUtterance();
  if (!sentence.isValid()) return;
  const auto range = sentencePlayer->getActiveRange();
  const auto position = sentencePlayer->getPosition();
  // An end of 0 would divide by zero below; without a range or a position there is nothing to
  // report.
  if (!range || range->getEnd() <= 0 || !position || !position->getTimeInSamples()) return;
  const int64_t percent = *position->getTimeInSamples() * 100 / range->getEnd();
  // 30000 of 48000 samples gives 62. At the very end the quotient is 100 but is held at 99,
  // because 100 is left to renderPlayers as the sign that playback has finished.
  setUtteranceRequestProgress(sentence, static_cast<int>(juce::jlimit<int64_t>(0, 99, percent)));
}

void LoquenStandaloneProcessor::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (deviceManager != nullptr && source == deviceManager && deviceManager->getCurrentAudioDevice() == nullptr)
    clearAudioDeviceInfo();
  LoquenProcessor::changeListenerCallback(source);
}

namespace {

LoquenStandaloneProcessor::EditorFactory& editorFactory() {
  // A static inside a function is made on first use, so a factory can be installed however early.
  // Until then it is empty: hasEditor is false and createEditor gives null.
  static LoquenStandaloneProcessor::EditorFactory factory;
  return factory;
}

}  // namespace

void LoquenStandaloneProcessor::setEditorFactory(EditorFactory factory) { editorFactory() = std::move(factory); }

juce::AudioProcessorEditor* LoquenStandaloneProcessor::createEditor() {
  return editorFactory() ? editorFactory()(*this) : nullptr;
}

bool LoquenStandaloneProcessor::hasEditor() const { return static_cast<bool>(editorFactory()); }

void LoquenStandaloneProcessor::setSentencePlaybackUtterance(const Utterance& utterance, bool play) {
  const juce::ScopedLock held(getProjectLock());
  // An invalid or empty sentence takes the path below even when `play` is true, so it is held and
  // not played.
  if (play && utterance.isValid() && !utterance.isEmpty()) {
    // Cleared so that getSentencePlaybackUtterance reports the playing sentence. Range and
    // position are set before play(), so playback begins at the sentence's first sample.
    sentenceTarget = {};
    sentenceProcessor->setUtterance(utterance);
    const int64_t length = getUtteranceLengthInSamples(utterance.getTree());
    sentencePlayer->setPlayRange({0, std::max<int64_t>(length, 0)}, true);
    sentencePlayer->setPositionInSamples(0);
    sentencePlayer->play();
    return;
  }
  sentenceTarget = utterance;
  // Without a sentence in the processor, renderPlayers does not take this stop for a finished
  // playback and reports no 100.
  sentenceProcessor->setUtterance({});
  sentencePlayer->stop();
  sentencePlayer->clearPlayRange();
  sentencePlayer->setPositionInSamples(0);
}

Utterance LoquenStandaloneProcessor::getSentencePlaybackUtterance() {
  const juce::ScopedLock held(getProjectLock());
  if (sentenceTarget.getTree().isValid()) return sentenceTarget;
  return sentenceProcessor->getUtterance();
}

}  // namespace loquen
