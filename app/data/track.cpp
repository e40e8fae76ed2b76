#include "data/track.h"

#include "data/audio_track.h"
#include "data/clip.h"
#include "data/plugin_data.h"
#include "data/project_tree.h"
#include "data/speech_track.h"

namespace loquen {

Track::Track(DataNode node) : DataNode(narrowed(std::move(node), {&ids::Track, &ids::AudioTrack})) {}

Track Track::fromSpeechTrack(DataNode&& node) { return Track(narrowed(std::move(node), {&ids::Track})); }

Track Track::fromAudioTrack(DataNode&& node) { return Track(narrowed(std::move(node), {&ids::AudioTrack})); }

int Track::getKind() const {
  if (hasType(ids::Track)) return kSpeech;
  if (hasType(ids::AudioTrack)) return kAudio;
  return 0;
}

SpeechTrack Track::asSpeechTrack() const { return SpeechTrack(*this); }

AudioTrack Track::asAudioTrack() const { return AudioTrack(*this); }

juce::String Track::getName() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().getName();
    case kAudio: return asAudioTrack().getName();
    default: return {};
  }
}

bool Track::isMuted() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().isMuted();
    case kAudio: return asAudioTrack().isMuted();
    default: return false;
  }
}

bool Track::isSoloed() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().isSoloed();
    case kAudio: return asAudioTrack().isSoloed();
    default: return false;
  }
}

double Track::getVolume() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().getVolume();
    case kAudio: return asAudioTrack().getVolume();
    default: return 0.0;
  }
}

double Track::getPan() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().getPan();
    case kAudio: return asAudioTrack().getPan();
    default: return 0.0;
  }
}

PluginData Track::getPluginData() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().getPluginData();
    case kAudio: return asAudioTrack().getPluginData();
    default: return {};
  }
}

int Track::getNumClips() const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().getNumClips();
    case kAudio: return asAudioTrack().getNumClips();
    default: return 0;
  }
}

Clip Track::getClip(int index) const {
  switch (getKind()) {
    case kSpeech: return Clip::fromUtteranceNode(asSpeechTrack().getClipNode(index));
    case kAudio: return Clip::fromAudioClipNode(asAudioTrack().getClipNode(index));
    default: return {};
  }
}

int Track::indexOfClip(const DataNode& clip) const {
  switch (getKind()) {
    case kSpeech: return asSpeechTrack().indexOfClip(clip);
    case kAudio: return asAudioTrack().indexOfClip(clip);
    default: return -1;
  }
}

namespace LoquenDataImpl {

namespace {

juce::var property(const DataNode& node, const juce::Identifier& name) {
  const DataNode::ScopedLock held(node);
  return node.getTree()[name];
}

}  // namespace

juce::String TrackImplBase::getName() const { return property(accessedNode(), ids::name).toString(); }

bool TrackImplBase::isMuted() const { return static_cast<bool>(property(accessedNode(), ids::mute)); }

bool TrackImplBase::isSoloed() const { return static_cast<bool>(property(accessedNode(), ids::solo)); }

double TrackImplBase::getVolume() const { return static_cast<double>(property(accessedNode(), ids::volume)); }

double TrackImplBase::getPan() const { return static_cast<double>(property(accessedNode(), ids::pan)); }

int TrackImplBase::getNumClips() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return node.getTree().getChildWithName(ids::Clips).getNumChildren();
}

int TrackImplBase::indexOfClip(const DataNode& clip) const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  if (!clip.getTree().isValid()) return -1;
  const juce::ValueTree clips = node.getTree().getChildWithName(ids::Clips);
  if (!clips.isValid()) return -1;
  return clips.indexOf(clip.getTree());
}

Clip TrackImplBase::getClipNode(int index) const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return {};
  const DataNode::ScopedLock held(node);
  const juce::ValueTree clips = node.getTree().getChildWithName(ids::Clips);
  if (index < 0 || index >= clips.getNumChildren()) return {};
  juce::ValueTree child = clips.getChild(index);
  const juce::Identifier type = child.getType();
  return Clip(DataNode::fromTree(node.getProcessor(), std::move(child), type, node.getLock()));
}

PluginData TrackImplBase::getPluginData() const { return accessedNode().getPluginData(); }

}  // namespace LoquenDataImpl

}  // namespace loquen
