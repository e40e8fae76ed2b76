#pragma once

// The handle of a sentence ("Utterance") and the readers of its synthesis
// data: the typed and the analysed text, the global parameters, the
// phoneme durations found by the synthesizer and edited by the user, the
// state timing and the edited curves turned into values per 5 ms frame.
// The kinds of that data are the CurveKind values (data/curve_kind.h).
//
// LoquenDataImpl::UtteranceImplBase, shared by the handle and its monitor,
// is defined across these files of data/:
//   utterance.cpp                   readers: text, analysed data, global
//                                   parameters, durations, timing, curves
//   utterance_text_operations.cpp   setText, setAnalysedData, setStartTime,
//                                   the synthesis refresh after an edit
//   utterance_parameter_operations.cpp  global parameters, curves, durations
//                                   and their reset
//   utterance_style.cpp             styles, style curves and waypoint lookup
//   style_operations.cpp            adding, removing and resetting waypoints
//   utterance_placement.cpp         start time, phoneme alignment, portable
//                                   copies, audio and label text
//   clip_paste_operations.cpp       pasting a portable copy (assignFrom)
//   export_name.cpp                 the export file name

#include <cstdint>
#include <optional>
#include <vector>

#include "data/clip.h"
#include "data/curve_kind.h"
#include "data/clip_impl_base.h"
#include "data/style_waypoint.h"

namespace loquen {

class SpeechTrack;
class TextAnalyzer;

// Ids of the global parameters of a sentence.
namespace GlobalParameter {
inline constexpr int kSpeedRatio = 0;
inline constexpr int kLogF0Shift = 1;
inline constexpr int kC0Shift = 2;
inline constexpr int kAlphaShift = 3;
inline constexpr int kHuskyShift = 4;
inline constexpr int kLogF0Scale = 6;
}  // namespace GlobalParameter

// One frame of the synthesis curves: 5 ms, valued at its centre.
inline constexpr int64_t kFrameTicks = 135'000;
inline constexpr int64_t kHalfFrameTicks = 67'500;
inline constexpr int kStatesPerPhoneme = 5;

namespace LoquenDataImpl {

class UtteranceImplBase : public virtual NodeAccessor {
 public:
  // True for an invalid tree, or when both "text" and the analysed data are
  // empty (the caller holds the lock).
  static bool isTreeEmpty(const juce::ValueTree& tree);

  juce::String getText() const;          // "text"
  juce::String getAnalysedData() const;  // "SynthesisData" > "data"
  bool isEmpty() const;
  // Whether the stored analysis differs from a fresh analysis of the text,
  // byte indexes and attribute order aside.
  bool hasEditedAnalysis() const;
  // Any edited curve or duration, or more than one style waypoint.
  bool hasEditedCurves() const;
  // The global parameter `id` (0, 1, 2, 3, 4, 6); any other id gives 0.
  double getGlobalParameter(int id) const;
  // Phoneme entries of the processor's cache for the sentence.
  int getNumPhonemes() const;
  // "PhonemeOriginalDuration" in ticks, the unset marker for empty items.
  std::vector<int64_t> getOriginalPhonemeDurations() const;
  // The unedited values of a kind: the phoneme durations the original ones
  // in seconds, any other kind the processor's synthesized values.
  std::vector<double> getPhonemeDurationValues(CurveKind kind) const;
  // "PhonemeDuration" per phoneme index in ticks: the unset marker where
  // nothing is edited, -1 for the stored marker -1.
  std::vector<int64_t> getEditedPhonemeDurations() const;
  // The sentence's length: the original durations with the edited ones in
  // their place (an unset original counts 0).
  int64_t getDuration() const;
  // The phoneme durations or the timing (the state ends) in ticks.
  std::vector<int64_t> getPhonemeTiming(CurveKind kind) const;
  // The same in seconds; for the frame curves the processor's current
  // values.
  std::vector<double> getPhonemeTimingSeconds(CurveKind kind) const;
  // The edited values of a kind per 5 ms frame, the global shift of the
  // kind added and NaN where nothing is drawn (the phoneme durations and the
  // drawn curves); the style weights per phoneme and per frame are the
  // style curves, the weights of each row one after the other.
  std::vector<double> getParameterValues(CurveKind kind) const;
  // The text analyser of the speech track that holds the sentence.
  TextAnalyzer* getTrackTextAnalyzer() const;
  // Children of "FrameStyle"; 0 when absent.
  int getNumStyleWaypoints() const;
  // The waypoint at `index`; empty out of range or without a processor.
  StyleWaypoint getStyleWaypoint(int index) const;
  // Position of the waypoint's node among the "FrameStyle" children; -1.
  int indexOfStyleWaypoint(const DataNode& waypoint) const;
  // The style names of the track's voice, in the voice's order.
  juce::StringArray getStyleNames() const;
  int getNumStyles() const;
  // The track's parseStyleWeights of the text; empty without a track.
  std::vector<double> parseStyleText(const juce::String& text) const;
  // Per phoneme (`phonemes` of them), the mean over the phoneme of the
  // waypoints' normalised weights interpolated linearly along the phoneme
  // positions (the first held from the start, the last to the end).
  std::vector<std::vector<double>> getStyleCurve(int phonemes) const;
  // The same per 5 ms frame along the time of the given state timing.
  std::vector<std::vector<double>> getStyleCurveForTiming(const std::vector<int64_t>& stateEnds) const;
  // A time in ticks as a position in thousandths of a phoneme on the
  // sentence's state timing.
  int32_t timeToStylePosition(int64_t time) const;

  // Where the sentence lies: its "start", or for an empty sentence the
  // start of the nearest non-empty one before it (0 without one), the
  // project's end when no non-empty sentence follows.
  int64_t getStartTime() const;
  // The start for a sentence placed automatically between its neighbours.
  int64_t computeAutoStartTime() const;
  // The label lines "begin end phoneme" in 100 ns units; empty when the
  // phonemes and the timing disagree.
  juce::String makeLabelText() const;
  // The export file name from "export_name" or the default pattern.
  juce::String makeExportFileName() const;
  // A detached copy carrying "track_name", "lang", "Voice" and "StyleList";
  // invalid outside a track.
  juce::ValueTree createPortableTree() const;
  // The processor's cache entry of the sentence (the samples at 48,000 Hz)
  // and a snapshot of it; null without one.
  std::shared_ptr<ClipAudioBuffer> getAudioCacheEntry() const;
  std::shared_ptr<ClipAudioBuffer> getAudioBuffer() const;

  // For each phoneme of the old markup, the index of its counterpart among
  // the new markup's phonemes, or -1 (an edit-distance alignment).
  // Text and analysis. `start` (ticks) places the sentence; merge hands the
  // stored markup to the analyser as previous markup; keep-on-empty keeps
  // the sentence when the analysis yields nothing.
  void setText(const juce::String& text, std::optional<int64_t> start, juce::UndoManager* um, bool merge,
               bool keepOnEmpty) const;
  void setText(const juce::String& text, juce::UndoManager* um, bool merge, bool keepOnEmpty) const;
  void setAnalysedData(const juce::String& markup, juce::UndoManager* um) const;
  // Rewrites phoneme indices and positions through an old-to-new map
  // (negative: the phoneme is gone, its edits are dropped).
  void remapPhonemePositions(const std::vector<int32_t>& oldToNew, juce::UndoManager* um) const;
  // Clamps to [0, one hour - length], stores and keeps the placed sentences
  // of the track in start order.
  void setStartTime(int64_t ticks, juce::UndoManager* um) const;
  void invalidateSynthesis() const;

  void setGlobalParameter(int id, double value, juce::UndoManager* um) const;
  // The phoneme durations: one value per phoneme (seconds); the drawn
  // curves: one per frame, NaN where the curve has no value.
  void setTimeseriesValues(CurveKind kind, const std::vector<double>& values, juce::UndoManager* um) const;
  void setPhonemeDurations(const std::vector<int64_t>& durations, juce::UndoManager* um) const;
  void resetEditedParameters(juce::UndoManager* um) const;

  // Pastes a portable sentence copy into this sentence, fitted to this
  // track's language, voice and styles; without `start` it keeps its place.
  void assignFrom(const juce::ValueTree& source, std::optional<int64_t> start, juce::UndoManager* um) const;
  static void adaptPastedStyles(juce::ValueTree& copy, const SpeechTrack& track);

  StyleWaypoint addStyleWaypoint(int64_t time, juce::UndoManager* um) const;
  void removeStyleWaypoint(int index, juce::UndoManager* um, bool refresh) const;
  void resetStyleWaypoints(juce::UndoManager* um) const;
  void refreshSynthesis(juce::UndoManager* um) const;

  static std::vector<int32_t> alignPhonemes(const juce::String& oldMarkup, const juce::String& newMarkup);
  // The same over phoneme lists.
  static std::vector<int32_t> alignPhonemeLists(const juce::StringArray& oldPhonemes,
                                                const juce::StringArray& newPhonemes);

 protected:
  UtteranceImplBase() = default;
  UtteranceImplBase(const UtteranceImplBase&) = default;
  UtteranceImplBase& operator=(const UtteranceImplBase&) = default;
  ~UtteranceImplBase() = default;
};

// The frame sampler of the edited curves: the points (time in ticks, value;
// NaN marks a gap) sampled at the frame centres before `end`, plus `shift`.
// Exposed for the readers' tests and benchmark.
std::vector<double> sampleEditedCurve(const std::vector<std::pair<int64_t, double>>& points, int64_t end,
                                      double shift);

}  // namespace LoquenDataImpl

class Utterance : public Clip, public LoquenDataImpl::ClipImplBase, public LoquenDataImpl::UtteranceImplBase {
 public:
  Utterance() = default;
  // Keeps the node only when it is an "Utterance".
  explicit Utterance(DataNode node);

  static Utterance fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree,
                            juce::CriticalSection* lock);

  // The speech track that holds the sentence; empty without a processor.
  SpeechTrack getTrack() const;
  Clip toClip() const { return static_cast<const Clip&>(*this); }

  using LoquenDataImpl::ClipImplBase::getAudio;
  using LoquenDataImpl::ClipImplBase::getComment;
  using LoquenDataImpl::ClipImplBase::getStartText;
  using LoquenDataImpl::ClipImplBase::isDisabled;
  using LoquenDataImpl::ClipImplBase::setComment;
  using LoquenDataImpl::ClipImplBase::setDisabled;
  using LoquenDataImpl::UtteranceImplBase::setStartTime;
  using LoquenDataImpl::UtteranceImplBase::createPortableTree;
  using LoquenDataImpl::UtteranceImplBase::getDuration;
  using LoquenDataImpl::UtteranceImplBase::getStartTime;
  using LoquenDataImpl::UtteranceImplBase::isEmpty;

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
