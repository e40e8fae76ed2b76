#pragma once

// The handle of a clip of either kind ("Utterance" or "AudioClip") and the
// narrowing to the two kinds.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>

#include "data/data_node.h"

namespace loquen {

class AudioClip;
class Utterance;

class Clip : public DataNode {
 public:
  static constexpr int kUtterance = 1;
  static constexpr int kAudioClip = 2;

  Clip() = default;
  // Keeps the node only when it is a clip of either kind.
  explicit Clip(DataNode node);

  static Clip fromNode(DataNode&& node) { return Clip(std::move(node)); }
  static Clip fromUtterance(DataNode&& node);
  static Clip fromAudioClip(DataNode&& node);
  static Clip fromUtteranceNode(const DataNode& node);
  static Clip fromAudioClipNode(const DataNode& node);
  static Clip fromUtteranceTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                juce::CriticalSection* lock);
  static Clip fromAudioClipTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                juce::CriticalSection* lock);

  // 1 for "Utterance", 2 for "AudioClip", 0 otherwise.
  int getKind() const;
  // The sentence handle, engaged only for an "Utterance".
  std::optional<Utterance> asUtterance() const;
  // The audio-clip handle, engaged only for an "AudioClip".
  std::optional<AudioClip> asAudioClip() const;

  // Answers of either kind (kind 0: 0, empty, false or invalid).
  int64_t getStartTime() const;
  juce::String getStartText() const;
  int64_t getDuration() const;
  double getDurationSeconds() const;
  // The duration with three decimals, empty when it is not positive or the
  // clip has no stored start.
  juce::String getDurationText() const;
  // Start plus duration in seconds, "%.03f"; empty without stored start.
  juce::String getEndTimeText() const;
  bool isDisabled() const;
  juce::String getComment() const;
  bool isEmpty() const;
  std::optional<juce::AudioBuffer<float>> getAudio(int first, int end, bool atProjectRate) const;
  // The track that holds the clip.
  Track getTrack() const;
  // A detached copy for the clipboard (invalid for kind 0).
  juce::ValueTree createPortableTree() const;

  // Dispatch on the kind; an empty handle is left alone.
  void setStartSeconds(double seconds, juce::UndoManager* um) const;
  void setStartTime(int64_t ticks, juce::UndoManager* um) const;
  void setComment(const juce::String& comment, juce::UndoManager* um) const;
  void setDisabled(bool disabled, juce::UndoManager* um) const;
};

}  // namespace loquen
