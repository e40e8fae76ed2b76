// The engine holders of the processor: one list for the synthesis
// scheduler thread and one for every other thread, found per speech track,
// made with the track's checked voice and prepared per sentence by version.

#include <algorithm>

#include "common/project_sample_rate.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "processor/loquen_processor.h"
#include "processor/voice_file_check.h"

namespace loquen {

namespace {

// Shows the wait cursor for a scope on the message thread.
class ScopedWaitCursor {
 public:
  // The thread check is kept in shown, so the destructor undoes the cursor exactly when the
  // constructor set it.
  ScopedWaitCursor() : shown(juce::MessageManager::existsAndIsCurrentThread()) {
    if (shown) juce::MouseCursor::showWaitCursor();
  }
  ~ScopedWaitCursor() {
    if (shown) juce::MouseCursor::hideWaitCursor();
  }

 private:
  bool shown;
};

// Joins the language and five voice properties into one text that changes when one of them does. A
// missing property adds an empty part: language a, speaker b, name c, version 1 and no vocoder
// give "a|b|c|1||".
juce::String voiceTexts(const juce::ValueTree& track) {
  const juce::ValueTree voice = track.getChildWithName(ids::Voice);
  juce::String texts = track[ids::lang].toString();
  for (const juce::Identifier* id : {&ids::speaker, &ids::name, &ids::version, &ids::vocoder, &ids::vocoder_version})
    texts << "|" << voice[*id].toString();
  return texts;
}

bool sameVoiceTexts(const juce::ValueTree& a, const juce::ValueTree& b) {
  const juce::ValueTree va = a.getChildWithName(ids::Voice);
  const juce::ValueTree vb = b.getChildWithName(ids::Voice);
  // Without this test two tracks that have no voice would match on three empty texts and share a
  // holder.
  if (!va.isValid() || !vb.isValid()) return false;
  for (const juce::Identifier* id : {&ids::speaker, &ids::name, &ids::version})
    if (va[*id].toString() != vb[*id].toString()) return false;
  return true;
}

// What one look at the track found. files stays empty when the track has no voice information or
// its files cannot be resolved.
struct ResolvedVoice {
  juce::String texts;
  std::optional<VoiceFileSet> files;
};

// Reads the texts and the files under one hold of the project lock, so both describe the same
// state of the track.
ResolvedVoice resolveTrackVoice(LoquenProcessor& processor, const juce::ValueTree& track) {
  const juce::ScopedLock held(processor.getProjectLock());
  ResolvedVoice resolved;
  resolved.texts = voiceTexts(track);
  const SpeechTrack speech(DataNode::fromTree(&processor, track, ids::Track, &processor.getProjectLock()));
  if (auto voice = speech.getVoiceInformation())
    resolved.files = resolveVoiceFiles(*voice, speech.getVocoderInformation());
  return resolved;
}

}  // namespace

// Loads a new holder for the track and adds it to the calling thread's list. Each round resolves
// the voice, loads it, then resolves it again; if the files changed in between, the loaded holder
// is dropped and a new round starts. Returns null when the voice cannot be resolved or loaded.
std::shared_ptr<Loquen> LoquenProcessor::createHolder(const juce::ValueTree& track, bool onScheduler) {
  for (;;) {
    const ResolvedVoice resolved = resolveTrackVoice(*this, track);
    const juce::String signature = makeVoiceSignature(resolved.texts, resolved.files);
    // Keeps one entry per track: a later failure overwrites the signature instead of adding a
    // second pair.
    auto fail = [&]() -> std::shared_ptr<Loquen> {
      const juce::SpinLock::ScopedLockType held(failureLock);
      auto found =
          std::find_if(failedVoices.begin(), failedVoices.end(), [&](const auto& f) { return f.first == track; });
      if (found != failedVoices.end())
        found->second = signature;
      else
        failedVoices.emplace_back(track, signature);
      return nullptr;
    };
    {
      // A voice that already failed with this same signature is not loaded again, which spares the
      // scheduler a fresh attempt on every pass. Another voice or other files give a chance to
      // load.
      const juce::SpinLock::ScopedLockType held(failureLock);
      for (const auto& [failedTrack, failedSignature] : failedVoices)
        if (failedTrack == track && failedSignature == signature) return nullptr;
    }
    if (!resolved.files) return fail();

    auto holder = std::make_shared<Loquen>(getSettings());
    holder->setSampleRate(kProjectSampleRate);
    bool loaded = false;
    if (onScheduler) {
      // The files are hashed and loaded without the project lock; it is
      // entered again running the jobs other threads queue meanwhile.
      juce::CriticalSection& lock = getProjectLock();
      // runSchedulerPass has entered the lock once, and this undoes that one hold. The lock is
      // re-entrant, so with a second hold further up it would stay closed to other threads during
      // the load.
      lock.exit();
      loaded = loadCheckedVoice(*holder, *resolved.files);
      // A plain enter could deadlock: updateUtteranceSynthesisData removes a voice while it holds
      // the project lock, and that removal leads to dropTrackSynthesis, which waits for a job on
      // this thread.
      while (!lock.tryEnter())
        if (!schedulerThread.runOneJob()) juce::Thread::sleep(1);
    } else {
      loaded = loadCheckedVoice(*holder, *resolved.files);
    }
    if (!loaded) return fail();

    // The track may have been given another voice while the files were loading, so it is resolved
    // a second time before the holder is accepted.
    const ResolvedVoice again = resolveTrackVoice(*this, track);
    const auto samePath = [](const std::optional<VoiceFileSet::Entry>& a, const std::optional<VoiceFileSet::Entry>& b) {
      // Two absent entries count as the same, so a voice that had no vocoder file in both looks
      // passes.
      if (a.has_value() != b.has_value()) return false;
      return !a || a->file.getFullPathName().equalsIgnoreCase(b->file.getFullPathName());
    };
    if (!again.files || !samePath(again.files->voice, resolved.files->voice) ||
        !samePath(again.files->vocoder, resolved.files->vocoder))
      continue;

    {
      // Success clears the track's entry; while it stands, hasUtteranceSynthesisFailed reports
      // every sentence of the track as failed.
      const juce::SpinLock::ScopedLockType held(failureLock);
      failedVoices.erase(
          std::remove_if(failedVoices.begin(), failedVoices.end(), [&](const auto& f) { return f.first == track; }),
          failedVoices.end());
    }
    (onScheduler ? schedulerHolders : otherHolders).emplace_back(track, holder);
    return holder;
  }
}

// Gives the sentence a silent buffer of its full length, which runSchedulerPass then fills chunk
// by chunk. The timing must be in the result cache first, because the length comes from its last
// entry.
void LoquenProcessor::storeNewAudioBuffer(const juce::ValueTree& utterance, const Loquen& holder) {
  const std::shared_ptr<UtteranceCache> cache = getUtteranceCache(utterance, true);
  const std::vector<int64_t> timing = cache->getTiming(CurveKind::kTiming);
  if (timing.empty()) return;
  const auto [source, version] = audioCache.getSourceAudio(utterance);
  // Audio stored under another version belongs to a different preparation and is left alone.
  if (source != nullptr && version != holder.getPreparedVersion()) return;
  // Converts the end from ticks to samples. At a rate of 48,000, an end of 1.5 seconds gives
  // 72,000 samples; a negative end gives 0.
  const double end = std::floor(static_cast<double>(timing.back()) * kProjectSampleRate);
  const int size = static_cast<int>(std::max(0.0, std::trunc(end / static_cast<double>(kTicksPerSecond))));
  auto buffer = std::make_shared<ClipAudioBuffer>();
  buffer->samples.setSize(1, size);
  buffer->samples.clear();
  buffer->sampleRate = kProjectSampleRate;
  if (audioCache.setAudio(utterance, buffer, holder.getPreparedVersion()) > 0)
    audioCache.announceClipChanged(utterance);
  getClipCacheBroadcaster().call(&ClipCacheListener::clipAudioCached,
                                 Clip::fromUtteranceTree(this, utterance, &getProjectLock()));
}

// Finds or makes the calling thread's holder for a track or sentence and, for a sentence, prepares
// it if its version is out of date. prepared is true only when this call did the preparation, so a
// holder with prepared false can mean that the sentence was ready already, that its preparation
// failed, or that a track was passed.
LoquenProcessor::SynthesizerResult LoquenProcessor::getSynthesizer(const juce::ValueTree& tree,
                                                                   bool updateOriginalDurations,
                                                                   juce::UndoManager* undoManager) {
  juce::ValueTree track;
  Utterance utterance;
  {
    // The lock covers just the tree reads, so that on other threads this method does not itself
    // hold it through a slow voice load.
    const juce::ScopedLock held(getProjectLock());
    if (tree.hasType(ids::Track)) {
      track = tree;
    } else if (tree.hasType(ids::Utterance)) {
      utterance = Utterance(DataNode::fromTree(this, tree, ids::Utterance, &getProjectLock()));
      const juce::ValueTree parentTrack = utterance.getTrack().getTree();
      if (parentTrack.hasType(ids::Track)) track = parentTrack;
    }
  }
  if (!track.isValid()) return {};

  const bool onScheduler = isSchedulerThread();
  std::optional<ScopedWaitCursor> cursor;
  if (!onScheduler) cursor.emplace();
  HolderList& holders = onScheduler ? schedulerHolders : otherHolders;

  std::shared_ptr<Loquen> holder;
  // Trees compare by identity, not by content, so a copy of a track does not find the original's
  // holder.
  for (const auto& [holderTrack, candidate] : holders)
    if (holderTrack == track) {
      holder = candidate;
      break;
    }
  if (holder == nullptr && !onScheduler) {
    const juce::ScopedLock held(getProjectLock());
    for (const auto& [holderTrack, candidate] : holders)
      if (sameVoiceTexts(holderTrack, track)) {
        holder = candidate;
        // The loop has to end after this, since adding to the list may move its elements and leave
        // the iterators invalid.
        holders.emplace_back(track, candidate);
        break;
      }
  }
  if (holder == nullptr) holder = createHolder(track, onScheduler);
  if (holder == nullptr) return {};

  bool prepared = false;
  if (utterance.isValid()) {
    if (onScheduler) {
      // The scheduler compares the holder with the version stored beside the audio, other threads
      // with the one in the result cache. If sentence A was prepared at version 5 and B then at 6,
      // the next call for A finds 6 against 5 and prepares A again.
      const int version = audioCache.getSourceAudio(tree).second;
      if (holder->getPreparedVersion() != version) {
        holder->advancePreparedVersion();
        if (audioCache.setAudio(tree, nullptr, holder->getPreparedVersion()) > 0) audioCache.announceClipChanged(tree);
        TextAnalyzer* analyzer = getTextAnalyzerForTrack(track);
        if (analyzer != nullptr) prepared = holder->prepareUtterance(utterance, analyzer, false, nullptr);
        const juce::SpinLock::ScopedLockType held(failureLock);
        // Erasing before adding keeps at most one entry per sentence, and a successful preparation
        // leaves none.
        failedSentences.erase(std::remove(failedSentences.begin(), failedSentences.end(), tree), failedSentences.end());
        if (!prepared) failedSentences.push_back(tree);
      }
    } else {
      const std::shared_ptr<UtteranceCache> cache = getUtteranceCache(tree, true);
      // updateOriginalDurations forces a preparation even when the versions agree.
      if (updateOriginalDurations || holder->getPreparedVersion() != cache->getVersion()) {
        cache->setVersion(holder->advancePreparedVersion());
        if (TextAnalyzer* analyzer = getTextAnalyzerForTrack(track))
          prepared = holder->prepareUtterance(utterance, analyzer, updateOriginalDurations, undoManager);
      }
    }
  }

  if (prepared) {
    const std::shared_ptr<UtteranceCache> cache = getUtteranceCache(tree, true);
    // updateSynthesizedTiming calls back into this method, but the versions agree by then, so the
    // inner call does not prepare again. The timing has to be there before storeNewAudioBuffer
    // runs.
    if (!cache->hasTiming()) {
      cache->setPhonemes(holder->getPhonemes());
      updateSynthesizedTiming(tree);
    }
    if (onScheduler) storeNewAudioBuffer(tree, *holder);
  }
  return {holder, prepared};
}

void LoquenProcessor::updateUtteranceSynthesisData(const juce::ValueTree& utterance, juce::UndoManager* undoManager) {
  // getCurrentThread is null on threads that juce::Thread did not start, such as the message
  // thread; on a juce::Thread the method does nothing.
  if (juce::Thread::getCurrentThread() != nullptr) return;
  if (getSynthesizer(utterance, true, undoManager).holder != nullptr) {
    updateSynthesizedTiming(utterance);
    return;
  }
  // A sentence of the project whose voice cannot be made ready takes the
  // voice away from its track, as part of the user's edit. Sentences of
  // other trees (the REST part's) keep their track's voice: their request
  // reads the failure instead.
  const juce::ScopedLock held(getProjectLock());
  if (!Utterance(DataNode::fromTree(this, utterance, ids::Utterance, &getProjectLock())).isInProject()) return;
  for (juce::ValueTree node = utterance.getParent(); node.isValid(); node = node.getParent()) {
    if (!node.hasType(ids::Track)) continue;
    const juce::ValueTree voice = node.getChildWithName(ids::Voice);
    // Goes through the undo manager, and the removal is routed to dropTrackSynthesis, which
    // releases the track's holders.
    if (voice.isValid()) node.removeChild(voice, undoManager);
    break;
  }
}

std::vector<double> LoquenProcessor::getDefaultStyleWeights(const juce::ValueTree& track) {
  const SynthesizerResult result = getSynthesizer(track, false, nullptr);
  return result.holder != nullptr ? result.holder->getDefaultStyleWeights() : std::vector<double>();
}

// Clears the track from the calling thread's list alone, which is why dropTrackSynthesis also runs
// it as a scheduler job. A holder shared with another track or still in use lives on through its
// other pointers.
void LoquenProcessor::releaseEngineHolders(const juce::ValueTree& track) {
  HolderList& holders = isSchedulerThread() ? schedulerHolders : otherHolders;
  holders.erase(std::remove_if(holders.begin(), holders.end(), [&](const auto& pair) { return pair.first == track; }),
                holders.end());
}

bool LoquenProcessor::isSynthesisBlocked(const juce::ValueTree& utterance) {
  {
    const juce::ScopedLock held(getProjectLock());
    if (utterance.getChildWithName(ids::SynthesisData)[ids::data].toString().isEmpty()) return true;
  }
  return hasUtteranceSynthesisFailed(utterance);
}

// A sentence without a track above it counts as failed. Otherwise it has failed if its track's
// voice or the sentence itself is recorded.
bool LoquenProcessor::hasUtteranceSynthesisFailed(const juce::ValueTree& utterance) {
  juce::ValueTree track;
  {
    const juce::ScopedLock held(getProjectLock());
    for (juce::ValueTree node = utterance.getParent(); node.isValid(); node = node.getParent())
      if (node.hasType(ids::Track)) {
        track = node;
        break;
      }
  }
  if (!track.isValid()) return true;
  const juce::SpinLock::ScopedLockType held(failureLock);
  for (const auto& failed : failedVoices)
    if (failed.first == track) return true;
  return std::find(failedSentences.begin(), failedSentences.end(), utterance) != failedSentences.end();
}

// Loads the voice into a temporary holder that joins neither list and records no failure, so each
// call pays for a full load. Failure gives an empty vector.
std::vector<double> LoquenProcessor::loadVoiceDefaultStyleWeights(const SpeakerInformation_V2& speaker,
                                                                  const VoiceInformation_V2& voice) {
  std::optional<VocoderInformation_V2> vocoder;
  if (const VocoderInformation_V2* chosen = voice.vocoderForStyleWeights())
    vocoder = *chosen;
  const auto files = resolveVoiceFiles(SpeakerVoice{speaker, voice}, vocoder);
  if (!files) return {};
  Loquen holder(getSettings());
  holder.setSampleRate(kProjectSampleRate);
  if (!loadCheckedVoice(holder, *files)) return {};
  return holder.getDefaultStyleWeights();
}

// Forgets the sentence alone; a failure recorded for its track's voice stays until createHolder
// succeeds.
void LoquenProcessor::forgetSentenceFailure(const juce::ValueTree& utterance) {
  const juce::SpinLock::ScopedLockType held(failureLock);
  failedSentences.erase(std::remove(failedSentences.begin(), failedSentences.end(), utterance), failedSentences.end());
}

}  // namespace loquen
