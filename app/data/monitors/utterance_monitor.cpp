/*
 * Turns tree, cache and text-analyser callbacks about one sentence into posted listener calls.
 * Changes on the sentence node itself are text or go to the clip base class; changes on its
 * children are sorted by node type through two lookups, one for parameter ids and one for curve
 * kinds. Adding and removing a child share one path, except for style waypoints. The tree
 * callbacks hold the node's lock while they read and post.
 */
#include "data/monitors/utterance_monitor.h"

#include <array>
#include <optional>
#include <utility>

namespace loquen {

ClipListener::~ClipListener() = default;
UtteranceListener::~UtteranceListener() = default;

namespace {

struct ParameterChild {
  const juce::Identifier* type;
  int id;
};

// Global parameter ids of the sentence's parameter children.
const std::array<ParameterChild, 6>& parameterChildren() {
  // The ids are not array positions: 5 is skipped, so LogF0Scale at index 5 answers 6. Listeners
  // receive these ids.
  static const std::array<ParameterChild, 6> children{{{&ids::SpeedRatio, 0},
                                                       {&ids::LogF0Shift, 1},
                                                       {&ids::C0Shift, 2},
                                                       {&ids::AlphaShift, 3},
                                                       {&ids::HuskyShift, 4},
                                                       {&ids::LogF0Scale, 6}}};
  return children;
}

// The curve kind of a curve or duration child; -1 for other nodes.
std::optional<CurveKind> curveKindOf(const juce::Identifier& type) {
  // Both duration types count as timing, so a listener cannot tell from the kind which of the two
  // changed.
  if (type == ids::PhonemeDuration || type == ids::PhonemeOriginalDuration) return CurveKind::kTiming;
  if (type == ids::FrameAlpha) return CurveKind::kAlpha;
  if (type == ids::FrameC0) return CurveKind::kVolume;
  if (type == ids::FrameLogF0) return CurveKind::kPitch;
  if (type == ids::FrameHusky) return CurveKind::kHuskiness;
  return std::nullopt;
}

int parameterIdOf(const juce::Identifier& type) {
  for (const auto& child : parameterChildren())
    if (*child.type == type) return child.id;
  // Callers test for id >= 0, because 0 is a real id (SpeedRatio).
  return -1;
}

}  // namespace

UtteranceMonitor::UtteranceMonitor(UtteranceMonitor&& other) noexcept
    : Base(std::move(other)), UtteranceImplBase(), TextAnalyzerListener() {
  // Runs in the body, when the bases are built and the node has been taken over from the other
  // monitor.
  attachAfterMove();
}

// Detaching has to happen in this body: once it ends, the members and bases that the callbacks use
// are destroyed.
UtteranceMonitor::~UtteranceMonitor() { detachBeforeDestruction(); }

void UtteranceMonitor::attachToNode() {
  {
    const DataNode::ScopedLock held(node);
    Base::attachToNode();
  }
  const DataNode::ScopedLock held(node);
  // Registers this object's address, so each attach needs a matching detachFromNode. A node
  // without a processor has no broadcaster to join.
  if (auto* processor = node.getProcessor()) processor->getTextAnalyzerBroadcaster().add(this);
}

void UtteranceMonitor::detachFromNode() {
  const DataNode::ScopedLock held(node);
  // Undoes attachToNode in reverse: the analyser broadcaster is left first, while the node still
  // leads to its processor.
  if (auto* processor = node.getProcessor()) processor->getTextAnalyzerBroadcaster().remove(this);
  Base::detachFromNode();
}

void UtteranceMonitor::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) {
  const DataNode::ScopedLock held(node);
  if (isWatched(tree)) {
    if (property == ids::text)
      post(&UtteranceListener::utteranceTextChanged, node);
    else
      Base::valueTreePropertyChanged(tree, property);
    return;
  }
  // Only direct children of the sentence get past this line. A waypoint's parent is "FrameStyle",
  // not the sentence, so a changed waypoint property ends here.
  if (!isWatched(tree.getParent())) return;
  const juce::Identifier& type = tree.getType();
  if (type == ids::SynthesisData) {
    if (property == ids::data) post(&UtteranceListener::utteranceAnalysedDataChanged, node);
  } else if (const int id = parameterIdOf(type); id >= 0) {
    if (property == ids::value) post(&UtteranceListener::utteranceGlobalParameterChanged, node, id);
  } else if (const auto kind = curveKindOf(type)) {
    if (property == ids::values) post(&UtteranceListener::utteranceTimeseriesChanged, node, *kind);
  }
}

bool UtteranceMonitor::postChildChange(const juce::ValueTree& child) {
  const juce::Identifier& type = child.getType();
  if (type == ids::SynthesisData) {
    // A child with empty data posts nothing, yet still counts as handled, so the caller does not
    // go on to the waypoint test.
    if (child[ids::data].toString().isNotEmpty()) post(&UtteranceListener::utteranceAnalysedDataChanged, node);
    return true;
  }
  if (const int id = parameterIdOf(type); id >= 0) {
    post(&UtteranceListener::utteranceGlobalParameterChanged, node, id);
    return true;
  }
  if (const auto kind = curveKindOf(type)) {
    post(&UtteranceListener::utteranceTimeseriesChanged, node, *kind);
    return true;
  }
  return false;
}

void UtteranceMonitor::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) {
  const DataNode::ScopedLock held(node);
  if (postChildChange(child)) return;
  if (child.getType() == ids::Value && parent.getType() == ids::FrameStyle) {
    auto* processor = node.getProcessor();
    // The handle is built now, under the lock, so the listener receives the waypoint that was
    // added without having to look for it.
    const StyleWaypoint waypoint =
        StyleWaypoint::fromTree(processor, child, processor != nullptr ? &processor->getProjectLock() : nullptr);
    post(&UtteranceListener::styleWaypointAdded, node, waypoint);
  }
}

void UtteranceMonitor::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int) {
  const DataNode::ScopedLock held(node);
  // Waypoints must be caught before the forwarding below, which would otherwise report a removed
  // one as added.
  if (child.getType() == ids::Value && parent.getType() == ids::FrameStyle) {
    post(&UtteranceListener::styleWaypointRemoved, node);
    return;
  }
  // A removal is reported as the addition of the same child would be.
  valueTreeChildAdded(parent, child);
}

void UtteranceMonitor::valueTreeChildOrderChanged(juce::ValueTree& parent, int, int) {
  const DataNode::ScopedLock held(node);
  if (parent.getType() == ids::FrameStyle) post(&UtteranceListener::styleWaypointsReordered, node);
}

void UtteranceMonitor::valueTreeParentChanged(juce::ValueTree& tree) {
  const DataNode::ScopedLock held(node);
  Base::valueTreeParentChanged(tree);
}

void UtteranceMonitor::clipCacheInvalidated(const Clip& clip) {
  if (!isWatched(clip.getTree())) return;
  // Dropped synthesis can alter every derived series, so one call leads to six posts: the five
  // kinds, then the audio.
  for (const CurveKind kind :
       {CurveKind::kTiming, CurveKind::kAlpha, CurveKind::kVolume, CurveKind::kPitch, CurveKind::kHuskiness})
    post(&UtteranceListener::utteranceTimeseriesChanged, node, kind);
  post(&ClipListener::clipAudioChanged, node);
}

void UtteranceMonitor::clipAudioCached(const Clip& clip) {
  // Validity is tested as well as equality, so a monitor without a node posts nothing.
  if (Utterance(clip) == node && node.isValid()) post(&ClipListener::clipAudioChanged, node);
}

void UtteranceMonitor::textAnalyzerChanged(const juce::String& language) {
  // Not filtered by the sentence's own language; the listener gets the language and has to compare
  // it itself.
  post(&UtteranceListener::utteranceTextAnalyzerChanged, node, language);
}

}  // namespace loquen
