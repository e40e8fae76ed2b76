/*
 * Gives sentences and imported audio one common handle and forwards each question to the handle of
 * the actual kind. The narrowing functions decide from the node's type which kind applies; the
 * getters try the sentence first, then the audio clip, and otherwise return a neutral answer. The
 * texts for duration and end time are built from these getters, so they follow the rules of either
 * kind.
 */
#include "data/clip.h"

#include <charconv>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/project_tree.h"
#include "data/utterance.h"

namespace loquen {

Clip::Clip(DataNode node) : DataNode(narrowed(std::move(node), {&ids::Utterance, &ids::AudioClip})) {}

Clip Clip::fromUtterance(DataNode&& node) { return Clip(narrowed(std::move(node), {&ids::Utterance})); }

Clip Clip::fromAudioClip(DataNode&& node) { return Clip(narrowed(std::move(node), {&ids::AudioClip})); }

Clip Clip::fromUtteranceNode(const DataNode& node) {
  const auto utterance = Clip(node).asUtterance();
  // The empty list of kinds matches no node, so anything but a sentence yields a handle without a
  // clip.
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
  // The type is tested before the narrowing, so an engaged result holds a sentence and callers
  // need no second check.
  if (!hasType(ids::Utterance)) return std::nullopt;
  return Utterance(*this);
}

std::optional<AudioClip> Clip::asAudioClip() const {
  if (!hasType(ids::AudioClip)) return std::nullopt;
  return AudioClip(*this);
}

}  // namespace loquen

namespace loquen {

int64_t Clip::getStartTime() const {
  if (const auto utterance = asUtterance()) return utterance->getStartTime();
  if (const auto audioClip = asAudioClip()) return audioClip->getStartTime();
  return 0;
}

juce::String Clip::getStartText() const {
  if (const auto utterance = asUtterance()) return utterance->getStartText();
  if (const auto audioClip = asAudioClip()) return audioClip->getStartText();
  return {};
}

int64_t Clip::getDuration() const {
  if (const auto utterance = asUtterance()) return utterance->getDuration();
  if (const auto audioClip = asAudioClip()) return audioClip->getDuration();
  return 0;
}

double Clip::getDurationSeconds() const {
  // 40,500,000 ticks give 1.5 seconds.
  return static_cast<double>(getDuration()) / static_cast<double>(kTicksPerSecond);
}

juce::String Clip::getDurationText() const {
  // Held across all the calls below, so the start and the duration come from the same state of the
  // clip; the getters enter the same lock again, which a JUCE critical section allows.
  const ScopedLock held(lock);
  if (getStartText().isEmpty()) return {};
  const double seconds = getDurationSeconds();
  return seconds > 0.0 ? juce::String(seconds, 3) : juce::String();
}

juce::String Clip::getEndTimeText() const {
  const ScopedLock held(lock);
  if (getStartText().isEmpty()) return {};
  // The sum is formed in whole ticks before the division: a start of 1.5 and a length of 2.25
  // seconds give "3.750". Unlike the duration text, a length of 0 still gives a text, namely the
  // start.
  const double seconds = static_cast<double>(getStartTime() + getDuration()) / static_cast<double>(kTicksPerSecond);
  // "%.03f" in the C locale, whatever the process locale.
  char text[400];
  // The largest finite double needs 309 digits before the point, so with sign, point and three
  // decimals it fits the buffer. No terminating zero is written, which is why the length is passed
  // on below.
  const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
  return juce::String(text, static_cast<size_t>(written.ptr - text));
}

bool Clip::isDisabled() const {
  if (const auto utterance = asUtterance()) return utterance->isDisabled();
  if (const auto audioClip = asAudioClip()) return audioClip->isDisabled();
  return false;
}

juce::String Clip::getComment() const {
  if (const auto utterance = asUtterance()) return utterance->getComment();
  if (const auto audioClip = asAudioClip()) return audioClip->getComment();
  return {};
}

bool Clip::isEmpty() const {
  if (const auto utterance = asUtterance()) return utterance->isEmpty();
  if (const auto audioClip = asAudioClip()) return audioClip->isEmpty();
  // A handle without a clip does not count as empty, so callers that need a real clip must test
  // for that separately.
  return false;
}

std::optional<juce::AudioBuffer<float>> Clip::getAudio(int first, int end, bool atProjectRate) const {
  if (const auto utterance = asUtterance()) return utterance->getAudio(first, end, atProjectRate);
  if (const auto audioClip = asAudioClip()) return audioClip->getAudio(first, end, atProjectRate);
  // None here means that the handle is of neither kind; a clip whose audio is not available also
  // gives none.
  return std::nullopt;
}

Track Clip::getTrack() const {
  if (const auto utterance = asUtterance()) return utterance->getTrack();
  // The audio track is narrowed by kind, so an audio clip held by any other track gives an empty
  // handle.
  if (const auto audioClip = asAudioClip()) return audioClip->getAudioTrack();
  return {};
}

juce::ValueTree Clip::createPortableTree() const {
  if (const auto utterance = asUtterance()) return utterance->createPortableTree();
  if (const auto audioClip = asAudioClip()) return audioClip->createPortableTree();
  return {};
}

}  // namespace loquen
