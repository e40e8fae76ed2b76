// The processor's tree listener: every edit of the project drops exactly
// the cached results it makes stale and keeps the project end up to date.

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

// Children of a sentence whose change makes its synthesis stale and moves
// its end.
bool invalidatesSentence(const juce::Identifier& type) {
  return isOneOf(type, {&ids::SynthesisData, &ids::SpeedRatio, &ids::PhonemeDuration, &ids::PhonemeOriginalDuration});
}

// Children of a sentence whose change keeps its timing but not its curves.
bool resetsSentence(const juce::Identifier& type) {
  return isOneOf(type, {&ids::C0Shift, &ids::LogF0Shift, &ids::AlphaShift, &ids::HuskyShift, &ids::LogF0Scale,
                        &ids::FrameC0, &ids::FrameLogF0, &ids::FrameAlpha, &ids::FrameHusky});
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
  if (invalidatesSentence(childType)) {
    invalidateUtteranceCache(utterance);
    updateProjectLength();
  } else if (resetsSentence(childType)) {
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
  const bool curveProperty = property == ids::values;
  const bool valueProperty = property == ids::value;
  if (type == ids::SynthesisData ? property == ids::data
      : isOneOf(type, {&ids::PhonemeDuration, &ids::PhonemeOriginalDuration}) ? curveProperty
      : type == ids::SpeedRatio ? valueProperty
      : isOneOf(type, {&ids::C0Shift, &ids::LogF0Shift, &ids::AlphaShift, &ids::HuskyShift, &ids::LogF0Scale})
          ? valueProperty
      : isOneOf(type, {&ids::FrameC0, &ids::FrameLogF0, &ids::FrameAlpha, &ids::FrameHusky}) ? curveProperty
                                                                                           : false)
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
