/*
 * Reads the track list of a project root and picks the voice for a new speech track. The track
 * getters go through accessedNode(), so they work on whichever node the deriving class supplies,
 * and they take its lock before walking the tree. The voice choice works on a copy of the
 * processor's speaker list: first the voice named by the template, if asked for, then a search
 * through the catalogue.
 */
#include "data/plugin_data.h"

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/track.h"

namespace loquen {

PluginData::PluginData(DataNode node) : DataNode(narrowed(std::move(node), {&ids::PLLoquen})) {}

PluginData PluginData::fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree,
                                juce::CriticalSection* lock) {
  return PluginData(DataNode::fromTree(processor, std::move(tree), ids::PLLoquen, lock));
}

PluginData PluginData::fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                juce::CriticalSection* lock) {
  return PluginData(DataNode::fromTree(processor, tree, ids::PLLoquen, lock));
}

namespace LoquenDataImpl {

juce::ValueTree PluginDataImplBase::getTracksTree() const {
  return accessedNode().getTree().getChildWithName(ids::Tracks);
}

int PluginDataImplBase::getNumTracks() const {
  const DataNode::ScopedLock held(accessedNode());
  return getTracksTree().getNumChildren();
}

int PluginDataImplBase::indexOfTrack(const DataNode& track) const {
  const DataNode::ScopedLock held(accessedNode());
  const juce::ValueTree tracks = getTracksTree();
  if (!tracks.isValid() || !track.getTree().isValid()) return -1;
  // Compares node identity, not content: a copy of a track with equal properties gives -1.
  return tracks.indexOf(track.getTree());
}

Track PluginDataImplBase::getTrack(int index) const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return {};
  const DataNode::ScopedLock held(node);
  const juce::ValueTree tracks = getTracksTree();
  if (index < 0 || index >= tracks.getNumChildren()) return {};
  juce::ValueTree child = tracks.getChild(index);
  // The type is copied before the child is moved from in the next statement. Passing the child's
  // own type lets fromTree accept either kind of track, and the Track constructor then decides
  // whether to keep it.
  const juce::Identifier type = child.getType();
  return Track(DataNode::fromTree(node.getProcessor(), std::move(child), type, node.getLock()));
}

namespace {

// A voice qualifies for a new track when it is installed and has no
// vocoders or at least one installed vocoder.
bool qualifiesForNewTrack(const VoiceInformation_V2& voice) {
  constexpr int kSpeakerType = 2;
  if (!voice.isInstalled(kSpeakerType)) return false;
  // An empty vocoder list means that none is needed; a list with entries, none of them installed,
  // rules the voice out.
  if (voice.vocoders.empty()) return true;
  for (const VocoderInformation_V2& vocoder : voice.vocoders) {
    if (vocoder.isInstalled(kSpeakerType)) return true;
  }
  return false;
}

}  // namespace

std::optional<SpeakerVoice> PluginDataImplBase::getDefaultVoiceForNewTrack(bool useTemplate) const {
  LoquenProcessorServices* processor = accessedNode().getProcessor();
  if (processor == nullptr) return std::nullopt;
  // A copy, so the loops below run without the speaker lock, and the result holds copies too.
  const std::vector<SpeakerInformation_V2> speakers = processor->getSpeakers();
  if (useTemplate) {
    // A template that is empty, unreadable or names a voice not installed falls through to the
    // search. The vocoder rule of qualifiesForNewTrack is not applied to a template voice.
    if (auto chosen = PluginData::findTemplateVoice(processor->getNewTrackTemplate(), speakers)) return chosen;
  }
  for (const SpeakerInformation_V2& speaker : speakers) {
    // Walks the voices from last to first. With voices A, B and C where only A and B qualify, B is
    // chosen; the next speaker is tried only when no voice of this one qualifies.
    for (auto voice = speaker.voices.rbegin(); voice != speaker.voices.rend(); ++voice) {
      if (qualifiesForNewTrack(*voice)) return SpeakerVoice{speaker, *voice};
    }
  }
  return std::nullopt;
}

}  // namespace LoquenDataImpl

std::optional<SpeakerVoice> PluginData::findTemplateVoice(const juce::String& templateXml,
                                                         const std::vector<SpeakerInformation_V2>& speakers) {
  if (templateXml.isEmpty()) return std::nullopt;
  const juce::ValueTree track = juce::ValueTree::fromXml(templateXml);
  // Text that does not parse as XML gives an invalid tree and ends here too.
  if (!track.isValid() || track.getType() != ids::Track) return std::nullopt;
  const juce::ValueTree voiceNode = track.getChildWithName(ids::Voice);
  if (!voiceNode.isValid()) return std::nullopt;
  const juce::String language = track[ids::lang].toString();
  const juce::String speakerName = voiceNode[ids::speaker].toString();
  const juce::String voiceName = voiceNode[ids::name].toString();
  const juce::String voiceVersion = voiceNode[ids::version].toString();
  // A missing property reads as an empty string, so a template lacking one of the four values
  // matches nothing.
  if (language.isEmpty() || speakerName.isEmpty() || voiceName.isEmpty() || voiceVersion.isEmpty()) {
    return std::nullopt;
  }
  for (const SpeakerInformation_V2& speaker : speakers) {
    if (speaker.language != language || speaker.speakerName != speakerName) continue;
    for (const VoiceInformation_V2& voice : speaker.voices) {
      // The template's "name" is compared with fileName, and the version must be equal: a template
      // for version "1.0" does not pick "1.1".
      if (voice.fileName == voiceName && voice.version == voiceVersion && voice.isInstalled(2)) {
        return SpeakerVoice{speaker, voice};
      }
    }
  }
  return std::nullopt;
}

}  // namespace loquen
