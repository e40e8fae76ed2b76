#pragma once

// Watches one sentence and reports its changes as UtteranceListener calls
// on the message thread: clip properties, text, analysed data, the six
// global parameters, edited curves and durations, style waypoints, a move
// into a speech track, the processor's cache of its synthesis and the
// rebuilding of a text analyser.

#include "data/monitors/clip_monitor.h"
#include "data/style_waypoint.h"
#include "data/utterance.h"

namespace loquen {

class UtteranceListener : public ClipListener {
 public:
  ~UtteranceListener() override = 0;
  virtual void utteranceTextChanged(const Utterance&) {}
  // "data" of the "SynthesisData" child changed.
  virtual void utteranceAnalysedDataChanged(const Utterance&) {}
  virtual void utteranceTextAnalyzerChanged(const Utterance&, const juce::String& /*language*/) {}
  // Ids: 0 speed, 1 pitch, 2 volume, 3 alpha, 4 huskiness, 6 intonation.
  virtual void utteranceGlobalParameterChanged(const Utterance&, int /*parameterId*/) {}
  // Kinds: kTiming (the phoneme durations, which move every frame), and the
  // drawn curves kAlpha, kVolume, kPitch and kHuskiness.
  virtual void utteranceTimeseriesChanged(const Utterance&, CurveKind /*kind*/) {}
  virtual void styleWaypointAdded(const Utterance&, const StyleWaypoint&) {}
  virtual void styleWaypointRemoved(const Utterance&) {}
  virtual void styleWaypointsReordered(const Utterance&) {}
};

class UtteranceMonitor : public LoquenDataImpl::ClipMonitorImpl<UtteranceMonitor, Utterance, UtteranceListener>,
                         public LoquenDataImpl::UtteranceImplBase,
                         public TextAnalyzerListener {
  using Base = LoquenDataImpl::ClipMonitorImpl<UtteranceMonitor, Utterance, UtteranceListener>;

 public:
  UtteranceMonitor() = default;
  UtteranceMonitor(UtteranceMonitor&& other) noexcept;
  ~UtteranceMonitor() override;

  using LoquenDataImpl::ClipImplBase::getAudio;
  using LoquenDataImpl::ClipImplBase::getComment;
  using LoquenDataImpl::ClipImplBase::getStartText;
  using LoquenDataImpl::ClipImplBase::isDisabled;
  using LoquenDataImpl::UtteranceImplBase::createPortableTree;
  using LoquenDataImpl::UtteranceImplBase::getDuration;
  using LoquenDataImpl::UtteranceImplBase::getStartTime;
  using LoquenDataImpl::UtteranceImplBase::isEmpty;
  const DataNode& accessedNode() const override { return node; }

  // Hooks: the tree and the clip-cache face, then the text-analyser face.
  void attachToNode();
  void detachFromNode();

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
  void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
  void valueTreeParentChanged(juce::ValueTree& tree) override;

  void clipCacheInvalidated(const Clip& clip) override;
  void clipAudioCached(const Clip& clip) override;
  void textAnalyzerChanged(const juce::String& language) override;

 private:
  // Posts the call for a parameter, curve or analysed-data child (added,
  // removed or changed); false when the child is none of these.
  bool postChildChange(const juce::ValueTree& child);
};

}  // namespace loquen
