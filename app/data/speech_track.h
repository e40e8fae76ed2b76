#pragma once

// The handle of a speech track ("Track"): its voice and vocoder looked up in
// the processor's speaker list, its text analyser and its default style
// weights.

#include <optional>
#include <vector>

#include "data/track.h"
#include "data/utterance.h"
#include "data/track_impl_base.h"
#include "voices/speaker_voice.h"

namespace loquen {

class TextAnalyzer;

namespace LoquenDataImpl {

class SpeechTrackImplBase : public virtual NodeAccessor {
 public:
  // The processor's text analyser for the track's "lang"; null without one.
  // Takes no lock of its own: the processor's lookup does.
  TextAnalyzer* getTextAnalyzer() const;
  // The first speaker of the list whose language is the track's "lang" and
  // whose name is the "Voice" "speaker", with its first voice of the
  // "Voice" "name" and "version". Installation is not tested.
  std::optional<SpeakerVoice> getVoiceInformation() const;
  juce::String getSpeaker() const;   // empty when the voice is not found
  juce::String getLanguage() const;  // the found speaker's language
  // The found voice's first vocoder whose name and version are the "Voice"
  // "vocoder" and "vocoder_version".
  std::optional<VocoderInformation_V2> getVocoderInformation() const;
  // The default weights of the voice the processor has loaded for the track.
  std::vector<double> getDefaultStyleWeights() const;

  // For each given style name, its index in the track voice's style order;
  // one unmatched name takes the one style no name claimed; empty when the
  // count differs, two or more names are unmatched or the voice is unknown.
  std::vector<int> mapStyleWeightsByName(const juce::StringArray& names) const;
  // The weights a "StyleContainer" tree carries, in the track's style order.
  std::vector<double> getStyleWeightsFromClipboardTree(const juce::ValueTree& tree) const;
  // Weights from tab-separated text, kept only when there are as many as
  // the voice's default weights.
  std::vector<double> parseStyleWeights(const juce::String& text) const;

 protected:
  SpeechTrackImplBase() = default;
  SpeechTrackImplBase(const SpeechTrackImplBase&) = default;
  SpeechTrackImplBase& operator=(const SpeechTrackImplBase&) = default;
  ~SpeechTrackImplBase() = default;
};

}  // namespace LoquenDataImpl

class SpeechTrack : public Track,
                    public LoquenDataImpl::TrackImplBase,
                    public LoquenDataImpl::SpeechTrackImplBase {
 public:
  SpeechTrack() = default;
  // Keeps the node only when it is a "Track".
  explicit SpeechTrack(DataNode node);
  static SpeechTrack fromTrack(const Track& track) { return SpeechTrack(track); }

  using LoquenDataImpl::TrackImplBase::getName;
  using LoquenDataImpl::TrackImplBase::getNumClips;
  using LoquenDataImpl::TrackImplBase::getPan;
  using LoquenDataImpl::TrackImplBase::getPluginData;
  using LoquenDataImpl::TrackImplBase::getVolume;
  using LoquenDataImpl::TrackImplBase::indexOfClip;
  using LoquenDataImpl::TrackImplBase::isMuted;
  using LoquenDataImpl::TrackImplBase::isSoloed;
  // The sentence at `index`; empty out of range.
  Utterance getUtterance(int index) const;

  // Gives the track a voice and brings its sentences in line: another
  // language re-analyses them (clearing what the new analyser cannot read),
  // the same language re-maps style weights by name or resets them. An
  // empty record removes "Voice" only; the current voice does nothing.
  void setVoice(const SpeakerVoice& speakerVoice, juce::UndoManager* um) const;
  void removeVoice(juce::UndoManager* um) const;

  // Removes the sentence's node from "Clips" (by identity); nothing when it
  // is not there. The index form uses no undo manager.
  void removeUtterance(const DataNode& utterance, juce::UndoManager* um) const;
  void removeUtteranceAt(int index) const;

  // New sentences take the global parameters of the sentence before them and
  // a first style waypoint (that sentence's last one, or the voice's defaults).
  Utterance insertNewUtterance(int index, juce::UndoManager* um) const;
  Utterance appendNewUtterance(juce::UndoManager* um) const;
  Utterance insertNewUtteranceAtTime(int64_t time, juce::UndoManager* um) const;
  Utterance insertUtteranceTree(int index, juce::ValueTree tree, bool replaceStyle, juce::UndoManager* um) const;
  Utterance insertUtteranceTreeAtTime(int64_t time, juce::ValueTree tree, bool replaceStyle,
                                      juce::UndoManager* um) const;
  int getInsertIndexForTime(int64_t time) const;
  // Places a sentence of any speech track on this one at `time`; the node
  // moves, so handles held elsewhere keep denoting it.
  Utterance moveUtterance(const Utterance& utterance, int64_t time, juce::UndoManager* um) const;
  // Weights given in the order of `names`, placed in the order of the
  // voice's styles; empty when the counts do not fit.
  std::vector<double> reorderStyleWeights(const std::vector<double>& weights, const juce::StringArray& names) const;

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
