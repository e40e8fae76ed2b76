/*
 * Serves REST requests one at a time by turning a speech request into a sentence of a private API
 * project and a text request into a direct analyzer call. A queue pass on the message thread,
 * started by the timer or an asynchronous update, picks a request and, for speech, makes its
 * sentence the playback target. The synthesis scheduler then asks for that sentence until its
 * audio is complete, and the request is finished and the target cleared. The target is the
 * hand-over between the two threads: while a request owns it, no other request starts, unless the
 * voice has failed.
 */
#include "server/http_server_impl.h"

#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "settings/loquen_config.h"
#include "server/api_requests.h"
#include "server/api_utterance.h"
#include "server/wav_delivery.h"

#include <algorithm>

namespace loquen::LoquenProcessorImpl {

namespace {

// The password store of a processor made without settings: no record, so
// every login fails (and the server does not start without settings anyway).
class NoPasswordStore : public ApiPasswordStore {
 protected:
  juce::String readApiUserName() override { return {}; }
  juce::String readApiPasswordRecord() override { return {}; }
  bool storeApiPasswordRecord(const juce::String&) override { return false; }
};

// The base class keeps a reference to the store, so the fallback is a static object: it outlives
// this call and is shared by all cores made without settings.
ApiPasswordStore& passwordStoreOf(LoquenConfig* settings) {
  static NoPasswordStore none;
  return settings != nullptr ? static_cast<ApiPasswordStore&>(*settings) : none;
}

constexpr const char* apiTrackName = "API";

}  // namespace

// The timer and the queue update receive this object while it is still being built; they only
// store the reference, and the timer does not run before startServer.
HttpServerImplCore::HttpServerImplCore(LoquenProcessorServices& processorServices, LoquenConfig* settingsObject)
    : HttpServerImplEndpoints(passwordStoreOf(settingsObject)),
      services(processorServices),
      serverSettings(settingsObject),
      apiContainer("ValueTree"),
      server(this),
      timer(*this),
      queueUpdate(*this) {
  const juce::ScopedLock projectLock(services.getProjectLock());
  juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
  apiContainer.appendChild(root, nullptr);
  apiProject = PluginData::fromTree(&services, root, &services.getProjectLock());
}

// The derived part with the playback hooks is already destroyed here, so the timer and the pending
// update, which both lead into processRequestQueue, end before the server is taken down.
HttpServerImplCore::~HttpServerImplCore() {
  timer.stopTimer();
  queueUpdate.cancelPendingUpdate();
  server.stop();
  server.setOwner(nullptr);
}

std::vector<SpeakerInformation_V2> HttpServerImplCore::getInstalledSpeakers() { return services.getSpeakers(); }

juce::File HttpServerImplCore::getApiOutputFolder() {
  if (serverSettings == nullptr) return {};
  // The folder is made on first use: a path inside the default folder of a
  // fresh home is then accepted instead of being taken for one outside it.
  const juce::File folder = serverSettings->getHttpServerOutputDir();
  if (folder != juce::File() && !folder.isDirectory()) folder.createDirectory();
  return folder;
}

int HttpServerImplCore::wavBitDepth() { return serverSettings != nullptr ? serverSettings->getDefaultWavBitDepth() : 16; }

bool HttpServerImplCore::startServer() {
  if (serverSettings == nullptr || !serverSettings->isApiEnabled()) return false;
  const int port = serverSettings->getApiListenPort();
  // The range is checked before the cast below: as an unsigned short, 65536 would silently become
  // 0.
  if (port < 1 || port > 65535) return false;
  try {
    server.start(LoquenConfig::getApiListenAddressV6().toStdString(), static_cast<unsigned short>(port),
                 LoquenConfig::getApiListenAddressV4().toStdString());
  } catch (const std::exception&) {
    // No worker thread could be made: nothing runs.
  }
  stateBroadcaster.sendChangeMessage();
  if (server.status() != HttpServer::running) return false;
  {
    const DataNode::ScopedLock projectLock(apiProject);
    // Brings the count to exactly three from either side: an empty project gets three inserts,
    // while one with five tracks loses index 4 and then 3.
    while (apiProject.getNumTracks() < apiTrackCount)
      apiProject.insertSpeechTrack(apiProject.getNumTracks(), nullptr, apiTrackName, false);
    while (apiProject.getNumTracks() > apiTrackCount) apiProject.removeTrack(apiProject.getNumTracks() - 1, nullptr);
  }
  timer.startTimer(timerIntervalMs);
  return true;
}

void HttpServerImplCore::stopServer() {
  // The earlier state decides only about stopping and telling listeners; requests, timer and
  // tracks are cleaned up even when the server was already stopped.
  const int before = server.status();
  if (before != HttpServer::stopped) server.stop();
  if (before != HttpServer::stopped) stateBroadcaster.sendChangeMessage();
  const DataNode::ScopedLock projectLock(apiProject);
  {
    std::lock_guard requestLock(requestMutex);
    requests.clear();
    timer.stopTimer();
    queueUpdate.cancelPendingUpdate();
  }
  removeApiTracks();
}

void HttpServerImplCore::requestListChanged() {
  // Only a running server has a queue to process; stopServer cancels what
  // is still pending.
  if (server.status() == HttpServer::running) queueUpdate.triggerAsyncUpdate();
}

void HttpServerImplCore::removeApiTracks() {
  // Runs from the last track down, because a removal moves the later tracks to lower indices:
  // counting up through three tracks would remove two and miss one.
  for (int index = apiProject.getNumTracks() - 1; index >= 0; --index) apiProject.removeTrack(index, nullptr);
}

void HttpServerImplCore::emptyApiTracks() {
  for (int index = apiProject.getNumTracks() - 1; index >= 0; --index) {
    const SpeechTrack track = SpeechTrack::fromTrack(apiProject.getTrack(index));
    if (!track.isValid()) continue;
    for (int clip = track.getNumClips() - 1; clip >= 0; --clip) track.removeUtteranceAt(clip);
  }
}

// Tests for a valid sentence first, so a record that has not started or was reset owns nothing.
// The callers in this class already hold the request mutex; locking it again works because it is
// recursive.
std::shared_ptr<HttpServerImplBase::UtteranceRequest> HttpServerImplCore::findOwnerOf(const Utterance& sentence) {
  std::lock_guard requestLock(requestMutex);
  for (const auto& entry : requests) {
    auto record = std::dynamic_pointer_cast<UtteranceRequest>(entry);
    if (!record) continue;
    std::lock_guard recordLock(record->mutex);
    if (record->sentence.isValid() && record->sentence == sentence) return record;
  }
  return nullptr;
}

void HttpServerImplCore::processRequestQueue() {
  if (!apiProject.isValid()) return;
  const DataNode::ScopedLock projectLock(apiProject);
  std::lock_guard requestLock(requestMutex);

  // Three cases: an owned sentence that can still get audio ends the pass, an owned one whose
  // voice failed fails its request, and one whose request has left the list is just dropped.
  if (const Utterance served = sentencePlaybackTarget(); served.isValid()) {
    if (const auto owner = findOwnerOf(served)) {
      // A sentence whose voice cannot be made ready never gets audio: its
      // request fails here so the queue goes on.
      if (!hasSentenceSynthesisFailed(served)) return;
      std::lock_guard recordLock(owner->mutex);
      owner->state = ApiRequest::failed;
      owner->failureReason = "The voice could not be loaded or did not pass its check";
    }
    setSentencePlaybackTarget({}, false);
  }

  // Reached only when no sentence is being served, so every clip can go.
  emptyApiTracks();
  // The records let go of their sentences too, so none can be taken for the owner of a removed
  // clip.
  for (const auto& entry : requests) {
    if (auto record = std::dynamic_pointer_cast<UtteranceRequest>(entry)) {
      std::lock_guard recordLock(record->mutex);
      record->sentence = {};
    }
  }

  // The list is in order of arrival; the newest queued request starts first.
  std::shared_ptr<ApiRequest> chosen;
  // There is no early exit: each later queued entry replaces the choice, so for succeeded, queued,
  // queued the third is taken.
  for (const auto& entry : requests) {
    std::lock_guard recordLock(entry->mutex);
    if (entry->state == ApiRequest::queued) chosen = entry;
  }
  if (!chosen) return;
  // One pass starts at most one request. A request that ends at once, such as a text analysis,
  // leaves the next one to the following pass.
  std::lock_guard recordLock(chosen->mutex);
  startRequest(*chosen);
}

// Called with the project lock, the request mutex and the record's mutex held. A text analysis
// reaches its final state within this call, while a speech synthesis is only set going.
void HttpServerImplCore::startRequest(ApiRequest& record) {
  if (auto* synthesis = dynamic_cast<UtteranceRequest*>(&record))
    startSpeechSynthesis(*synthesis);
  else if (auto* analysis = dynamic_cast<TextAnalysisRequest*>(&record))
    startTextAnalysis(*analysis);
  else {
    record.state = ApiRequest::failed;
    record.failureReason = "Unknown kind of request";
  }
}

void HttpServerImplCore::startSpeechSynthesis(UtteranceRequest& record) {
  const bool toDevice = record.destination == UtteranceRequest::audioDevice;
  // Without a running device nothing would ever play the sentence.
  if (toDevice && !getAudioDeviceInfo()) {
    record.state = ApiRequest::failed;
    record.failureReason = "No audio device is selected";
    return;
  }
  const auto speakers = services.getSpeakers();
  const Utterance sentence = buildApiUtterance(apiProject, record, speakers);
  if (!sentence.isValid()) {
    record.state = ApiRequest::failed;
    return;
  }
  // The record must own the sentence and the sentence must be the target before the scheduler is
  // woken, since getPendingApiUtterance returns it only when both hold.
  record.sentence = sentence;
  setSentencePlaybackTarget(sentence, toDevice);
  wakeSynthesisScheduler();
}

void HttpServerImplCore::startTextAnalysis(TextAnalysisRequest& record) {
  TextAnalyzer* analyzer = requestTextAnalyzer(juce::String::fromUTF8(record.language.c_str()));
  if (analyzer == nullptr) {
    record.state = ApiRequest::failed;
    record.failureReason = "No text analyzer for " + record.language + " is available";
    return;
  }
  const juce::String markup = analyzer->analyze(juce::String::fromUTF8(record.text.c_str()), {});
  // Empty markup counts as a failure, so a record that succeeds here has analyzed text.
  if (markup.isEmpty()) {
    record.state = ApiRequest::failed;
    record.failureReason = "The text analysis gave nothing";
    return;
  }
  record.analyzedText = markup.toStdString();
  record.state = ApiRequest::succeeded;
}

// Both hands out work and finishes it. A valid result asks for synthesis; an empty one covers no
// target, a target without owner, a sentence still playing and a request just completed.
Utterance HttpServerImplCore::getPendingApiUtterance() {
  if (!apiProject.isValid()) return {};
  std::lock_guard requestLock(requestMutex);
  const Utterance sentence = sentencePlaybackTarget();
  if (!sentence.isValid()) return {};
  const auto owner = findOwnerOf(sentence);
  if (!owner) return {};

  bool complete = false;
  // Without a cache the sentence counts as incomplete and is handed out again.
  if (ClipAudioCache* cache = services.getClipAudioCache()) {
    const juce::ScopedLock cacheLock(cache->getLock());
    complete = isCompleteAudio(cache->findSourceAudio(sentence.getTree()).get());
  }
  if (!complete) return sentence;

  std::lock_guard recordLock(owner->mutex);
  // A sentence for the audio device has its audio before it has been heard. It stays the target
  // while its request is running, a state that setUtteranceRequestProgress ends at 100.
  if (owner->destination == UtteranceRequest::audioDevice && owner->state == ApiRequest::running) return {};
  // Reaching 100 already marks the request as succeeded; for a file or memory request the delivery
  // below then puts its own outcome in place.
  setUtteranceRequestProgress(sentence, 100);
  // Must be cleared, or each later queue pass would find the target still owned and return without
  // starting anything.
  setSentencePlaybackTarget({}, false);
  if (owner->destination != UtteranceRequest::audioDevice) {
    std::string failure;
    owner->state = deliverAudio(*owner, sentence, failure) ? ApiRequest::succeeded : ApiRequest::failed;
    if (owner->state == ApiRequest::failed) owner->failureReason = failure;
  } else
    owner->state = ApiRequest::succeeded;
  // The next queued request need not wait for the timer.
  queueUpdate.triggerAsyncUpdate();
  return {};
}

// A file request takes its result and failure text from the file writer; any other destination
// gets the WAV stored in its record.
bool HttpServerImplCore::deliverAudio(UtteranceRequest& record, const Utterance& sentence, std::string& failure) {
  const auto audio = sentence.getAudioCacheEntry();
  if (!audio) {
    failure = "The sentence has no audio";
    return false;
  }
  if (record.destination == UtteranceRequest::file)
    return writeWavToFile(record.outputFilePath, *audio, wavBitDepth(), record.canOverwriteFile,
                          getApiOutputFolder(), &failure);
  // A WAV image that could not be made is a failure, not empty data.
  record.wavData = writeWavToMemory(*audio, wavBitDepth());
  if (record.wavData.empty()) failure = "The WAV data could not be made";
  return !record.wavData.empty();
}

void HttpServerImplCore::setUtteranceRequestProgress(const Utterance& utterance, int percentage) {
  juce::ValueTree tree;
  {
    const DataNode::ScopedLock nodeLock(utterance);
    tree = utterance.getTree();
  }
  // Two invalid ValueTrees compare equal, so without this return an invalid tree could match a
  // record that holds no sentence.
  if (!tree.isValid()) return;
  const DataNode::ScopedLock nodeLock(utterance);
  std::lock_guard requestLock(requestMutex);
  for (const auto& entry : requests) {
    auto record = std::dynamic_pointer_cast<UtteranceRequest>(entry);
    if (!record) continue;
    std::lock_guard recordLock(record->mutex);
    if (record->sentence.getTree() != tree) continue;
    // A value of 130 is stored as 100 and so also completes the request; -5 is stored as 0, and at
    // 99 the state stays as it was.
    record->progress = std::clamp(percentage, 0, 100);
    if (record->progress == 100) record->state = ApiRequest::succeeded;
    return;
  }
}

}  // namespace loquen::LoquenProcessorImpl
