// Giving a speech track its voice.

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"

namespace loquen {
namespace {

constexpr int kSpeakerType = 2;

const VocoderInformation_V2* chooseVocoder(const VoiceInformation_V2& voice) {
  if (voice.vocoders.size() == 1 && voice.vocoders.front().isInstalled(kSpeakerType)) return &voice.vocoders.front();
  for (const VocoderInformation_V2& vocoder : voice.vocoders)
    if (vocoder.version == voice.version && vocoder.isInstalled(kSpeakerType)) return &vocoder;
  return nullptr;
}

}  // namespace

void SpeechTrack::removeVoice(juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node = tree;
  if (juce::ValueTree voice = node.getChildWithName(ids::Voice); voice.isValid()) node.removeChild(voice, um);
}

void SpeechTrack::setVoice(const SpeakerVoice& speakerVoice, juce::UndoManager* um) const {
  const std::optional<SpeakerVoice> current = getVoiceInformation();
  const juce::StringArray oldStyles = current ? current->voice.emotions : juce::StringArray();
  const int currentKey = current ? current->voice.voiceId : 0;
  if (speakerVoice.voice.voiceId == currentKey || processor == nullptr) return;
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node = tree;
  if (speakerVoice.voice.voiceId == 0) {
    removeVoice(um);
    return;
  }
  juce::ValueTree voice = node.getChildWithName(ids::Voice);
  if (!voice.isValid()) {
    voice = juce::ValueTree(ids::Voice);
    node.addChild(voice, 0, um);
  }
  const juce::String oldLanguage = node[ids::lang].toString();
  const juce::String& newLanguage = speakerVoice.speaker.language;
  node.setProperty(ids::lang, newLanguage, um);
  voice.setProperty(ids::speaker, speakerVoice.speaker.speakerName, um);
  voice.setProperty(ids::name, speakerVoice.voice.fileName, um);
  voice.setProperty(ids::version, speakerVoice.voice.version, um);
  if (const VocoderInformation_V2* vocoder = chooseVocoder(speakerVoice.voice)) {
    voice.setProperty(ids::vocoder, vocoder->fileName, um);
    voice.setProperty(ids::vocoder_version, vocoder->version, um);
  } else {
    voice.removeProperty(ids::vocoder, um);
    voice.removeProperty(ids::vocoder_version, um);
  }
  const bool languageChanged = oldLanguage != newLanguage;
  const std::vector<int> permutation = languageChanged ? std::vector<int>() : mapStyleWeightsByName(oldStyles);
  for (int i = 0; i < getNumClips(); ++i) {
    const Utterance sentence = getUtterance(i);
    if (sentence.isNull()) continue;
    if (languageChanged || sentence.getAnalysedData().isEmpty()) {
      sentence.resetStyleWaypoints(um);
      sentence.setText(sentence.getText(), um, false, false);
    } else if (permutation.empty()) {
      sentence.resetStyleWaypoints(um);
    } else {
      for (int k = 0; k < sentence.getNumStyleWaypoints(); ++k) {
        const StyleWaypoint point = sentence.getStyleWaypoint(k);
        const std::vector<double> weights = point.getValues();
        std::vector<double> reordered(weights.size(), 0.0);
        for (size_t j = 0; j < permutation.size() && j < weights.size(); ++j) {
          const int target = permutation[j];
          // A weight whose place lies past the point's own list is not written.
          if (target >= 0 && static_cast<size_t>(target) < reordered.size()) reordered[static_cast<size_t>(target)] = weights[j];
        }
        point.setValues(reordered, um, true);
      }
    }
    if (!sentence.isEmpty()) {
      processor->invalidateUtteranceCache(sentence.getTree());
      processor->updateUtteranceSynthesisData(sentence.getTree(), um);
    }
  }
}

std::vector<double> SpeechTrack::reorderStyleWeights(const std::vector<double>& weights,
                                                     const juce::StringArray& names) const {
  if (weights.size() != static_cast<size_t>(names.size())) return {};
  const DataNode::ScopedLock held(*this);
  const std::vector<int> permutation = mapStyleWeightsByName(names);
  if (permutation.size() != weights.size()) return {};
  std::vector<double> result(weights.size(), 0.0);
  for (size_t i = 0; i < weights.size(); ++i) {
    const int target = permutation[i];
    if (target >= 0 && static_cast<size_t>(target) < result.size()) result[static_cast<size_t>(target)] = weights[i];
  }
  return result;
}

}  // namespace loquen
