#pragma once

// The handle of a project root ("PLLoquen") with the read side of its track
// list and the choice of a voice for a new speech track.

#include <optional>

#include "data/data_node.h"
#include "data/node_accessor.h"
#include "voices/speaker_voice.h"

namespace loquen {

namespace LoquenDataImpl {

class PluginDataImplBase : public virtual NodeAccessor {
 public:
  // The "Tracks" child of the root (invalid when absent). Takes no lock: the
  // caller holds it.
  juce::ValueTree getTracksTree() const;
  // Number of children of "Tracks"; 0 when absent.
  int getNumTracks() const;
  // Position of the track's node among the children of "Tracks"; -1 when it
  // is not one of them (also when the project has no "Tracks").
  int indexOfTrack(const DataNode& track) const;
  // The track at `index` (speech or audio), with the root handle's processor
  // and lock; empty out of range, for another type or without a processor.
  Track getTrack(int index) const;
  // The voice for a new speech track: with `useTemplate` the voice of the
  // "new_track_template" setting when it is installed, else the first
  // speaker's last installed voice whose vocoders, if any, include an
  // installed one. Disengaged without a processor or a qualifying voice.
  std::optional<SpeakerVoice> getDefaultVoiceForNewTrack(bool useTemplate) const;

 protected:
  PluginDataImplBase() = default;
  PluginDataImplBase(const PluginDataImplBase&) = default;
  PluginDataImplBase& operator=(const PluginDataImplBase&) = default;
  ~PluginDataImplBase() = default;
};

}  // namespace LoquenDataImpl

class PluginData : public DataNode, public LoquenDataImpl::PluginDataImplBase {
 public:
  PluginData() = default;
  // Keeps the node only when it is a project root.
  explicit PluginData(DataNode node);

  static PluginData fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree,
                             juce::CriticalSection* lock);
  static PluginData fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                             juce::CriticalSection* lock);

  // The speaker and voice that a "new_track_template" text (a "Track" node
  // as XML naming "lang" and the "Voice" "speaker", "name", "version")
  // describes, taken from `speakers` only when the voice is installed.
  // The "new_track_template" text for a language, a voice and an optional
  // vocoder: one line of XML without declaration.
  static juce::String makeTrackTemplate(const juce::String& lang, const SpeakerVoice& speakerVoice,
                                        const VocoderInformation_V2* vocoder);
  static std::optional<SpeakerVoice> findTemplateVoice(const juce::String& templateXml,
                                                      const std::vector<SpeakerInformation_V2>& speakers);

  // Track list edits through `um` (null: without history). Inserting at an
  // index below 0 or past the end appends; an empty name takes the next
  // "Loqua<n>" / "Audio<n>" of the processor's counters.
  Track insertSpeechTrack(int index, juce::UndoManager* um, const juce::String& name = {},
                          bool useTemplate = true) const;
  Track insertAudioTrack(int index, juce::UndoManager* um, const juce::String& name = {}) const;
  Track appendSpeechTrack(juce::UndoManager* um, const juce::String& name = {}, bool useTemplate = true) const;
  Track appendAudioTrack(juce::UndoManager* um, const juce::String& name = {}) const;
  void removeTrack(int index, juce::UndoManager* um) const;
  void removeTrack(const DataNode& track, juce::UndoManager* um) const;
  // A `to` outside the list means the last position.
  void moveTrack(int from, int to, juce::UndoManager* um) const;
  static juce::ValueTree getTracksTreeOf(const juce::ValueTree& rootTree);
  static juce::ValueTree getOrCreateTracksTree(juce::ValueTree rootTree, juce::UndoManager* um);

  using DataNode::getTrack;
  using LoquenDataImpl::PluginDataImplBase::getTrack;
  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
