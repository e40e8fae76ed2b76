#pragma once

// The handle of a track of either kind ("Track" or "AudioTrack"), with
// getters that dispatch on the kind, and the narrowing to the two kinds.

#include "data/data_node.h"

namespace loquen {

class AudioTrack;
class Clip;
class SpeechTrack;

class Track : public DataNode {
 public:
  static constexpr int kSpeech = 1;
  static constexpr int kAudio = 2;

  Track() = default;
  // Keeps the node only when it is a track of either kind.
  explicit Track(DataNode node);

  static Track fromNode(DataNode&& node) { return Track(std::move(node)); }
  static Track fromSpeechTrack(DataNode&& node);
  static Track fromAudioTrack(DataNode&& node);

  // 1 for a speech track, 2 for an audio track, 0 for an empty handle
  // (without the lock: a node's type never changes).
  int getKind() const;
  SpeechTrack asSpeechTrack() const;
  AudioTrack asAudioTrack() const;

  juce::String getName() const;
  bool isMuted() const;
  bool isSoloed() const;
  double getVolume() const;
  double getPan() const;
  PluginData getPluginData() const;
  int getNumClips() const;
  // The clip at `index`: an Utterance on a speech track, an AudioClip on an
  // audio track; empty out of range.
  Clip getClip(int index) const;
  int indexOfClip(const DataNode& clip) const;
};

}  // namespace loquen
