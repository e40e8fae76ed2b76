#include "data/clip.h"

#include "data/audio_clip.h"
#include "data/project_tree.h"
#include "data/utterance.h"

namespace loquen {

Clip::Clip(DataNode node) : DataNode(narrowed(std::move(node), {&ids::Utterance, &ids::AudioClip})) {}

Clip Clip::fromUtterance(DataNode&& node) { return Clip(narrowed(std::move(node), {&ids::Utterance})); }

Clip Clip::fromAudioClip(DataNode&& node) { return Clip(narrowed(std::move(node), {&ids::AudioClip})); }

Clip Clip::fromUtteranceNode(const DataNode& node) {
  const auto utterance = Clip(node).asUtterance();
  return utterance ? utterance->toClip() : Clip(narrowed(node, {}));
}

Clip Clip::fromAudioClipNode(const DataNode& node) {
  const auto audioClip = Clip(node).asAudioClip();
  return audioClip ? audioClip->toClip() : Clip(narrowed(node, {}));
}

Clip Clip::fromUtteranceTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                             juce::CriticalSection* lock) {
  return Clip(DataNode::fromTree(processor, tree, ids::Utterance, lock));
}

Clip Clip::fromAudioClipTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                             juce::CriticalSection* lock) {
  return Clip(DataNode::fromTree(processor, tree, ids::AudioClip, lock));
}

int Clip::getKind() const {
  const ScopedLock held(lock);
  if (hasType(ids::Utterance)) return kUtterance;
  if (hasType(ids::AudioClip)) return kAudioClip;
  return 0;
}

std::optional<Utterance> Clip::asUtterance() const {
  if (!hasType(ids::Utterance)) return std::nullopt;
  return Utterance(*this);
}

std::optional<AudioClip> Clip::asAudioClip() const {
  if (!hasType(ids::AudioClip)) return std::nullopt;
  return AudioClip(*this);
}

}  // namespace loquen
