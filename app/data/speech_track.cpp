#include "data/speech_track.h"

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/utterance.h"

namespace loquen {

SpeechTrack::SpeechTrack(DataNode node) : Track(narrowed(std::move(node), {&ids::Track})) {}

Utterance SpeechTrack::getUtterance(int index) const { return Utterance(getClipNode(index)); }

namespace LoquenDataImpl {

TextAnalyzer* SpeechTrackImplBase::getTextAnalyzer() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return nullptr;
  return node.getProcessor()->getTextAnalyzerForTrack(node.getTree());
}

std::optional<SpeakerVoice> SpeechTrackImplBase::getVoiceInformation() const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr) return std::nullopt;
  const DataNode::ScopedLock held(node);
  const juce::ValueTree voiceNode = node.getTree().getChildWithName(ids::Voice);
  if (!voiceNode.isValid()) return std::nullopt;
  const juce::String speakerName = voiceNode[ids::speaker].toString();
  const juce::String language = node.getTree()[ids::lang].toString();

  std::optional<SpeakerInformation_V2> speaker;
  {
    const juce::SpinLock::ScopedLockType speakersHeld(processor->getSpeakerLock());
    for (const SpeakerInformation_V2& candidate : processor->getSpeakersUnlocked()) {
      if (candidate.language == language && candidate.speakerName == speakerName) {
        speaker = candidate;
        break;
      }
    }
  }
  if (!speaker) return std::nullopt;
  const juce::String voiceName = voiceNode[ids::name].toString();
  const juce::String voiceVersion = voiceNode[ids::version].toString();
  for (const VoiceInformation_V2& voice : speaker->voices) {
    if (voice.fileName == voiceName && voice.version == voiceVersion) return SpeakerVoice{*speaker, voice};
  }
  return std::nullopt;
}

juce::String SpeechTrackImplBase::getSpeaker() const {
  const auto found = getVoiceInformation();
  return found ? found->speaker.speakerName : juce::String();
}

juce::String SpeechTrackImplBase::getLanguage() const {
  const auto found = getVoiceInformation();
  return found ? found->speaker.language : juce::String();
}

std::optional<VocoderInformation_V2> SpeechTrackImplBase::getVocoderInformation() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return std::nullopt;
  const DataNode::ScopedLock held(node);
  const juce::ValueTree voiceNode = node.getTree().getChildWithName(ids::Voice);
  if (!voiceNode.isValid() || !voiceNode.hasProperty(ids::vocoder)) return std::nullopt;
  const auto found = getVoiceInformation();
  if (!found) return std::nullopt;
  const juce::String vocoderName = voiceNode[ids::vocoder].toString();
  const juce::String vocoderVersion = voiceNode[ids::vocoder_version].toString();
  for (const VocoderInformation_V2& vocoder : found->voice.vocoders) {
    if (vocoder.fileName == vocoderName && vocoder.version == vocoderVersion) return vocoder;
  }
  return std::nullopt;
}

std::vector<double> SpeechTrackImplBase::getDefaultStyleWeights() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr || !node.getTree().isValid()) return {};
  return node.getProcessor()->getDefaultStyleWeights(node.getTree());
}

}  // namespace LoquenDataImpl
}  // namespace loquen

namespace loquen::LoquenDataImpl {

std::vector<int> SpeechTrackImplBase::mapStyleWeightsByName(const juce::StringArray& names) const {
  const DataNode::ScopedLock held(accessedNode());
  const auto found = getVoiceInformation();
  if (!found) return {};
  const juce::StringArray& styles = found->voice.emotions;
  const int count = styles.size();
  if (names.size() != count) return {};
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    bool matched = false;
    for (size_t k = i; k < order.size(); ++k) {
      if (order[k] >= 0 && styles[order[k]] == names[static_cast<int>(i)]) {
        std::swap(order[i], order[k]);
        matched = true;
        break;
      }
    }
    if (!matched) {
      order.push_back(order[i]);
      order[i] = -1;
    }
  }
  if (order.size() > static_cast<size_t>(count) + 1) return {};
  if (order.size() == static_cast<size_t>(count) + 1) {
    const int unclaimed = order.back();
    order.pop_back();
    for (int& index : order) {
      if (index == -1) index = unclaimed;
    }
  }
  return order;
}

std::vector<double> SpeechTrackImplBase::getStyleWeightsFromClipboardTree(const juce::ValueTree& tree) const {
  if (!tree.isValid() || tree.getType() != ids::StyleContainer) return {};
  juce::StringArray names;
  names.addTokens(tree[ids::style_names].toString(), ",", "\"");
  const juce::ValueTree value = tree.getChildWithName(ids::Value);
  if (!value.isValid()) return {};
  juce::StringArray items;
  items.addTokens(value[ids::value].toString(), ",", "");
  const std::vector<int> order = mapStyleWeightsByName(names);
  if (order.size() != static_cast<size_t>(items.size())) return {};
  std::vector<double> weights(order.size(), 0.0);
  for (size_t i = 0; i < order.size(); ++i) {
    weights[static_cast<size_t>(order[i])] = items[static_cast<int>(i)].getDoubleValue();
  }
  return weights;
}

std::vector<double> SpeechTrackImplBase::parseStyleWeights(const juce::String& text) const {
  juce::StringArray items;
  items.addTokens(text, "\t", "\"");
  std::vector<double> weights;
  for (const juce::String& item : items) weights.push_back(item.getDoubleValue());
  if (weights.size() != getDefaultStyleWeights().size()) return {};
  return weights;
}

}  // namespace loquen::LoquenDataImpl
