#include "voices/speaker_asset_downloader.h"

#include "common/common_utilities.h"

#include <juce_cryptography/juce_cryptography.h>

namespace loquen {

namespace SpeakerAssetDownloaderImpl {

// The target's name without its last extension (".tmp").
juce::File finalFileOf(const juce::File& target) {
  const auto name = target.getFileName();
  const auto dot = name.lastIndexOfChar('.');
  return dot <= 0 ? target : target.getSiblingFile(name.substring(0, dot));
}

bool sameTarget(const juce::File& a, const juce::File& b) {
  return a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
}

juce::File targetIn(const juce::File& folder, const juce::String& name) { return folder.getChildFile(name + ".tmp"); }

}  // namespace SpeakerAssetDownloaderImpl

using namespace SpeakerAssetDownloaderImpl;

// ---------------------------------------------------------------- Task

SpeakerAssetDownloader::Task::Task(DownloadJob jobToRun, const juce::File& ca) : job(std::move(jobToRun)), caFile(ca) {}

SpeakerAssetDownloader::Task::~Task() {
  progress.cancel = true;
  if (thread.joinable()) thread.join();
}

void SpeakerAssetDownloader::Task::start(std::function<void(Task&, bool)> onFinished) {
  thread = std::thread([this, onFinished = std::move(onFinished)] {
    HttpRequest request;
    request.url = job.address.toString(true);
    request.maxRedirects = maxRedirects;
    request.connectTimeoutMs = OstrelApiClient::connectTimeoutMs;
    request.caFile = caFile;
    job.target.deleteFile();
    const auto reply = HttpClient::download(request, job.target, progress);
    onFinished(*this, reply.outcome == HttpOutcome::ok && reply.status == 200);
  });
}

// ---------------------------------------------------------------- State

SpeakerAssetDownloader::State::~State() {
  std::unique_ptr<Task> task;
  {
    const juce::ScopedLock scoped(lock);
    task = std::move(currentTask);
  }
  task.reset();  // stops the download thread and waits for it
}

void SpeakerAssetDownloader::State::addJobs(const std::vector<DownloadJob>& jobs) {
  {
    const juce::ScopedLock scoped(lock);
    for (const auto& job : jobs) queue.push_back(job);
  }
  startNext();
}

void SpeakerAssetDownloader::State::startNext() {
  const juce::ScopedLock scoped(lock);
  if (queue.empty()) return;
  if (currentTask != nullptr && !currentTask->done.load()) return;
  auto job = queue.front();
  queue.pop_front();
  currentTask.reset();  // the finished one; its thread has nothing left to do
  currentTask = std::make_unique<Task>(std::move(job), caFile);
  currentTask->start([this](Task& task, bool success) { finished(task, success); });
}

void SpeakerAssetDownloader::State::finished(Task& task, bool success) {
  const juce::ScopedLock scoped(lock);
  const auto& job = task.job;
  bool installed = false;
  if (success && !task.progress.cancel.load()) {
    bool digestOk = true;
    if (job.md5.isNotEmpty())
      digestOk = juce::MD5(job.target).toHexString().equalsIgnoreCase(job.md5.trim());
    else if (job.digestRequired)
      digestOk = false;
    if (digestOk) {
      installed = true;
      job.target.moveFileTo(finalFileOf(job.target));  // a failed rename leaves the .tmp file
    }
  }
  if (!installed) {
    if (!isFailed(job.target)) failedTargets.add(job.target.getFullPathName());
    job.target.deleteFile();
  }
  task.done = true;
  if (owner != nullptr) owner->sendChangeMessage();
}

bool SpeakerAssetDownloader::State::isFailed(const juce::File& target) const {
  const juce::ScopedLock scoped(lock);
  return failedTargets.contains(target.getFullPathName(), true);
}

bool SpeakerAssetDownloader::State::isTargetBusy(const juce::File& target) const {
  const juce::ScopedLock scoped(lock);
  for (const auto& job : queue)
    if (sameTarget(job.target, target)) return true;
  return currentTask != nullptr && !currentTask->done.load() && sameTarget(currentTask->job.target, target);
}

int SpeakerAssetDownloader::State::progressOf(const juce::File& target) const {
  const juce::ScopedLock scoped(lock);
  if (currentTask == nullptr || currentTask->done.load() || !sameTarget(currentTask->job.target, target)) return 0;
  const auto total = currentTask->progress.total.load();
  if (total <= 0) return 0;
  return static_cast<int>(currentTask->progress.downloaded.load() * 100 / total);
}

// ---------------------------------------------------------------- Downloader

SpeakerAssetDownloader::SpeakerAssetDownloader(OstrelApiClient& webClient)
    : client(webClient), state(std::make_shared<State>(this)) {
  addChangeListener(this);
}

SpeakerAssetDownloader::~SpeakerAssetDownloader() {
  removeChangeListener(this);
  {
    const juce::ScopedLock scoped(state->lock);
    state->owner = nullptr;
    state->queue.clear();
  }
  state.reset();
}

bool SpeakerAssetDownloader::isSafePathComponent(const juce::String& name) {
  if (name.isEmpty() || name == "." || name == "..") return false;
  for (auto p = name.getCharPointer(); !p.isEmpty(); ++p) {
    const auto c = *p;
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool SpeakerAssetDownloader::hasSafePaths(const VoiceInformation_V2& voice) {
  if (!isSafePathComponent(voice.fileName) || !isSafePathComponent(voice.version)) return false;
  if (!isSafePathComponent(CommonUtilities::removeExtension(voice.fileName))) return false;
  if (voice.libraryFileName.isNotEmpty() && !isSafePathComponent(voice.libraryFileName)) return false;
  return true;
}

bool SpeakerAssetDownloader::hasSafePaths(const VocoderInformation_V2& vocoder) {
  return isSafePathComponent(vocoder.fileName) && isSafePathComponent(vocoder.version) &&
         isSafePathComponent(CommonUtilities::removeExtension(vocoder.fileName)) &&
         isSafePathComponent(vocoder.libraryFileName);
}

void SpeakerAssetDownloader::addJobs(const std::vector<DownloadJob>& jobs) {
  {
    const juce::ScopedLock scoped(state->lock);
    state->caFile = client.getCaFile();
  }
  state->addJobs(jobs);
}

void SpeakerAssetDownloader::downloadVoice(const VoiceInformation_V2& voice, const juce::File& base) {
  if (!hasSafePaths(voice)) {
    sendChangeMessage();
    return;
  }
  const auto directory = voice.getInstallDirectory(base);
  directory.createDirectory();
  const auto fileAddress = client.requestDownload("voicefiles", voice.fileName, voice.version);
  if (!fileAddress.isEmpty()) {
    addJobs({{fileAddress, targetIn(directory, voice.fileName), voice.hash, false}});
    if (voice.libraryFileName.isNotEmpty()) {
      const auto libraryAddress = client.requestDownload("voicelibraries", voice.libraryFileName, voice.libraryVersion);
      if (!libraryAddress.isEmpty())
        addJobs({{libraryAddress, targetIn(directory, voice.libraryFileName), voice.libraryHash, true}});
    }
  }
  sendChangeMessage();
}

void SpeakerAssetDownloader::downloadVocoder(const VocoderInformation_V2& vocoder, const juce::File& base) {
  if (!hasSafePaths(vocoder)) {
    sendChangeMessage();
    return;
  }
  const auto directory = vocoder.getInstallDirectory(base);
  directory.createDirectory();
  const auto fileAddress = client.requestDownload("vocoderfiles", vocoder.fileName, vocoder.version);
  const auto libraryAddress = client.requestDownload("vocoderlibraries", vocoder.libraryFileName, vocoder.libraryVersion);
  if (!fileAddress.isEmpty() && !libraryAddress.isEmpty())
    addJobs({{fileAddress, targetIn(directory, vocoder.fileName), vocoder.hash, false},
             {libraryAddress, targetIn(directory, vocoder.libraryFileName), vocoder.libraryHash, true}});
  sendChangeMessage();
}

void SpeakerAssetDownloader::downloadSpeakerFile(const juce::URL& address, const SpeakerInformation_V2& speaker,
                                                 const juce::File& base) {
  if (speaker.voices.empty()) return;
  const auto folderName = CommonUtilities::removeExtension(speaker.voices.back().fileName);
  const auto fileName = address.getFileName();
  // The name must be safe as written and once decoded (a server may decode it).
  if (!isSafePathComponent(folderName) || !isSafePathComponent(fileName) ||
      !isSafePathComponent(juce::URL::removeEscapeChars(fileName)))
    return;
  const auto folder = base.getChildFile(folderName);
  const auto target = targetIn(folder, fileName);
  if (!folder.isDirectory()) folder.createDirectory();
  if (state->isFailed(target)) return;
  addJobs({{address, target, {}, false}});
}

bool SpeakerAssetDownloader::isVoiceDownloading(const VoiceInformation_V2& voice, const juce::File& base) const {
  const auto directory = voice.getInstallDirectory(base);
  if (state->isTargetBusy(targetIn(directory, voice.fileName))) return true;
  return voice.libraryFileName.isNotEmpty() && state->isTargetBusy(targetIn(directory, voice.libraryFileName));
}

bool SpeakerAssetDownloader::isVocoderDownloading(const VocoderInformation_V2& vocoder, const juce::File& base) const {
  const auto directory = vocoder.getInstallDirectory(base);
  return state->isTargetBusy(targetIn(directory, vocoder.fileName)) ||
         state->isTargetBusy(targetIn(directory, vocoder.libraryFileName));
}

int SpeakerAssetDownloader::getVoiceDownloadProgress(const VoiceInformation_V2& voice, const juce::File& base) const {
  const auto directory = voice.getInstallDirectory(base);
  const auto& watched = voice.libraryFileName.isNotEmpty() ? voice.libraryFileName : voice.fileName;
  return state->progressOf(targetIn(directory, watched));
}

int SpeakerAssetDownloader::getVocoderDownloadProgress(const VocoderInformation_V2& vocoder,
                                                       const juce::File& base) const {
  return state->progressOf(targetIn(vocoder.getInstallDirectory(base), vocoder.libraryFileName));
}

void SpeakerAssetDownloader::changeListenerCallback(juce::ChangeBroadcaster* source) {
  if (source == this) state->startNext();
}

}  // namespace loquen
