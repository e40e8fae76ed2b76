// Edits of the track list and of the mixer properties both track kinds share.

#include "data/fixed_text.h"
#include "data/plugin_data.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/track.h"
#include "data/track_impl_base.h"

namespace loquen {

juce::ValueTree PluginData::getTracksTreeOf(const juce::ValueTree& rootTree) {
  return rootTree.getChildWithName(ids::Tracks);
}

juce::ValueTree PluginData::getOrCreateTracksTree(juce::ValueTree rootTree, juce::UndoManager* um) {
  return rootTree.getOrCreateChildWithName(ids::Tracks, um);
}

namespace {

juce::String attribute(const juce::Identifier& name, const juce::String& value) {
  juce::String escaped;
  for (const juce::juce_wchar c : value) {
    switch (c) {
      case '&': escaped << "&amp;"; break;
      case '<': escaped << "&lt;"; break;
      case '>': escaped << "&gt;"; break;
      case '"': escaped << "&quot;"; break;
      default: escaped << juce::String::charToString(c);
    }
  }
  return " " + name.toString() + "=\"" + escaped + "\"";
}

}  // namespace

juce::String PluginData::makeTrackTemplate(const juce::String& lang, const SpeakerVoice& speakerVoice,
                                           const VocoderInformation_V2* vocoder) {
  juce::String voice = "<" + ids::Voice.toString() + attribute(ids::speaker, speakerVoice.speaker.speakerName) +
                       attribute(ids::name, speakerVoice.voice.fileName) +
                       attribute(ids::version, speakerVoice.voice.version);
  if (vocoder != nullptr)
    voice << attribute(ids::vocoder, vocoder->fileName) << attribute(ids::vocoder_version, vocoder->version);
  return "<" + ids::Track.toString() + attribute(ids::lang, lang) + ">" + voice + "/></" + ids::Track.toString() +
         ">";
}

Track PluginData::insertSpeechTrack(int index, juce::UndoManager* um, const juce::String& name,
                                    bool useTemplate) const {
  if (processor == nullptr) return {};
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node(ids::Track);
  node.setProperty(ids::name, name.isNotEmpty() ? name : "Loqua" + juce::String(processor->nextSpeechTrackNumber()),
                   nullptr);
  juce::ValueTree clips(ids::Clips);
  clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  node.appendChild(clips, nullptr);
  getOrCreateTracksTree(tree, um).addChild(node, index, um);
  Track track(DataNode::fromTree(processor, node, ids::Track, lock));
  constexpr int kSpeakerType = 2;
  if (const auto voice = getDefaultVoiceForNewTrack(useTemplate); voice && voice->voice.isInstalled(kSpeakerType))
    track.asSpeechTrack().setVoice(*voice, um);
  return track;
}

Track PluginData::insertAudioTrack(int index, juce::UndoManager* um, const juce::String& name) const {
  if (processor == nullptr) return {};
  const DataNode::ScopedLock held(*this);
  juce::ValueTree node(ids::AudioTrack);
  node.setProperty(ids::name, name.isNotEmpty() ? name : "Audio" + juce::String(processor->nextAudioTrackNumber()),
                   nullptr);
  node.appendChild(juce::ValueTree(ids::Clips), nullptr);
  getOrCreateTracksTree(tree, um).addChild(node, index, um);
  return Track(DataNode::fromTree(processor, node, ids::AudioTrack, lock));
}

Track PluginData::appendSpeechTrack(juce::UndoManager* um, const juce::String& name, bool useTemplate) const {
  const DataNode::ScopedLock held(*this);
  return insertSpeechTrack(getNumTracks(), um, name, useTemplate);
}

Track PluginData::appendAudioTrack(juce::UndoManager* um, const juce::String& name) const {
  const DataNode::ScopedLock held(*this);
  return insertAudioTrack(getNumTracks(), um, name);
}

void PluginData::removeTrack(int index, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree tracks = getTracksTree();
  if (!tracks.isValid() || index < 0 || index >= tracks.getNumChildren()) return;
  tracks.removeChild(index, um);
}

void PluginData::removeTrack(const DataNode& track, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree tracks = getTracksTree();
  const int index = tracks.isValid() ? tracks.indexOf(track.getTree()) : -1;
  if (index >= 0) tracks.removeChild(index, um);
}

void PluginData::moveTrack(int from, int to, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree tracks = getTracksTree();
  const int count = tracks.getNumChildren();
  if (!tracks.isValid() || from == to || from < 0 || from >= count) return;
  if (to < 0 || to >= count) to = count - 1;
  tracks.moveChild(from, to, um);
}

namespace LoquenDataImpl {
namespace {

void setFlag(const DataNode& node, const juce::Identifier& property, bool flag, juce::UndoManager* um) {
  if (node.getProcessor() == nullptr) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (flag)
    tree.setProperty(property, true, um);
  else
    tree.removeProperty(property, um);
}

// Stores the value with the given decimals, or removes the property when
// that text reads back as 0.
void setRounded(const DataNode& node, const juce::Identifier& property, double value, int decimals,
                juce::UndoManager* um) {
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  const juce::String text = formatFixed(value, decimals);
  if (text.getDoubleValue() == 0.0)
    tree.removeProperty(property, um);
  else
    tree.setProperty(property, text, um);
}

}  // namespace

void TrackImplBase::setName(const juce::String& name, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(accessedNode());
  juce::ValueTree tree = accessedNode().getTree();
  tree.setProperty(ids::name, name, um);
}

void TrackImplBase::setMute(bool flag, juce::UndoManager* um) const { setFlag(accessedNode(), ids::mute, flag, um); }

void TrackImplBase::setSolo(bool flag, juce::UndoManager* um) const { setFlag(accessedNode(), ids::solo, flag, um); }

void TrackImplBase::setVolume(double decibels, juce::UndoManager* um) const {
  setRounded(accessedNode(), ids::volume, decibels, 1, um);
}

void TrackImplBase::setPan(double pan, juce::UndoManager* um) const {
  setRounded(accessedNode(), ids::pan, pan, 2, um);
}

}  // namespace LoquenDataImpl
}  // namespace loquen
