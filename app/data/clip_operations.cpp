// Putting clips on tracks, taking them off and carrying them across tracks.

#include <cmath>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/fixed_text.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"
#include "data/ticks.h"

namespace loquen {
namespace {

// "start" as the clip operations write it: seconds rounded to the
// millisecond, 0 for a time at or below 0.
juce::String clipStartText(int64_t time) {
  // 40,500,000 ticks become "1.500".
  return time <= 0 ? juce::String("0.000") : formatFixed(static_cast<double>(time) / static_cast<double>(kTicksPerSecond), 3);
}

juce::ValueTree previousSentence(const juce::ValueTree& clips, int index) {
  const int n = clips.getNumChildren();
  // A negative index, which appends in a ValueTree, finds no previous sentence here.
  if (index == 0 || n == 0 || index < 0) return {};
  // An index past the end means the last sentence: with 3 children, index 9 gives child 2.
  return clips.getChild(std::min(n, index) - 1);
}

// Position after the last non-empty sentence passed before `stop` says so.
template <typename Stop>
int indexAfterSentences(const SpeechTrack& track, Stop stop) {
  int position = 0;
  for (int i = 0; i < track.getNumClips(); ++i) {
    const Utterance sentence = track.getUtterance(i);
    // Empty sentences neither stop the search nor move the position. With starts 1, (empty) and 4
    // and a stop beyond 2, the result is 1, in front of the empty one.
    if (sentence.isNull() || sentence.isEmpty()) continue;
    if (stop(sentence.getStartTime())) break;
    position = i + 1;
  }
  return position;
}

}  // namespace

void SpeechTrack::removeUtterance(const DataNode& utterance, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree clips = tree.getChildWithName(ids::Clips);
  // A sentence that is not on this track gives -1, and nothing is removed.
  const int index = clips.isValid() ? clips.indexOf(utterance.getTree()) : -1;
  if (index >= 0) clips.removeChild(index, um);
}

void SpeechTrack::removeUtteranceAt(int index) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree clips = tree.getChildWithName(ids::Clips);
  // No undo manager is passed, so this removal cannot be undone, unlike removeUtterance.
  if (index >= 0 && index < clips.getNumChildren()) clips.removeChild(index, nullptr);
}

// Inserts the sentence and settles its opening style. The candidate is the last style value of the
// sentence before it, else the track's default weights. It is used when the sentence has no
// "FrameStyle" or when replaceStyle asks for it; with neither source, the sentence loses its style
// altogether.
Utterance SpeechTrack::insertUtteranceTree(int index, juce::ValueTree sentence, bool replaceStyle,
                                           juce::UndoManager* um) const {
  if (processor == nullptr || !isValid()) return {};
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node = tree;
  juce::ValueTree clips = node.getOrCreateChildWithName(ids::Clips, um);
  const juce::ValueTree previous = previousSentence(clips, index);
  juce::ValueTree first;
  const juce::ValueTree previousStyle = previous.getChildWithName(ids::FrameStyle);
  // Searches from the end because the new sentence carries on with the style in which the previous
  // one finishes. The value is copied, since a tree node can have only one parent.
  for (int i = previousStyle.getNumChildren() - 1; i >= 0 && !first.isValid(); --i)
    if (previousStyle.getChild(i).getType() == ids::Value) first = previousStyle.getChild(i).createCopy();
  if (first.isValid()) {
    // The value may come from the middle of the previous sentence, but here it has to apply from
    // the beginning.
    first.setProperty(ids::pos, 0, nullptr);
  } else if (const std::vector<double> defaults = getDefaultStyleWeights(); !defaults.empty()) {
    first = juce::ValueTree(ids::Value);
    first.setProperty(ids::pos, 0, nullptr);
    first.setProperty(ids::value, formatStyleWeights(defaults), nullptr);
  }
  juce::ValueTree frameStyle = sentence.getChildWithName(ids::FrameStyle);
  if (first.isValid()) {
    if (!frameStyle.isValid()) {
      // The new node is filled while detached, so only attaching it to the sentence goes through
      // the undo manager.
      juce::ValueTree created(ids::FrameStyle);
      created.appendChild(first, nullptr);
      sentence.appendChild(created, um);
    } else if (replaceStyle) {
      frameStyle.removeAllChildren(um);
      frameStyle.appendChild(first, um);
    }
  } else {
    // Runs backwards so that a removal does not shift the children still to be visited.
    for (int i = sentence.getNumChildren() - 1; i >= 0; --i)
      if (sentence.getChild(i).getType() == ids::FrameStyle) sentence.removeChild(i, um);
  }
  // The sentence must already be off its old track, so moveUtterance removes it before coming
  // here.
  clips.addChild(sentence, index, um);
  return Utterance(DataNode::fromTree(processor, sentence, ids::Utterance, lock));
}

int SpeechTrack::getInsertIndexForTime(int64_t time) const {
  const DataNode::ScopedLock held(*this);
  // Sentences starting exactly at the time are passed: with starts 1, 2 and 3 and time 2, the
  // index is 2, behind the equal one.
  return indexAfterSentences(*this, [time](int64_t start) { return start > time; });
}

Utterance SpeechTrack::insertUtteranceTreeAtTime(int64_t time, juce::ValueTree sentence, bool replaceStyle,
                                                 juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  // An empty sentence gets no start from here; its place in the order is all it has.
  if (!Utterance::isTreeEmpty(sentence)) sentence.setProperty(ids::start, clipStartText(time), um);
  return insertUtteranceTree(getInsertIndexForTime(time), sentence, replaceStyle, um);
}

// Builds a sentence that takes over the voice parameters of the one before it. The style is left
// to insertUtteranceTree, which sets it for the new node.
Utterance SpeechTrack::insertNewUtterance(int index, juce::UndoManager* um) const {
  if (processor == nullptr || !isValid()) return {};
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node = tree;
  const juce::ValueTree clips = node.getOrCreateChildWithName(ids::Clips, um);
  juce::ValueTree sentence(ids::Utterance);
  if (const juce::ValueTree previous = previousSentence(clips, index); previous.isValid()) {
    for (const juce::Identifier* type : {&ids::SpeedRatio, &ids::C0Shift, &ids::LogF0Shift, &ids::AlphaShift,
                                         &ids::HuskyShift, &ids::LogF0Scale}) {
      const juce::ValueTree parameter = previous.getChildWithName(*type);
      // Only parameters present on the previous sentence are copied; the others stay unset.
      if (parameter.isValid()) sentence.appendChild(parameter.createCopy(), um);
    }
  }
  return insertUtteranceTree(index, sentence, true, um);
}

Utterance SpeechTrack::appendNewUtterance(juce::UndoManager* um) const {
  // The lock spans the count and the insertion, so the index still means the end when it is used.
  const DataNode::ScopedLock held(*this);
  return insertNewUtterance(getNumClips(), um);
}

Utterance SpeechTrack::insertNewUtteranceAtTime(int64_t time, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  // Stops at an equal start, unlike getInsertIndexForTime: with starts 1, 2 and 3 and time 2, the
  // new sentence goes to index 1, in front of the equal one.
  return insertNewUtterance(indexAfterSentences(*this, [time](int64_t start) { return start >= time; }), um);
}

// Moves a sentence in one of three ways: on its own track only the start changes; between tracks
// of the same voice the node moves as it is; between different voices the content is assigned
// again after the move.
Utterance SpeechTrack::moveUtterance(const Utterance& utterance, int64_t time, juce::UndoManager* um) const {
  if (!isValid() || !utterance.isValid()) return {};
  const DataNode::ScopedLock held(*this);
  const SpeechTrack from = utterance.getTrack();
  if (from == *this) {
    utterance.setStartTime(time, um);
    return utterance;
  }
  const auto ours = getVoiceInformation();
  const auto theirs = from.isValid() ? from.getVoiceInformation() : std::nullopt;
  // File name and version must both match. A voice unknown on either side counts as different, and
  // the tests in front keep the empty values from being read.
  const bool sameVoice = ours && theirs && ours->voice.fileName == theirs->voice.fileName &&
                         ours->voice.version == theirs->voice.version;
  const juce::ValueTree node = utterance.getTree();
  if (sameVoice) {
    from.removeUtterance(utterance, um);
    // The style is kept, because its weights belong to the same voice.
    return insertUtteranceTreeAtTime(time, node, false, um);
  }
  // Taken while the sentence is still on its old track, before the removal and the new style
  // change the node.
  const juce::ValueTree portable = utterance.createPortableTree();
  if (from.isValid()) from.removeUtterance(utterance, um);
  // The style starts afresh from this track's previous sentence or default weights, then the
  // portable content is assigned to the inserted node.
  const Utterance moved = insertUtteranceTreeAtTime(time, node, true, um);
  moved.assignFrom(portable, time, um);
  return moved;
}

Clip AudioTrack::addAudioClip(int64_t time, juce::ValueTree clipTree, juce::UndoManager* um) const {
  if (processor == nullptr || !isValid() || clipTree.getType() != ids::AudioClip) return {};
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node = tree;
  juce::ValueTree clips = node.getOrCreateChildWithName(ids::Clips, um);
  int position = 0;
  for (int i = 0; i < clips.getNumChildren(); ++i) {
    const AudioClip clip = getAudioClip(i);
    if (clip.isNull()) continue;
    // A clip at the same start is passed, so the new one goes behind it: with starts 0, 4, 4 and 9
    // and time 4, the position is 3.
    if (clip.getStartTime() > time) break;
    position = i + 1;
  }
  clipTree.setProperty(ids::start, clipStartText(time), um);
  clips.addChild(clipTree, position, um);
  return Clip::fromAudioClipTree(processor, clipTree, lock);
}

Clip AudioTrack::addAudioFile(const juce::String& path, int64_t time, juce::UndoManager* um) const {
  ClipAudioCache* cache = processor != nullptr ? processor->getClipAudioCache() : nullptr;
  if (cache == nullptr || !isValid()) return {};
  juce::ValueTree clip(ids::AudioClip);
  // The cache finds audio by node identity, so the node is created before decoding and the same
  // node is later put on the track. Decoding runs before this method takes the project lock.
  const int64_t length = cache->loadAudioFile(clip, path, 0);
  if (length <= 0) {
    // The node is about to be dropped, so no entry may stay behind for it.
    cache->removeEntry(clip);
    return {};
  }
  cache->announceClipChanged(clip);
  const DataNode::ScopedLock held(*this);
  // The clip is still detached, so path and duration need no undo records; undoing the insertion
  // takes the whole clip away.
  clip.setProperty(ids::path, path, nullptr);
  // Rounded up to the millisecond, so the stored length is not shorter than the audio: 27,000,001
  // ticks become "1.001".
  const double milliseconds = std::ceil(static_cast<double>(length) * 1000.0 / static_cast<double>(kTicksPerSecond));
  clip.setProperty(ids::duration, formatFixed(milliseconds / 1000.0, 3), nullptr);
  return addAudioClip(time, clip, um);
}

Clip AudioTrack::pasteAudioClip(const juce::ValueTree& clipTree, int64_t time, juce::UndoManager* um) const {
  if (clipTree.getType() != ids::AudioClip) return {};
  // Working on a copy keeps the caller's tree unchanged, so it can be pasted again.
  juce::ValueTree copy = clipTree.createCopy();
  copy.removeProperty(ids::start, nullptr);
  copy.removeProperty(ids::track_name, nullptr);
  return addAudioClip(time, copy, um);
}

Clip AudioTrack::moveAudioClip(const AudioClip& clip, int64_t time, juce::UndoManager* um) const {
  if (!isValid() || !clip.isValid()) return {};
  const DataNode::ScopedLock held(*this);
  const AudioTrack from = clip.getAudioTrack();
  // On the same track the node never leaves its parent, so its cached audio needs no rescue.
  if (from == *this) {
    clip.setStartAndSyncDuration(time, um);
    return clip.toClip();
  }
  const juce::ValueTree node = clip.getTree();
  ClipAudioCache* cache = processor != nullptr ? processor->getClipAudioCache() : nullptr;
  // A placeholder holds the decoded audio while the node is off every track.
  const juce::ValueTree placeholder(ids::AudioClip);
  if (cache != nullptr) cache->copyEntry(placeholder, node);
  // The node has to leave its old track before it can be added to this one, since a tree has a
  // single parent.
  if (from.isValid()) from.removeAudioClip(clip, um);
  if (cache != nullptr) {
    // Hands the audio back under the node's own identity. If there was none to begin with, the
    // node is left without an entry.
    cache->copyEntry(node, placeholder);
    const juce::ScopedLock cacheHeld(cache->getLock());
    cache->removeEntry(placeholder);
  }
  // The same node goes in, not a copy, so the restored cache entry still belongs to it.
  return addAudioClip(time, node, um);
}

void AudioTrack::removeAudioClip(const DataNode& clip, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree clips = tree.getChildWithName(ids::Clips);
  const int index = clips.isValid() ? clips.indexOf(clip.getTree()) : -1;
  // Only the tree is changed here; a clip that is not on this track is ignored.
  if (index >= 0) clips.removeChild(index, um);
}

}  // namespace loquen
