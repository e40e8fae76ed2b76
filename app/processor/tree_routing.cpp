// The processor's tree listener: every edit of the project drops exactly
// the cached results it makes stale and keeps the project end up to date.
//
// An edit makes a sentence's cached audio stale by one of two roads:
// - invalidate: the edit changes what is said or when (the analysed text,
//   the speed, the phoneme durations, a style waypoint). The sentence's
//   synthesis, timing, curves and audio are dropped and its end may move,
//   so the project length is brought up to date.
// - reset: the edit changes how it sounds but not its timing (a global
//   shift or the intonation scale, a drawn frame curve). The timing is kept;
//   the curves and the audio made from them are dropped.
// The table below gives each sentence child its road, taken when the
// child's named property changes or the child is added or removed. The
// style waypoints ("FrameStyle" > "Value") invalidate; a track's voice
// drops every sentence of the track, its vocoder only their audio.

#include "data/clip_audio_cache.h"
#include "data/project_tree.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

bool isOneOf(const juce::Identifier& type, std::initializer_list<const juce::Identifier*> types) {
  for (const juce::Identifier* candidate : types)
    if (type == *candidate) return true;
  return false;
}

enum class StaleRoad { invalidate, reset };

// One child of a sentence that its synthesis depends on: the property whose
// change counts, and the road the change takes.
struct SentenceChildRoute {
  const juce::Identifier* type;
  const juce::Identifier* property;
  StaleRoad road;
};

const SentenceChildRoute* findSentenceChildRoute(const juce::Identifier& type) {
  static const SentenceChildRoute routes[] = {
      {&ids::SynthesisData, &ids::data, StaleRoad::invalidate},
      {&ids::SpeedRatio, &ids::value, StaleRoad::invalidate},
      {&ids::PhonemeDuration, &ids::values, StaleRoad::invalidate},
      {&ids::PhonemeOriginalDuration, &ids::values, StaleRoad::invalidate},
      {&ids::C0Shift, &ids::value, StaleRoad::reset},
      {&ids::LogF0Shift, &ids::value, StaleRoad::reset},
      {&ids::AlphaShift, &ids::value, StaleRoad::reset},
      {&ids::HuskyShift, &ids::value, StaleRoad::reset},
      {&ids::LogF0Scale, &ids::value, StaleRoad::reset},
      {&ids::FrameC0, &ids::values, StaleRoad::reset},
      {&ids::FrameLogF0, &ids::values, StaleRoad::reset},
      {&ids::FrameAlpha, &ids::values, StaleRoad::reset},
      {&ids::FrameHusky, &ids::values, StaleRoad::reset},
  };
  for (const SentenceChildRoute& route : routes)
    if (type == *route.type) return &route;
  return nullptr;
}

template <typename Visit>
void forEachClip(const juce::ValueTree& track, const juce::Identifier& type, Visit visit) {
  const juce::ValueTree clips = track.getChildWithName(ids::Clips);
  for (int i = 0; i < clips.getNumChildren(); ++i)
    if (clips.getChild(i).hasType(type)) visit(clips.getChild(i));
}

}  // namespace

void LoquenProcessor::removeClipAudio(const juce::ValueTree& clip) {
  if (ClipAudioCache* cache = getClipAudioCache()) cache->removeEntry(clip);
}

void LoquenProcessor::dropTrackSynthesis(const juce::ValueTree& track) {
  releaseEngineHolders(track);
  if (!isSchedulerThread() && schedulerThread.isThreadRunning())
    schedulerThread.runJobAndWait([this, track] { releaseEngineHolders(track); });
  forEachClip(track, ids::Utterance, [this](const juce::ValueTree& u) { invalidateUtteranceCache(u); });
}

void LoquenProcessor::routeUtteranceChild(const juce::ValueTree& utterance, const juce::Identifier& childType) {
  const SentenceChildRoute* route = findSentenceChildRoute(childType);
  if (route == nullptr) return;
  if (route->road == StaleRoad::invalidate) {
    invalidateUtteranceCache(utterance);
    updateProjectLength();
  } else {
    resetUtteranceResults(utterance);
  }
}

void LoquenProcessor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  if (!tree.isValid()) return;
  noteProjectEdit();
  const juce::Identifier type = tree.getType();
  const juce::ValueTree parent = tree.getParent();

  if (type == ids::Voice) {
    if (!parent.hasType(ids::Track)) return;
    if (property == ids::name || property == ids::version) {
      dropTrackSynthesis(parent);
    } else if (property == ids::vocoder || property == ids::vocoder_version) {
      releaseEngineHolders(parent);
      if (!isSchedulerThread() && schedulerThread.isThreadRunning())
        schedulerThread.runJobAndWait([this, parent] { releaseEngineHolders(parent); });
      forEachClip(parent, ids::Utterance, [this](const juce::ValueTree& u) { removeClipAudio(u); });
    }
    return;
  }
  if (type == ids::Utterance) {
    if (property == ids::start || property == ids::disable) updateProjectLength();
    return;
  }
  if (type == ids::AudioClip) {
    if (property == ids::path) {
      removeClipAudio(tree);
      updateProjectLength();
    } else if (property == ids::start || property == ids::disable) {
      updateProjectLength();
    }
    return;
  }
  if (type == ids::Value) {
    if (property == ids::value && parent.hasType(ids::FrameStyle) && parent.getParent().hasType(ids::Utterance)) {
      invalidateUtteranceCache(parent.getParent());
      updateProjectLength();
    }
    return;
  }
  if (!parent.hasType(ids::Utterance)) return;
  if (const SentenceChildRoute* route = findSentenceChildRoute(type); route != nullptr && property == *route->property)
    routeUtteranceChild(parent, type);
}

void LoquenProcessor::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) {
  noteProjectEdit();
  const juce::Identifier type = child.getType();
  if (isOneOf(type, {&ids::Track, &ids::Utterance, &ids::AudioTrack, &ids::AudioClip})) {
    updateProjectLength();
    return;
  }
  if (parent.hasType(ids::Utterance)) {
    routeUtteranceChild(parent, type);
    return;
  }
  if (parent.hasType(ids::FrameStyle) && type == ids::Value && parent.getParent().hasType(ids::Utterance))
    invalidateUtteranceCache(parent.getParent());
}

void LoquenProcessor::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int) {
  noteProjectEdit();
  const juce::Identifier type = child.getType();
  if (type == ids::Track) {
    dropTrackSynthesis(child);
    updateProjectLength();
    return;
  }
  if (type == ids::Utterance) {
    invalidateUtteranceCache(child);
    updateProjectLength();
    return;
  }
  if (parent.hasType(ids::Track)) {
    if (type == ids::Voice) dropTrackSynthesis(parent);
    return;
  }
  if (parent.hasType(ids::Utterance)) {
    routeUtteranceChild(parent, type);
    return;
  }
  if (parent.hasType(ids::FrameStyle)) {
    if (type == ids::Value && parent.getParent().hasType(ids::Utterance)) invalidateUtteranceCache(parent.getParent());
    return;
  }
  if (type == ids::AudioTrack) {
    forEachClip(child, ids::AudioClip, [this](const juce::ValueTree& clip) { removeClipAudio(clip); });
    updateProjectLength();
  } else if (type == ids::AudioClip) {
    removeClipAudio(child);
    updateProjectLength();
  }
}

}  // namespace loquen
