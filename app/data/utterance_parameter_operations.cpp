// Writers of a sentence's global parameters, edited curves and durations.

#include <cmath>

#include "data/fixed_text.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "data/value_lists.h"

namespace loquen::LoquenDataImpl {
namespace {

// The ids and children must match the table in findGlobalParameter, or a value stored here is not
// found by getGlobalParameter.
const juce::Identifier* globalParameterChild(int id) {
  switch (id) {
    case GlobalParameter::kSpeedRatio: return &ids::SpeedRatio;
    case GlobalParameter::kLogF0Shift: return &ids::LogF0Shift;
    case GlobalParameter::kC0Shift: return &ids::C0Shift;
    case GlobalParameter::kAlphaShift: return &ids::AlphaShift;
    case GlobalParameter::kHuskyShift: return &ids::HuskyShift;
    case GlobalParameter::kLogF0Scale: return &ids::LogF0Scale;
    default: return nullptr;
  }
}

// The stored child of a curve kind and the global parameter its values are
// stored relative to (-1: none).
std::pair<const juce::Identifier*, int> curveChild(CurveKind kind) {
  switch (kind) {
    case CurveKind::kPhonemeDurations: return {&ids::PhonemeDuration, -1};
    case CurveKind::kAlpha: return {&ids::FrameAlpha, GlobalParameter::kAlphaShift};
    case CurveKind::kVolume: return {&ids::FrameC0, GlobalParameter::kC0Shift};
    case CurveKind::kPitch: return {&ids::FrameLogF0, GlobalParameter::kLogF0Shift};
    case CurveKind::kHuskiness: return {&ids::FrameHusky, GlobalParameter::kHuskyShift};
    default: return {nullptr, -1};
  }
}

void storeList(juce::ValueTree tree, const juce::Identifier& child, const juce::String& text, juce::UndoManager* um) {
  // An empty list removes the child altogether, because hasEditedCurves takes the presence of the
  // child as an edit. The tree is passed by value, but a ValueTree is a handle on shared data, so
  // the change reaches the sentence itself.
  if (text.isEmpty()) {
    if (juce::ValueTree existing = tree.getChildWithName(child); existing.isValid()) tree.removeChild(existing, um);
    return;
  }
  tree.getOrCreateChildWithName(child, um).setProperty(ids::values, text, um);
}

}  // namespace

void UtteranceImplBase::setGlobalParameter(int id, double value, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  const juce::Identifier* child = globalParameterChild(id);
  if (child == nullptr || !node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  // The value is stored as text with six decimals, so finer differences are lost on reading it
  // back.
  tree.getOrCreateChildWithName(*child, um).setProperty(ids::value, formatFixed(value, 6), um);
  LoquenProcessorServices* processor = node.getProcessor();
  // The value stays stored even without a processor; only the cache and synthesis steps are
  // skipped.
  if (processor == nullptr) return;
  processor->invalidateUtteranceCache(tree);
  // Of the parameters, only the speed ratio asks for a refresh here; for the others the dropped
  // cache entry is all that happens.
  if (id == GlobalParameter::kSpeedRatio) refreshSynthesis(um);
}

void UtteranceImplBase::setTimeseriesValues(CurveKind kind, const std::vector<double>& values,
                                            juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  const auto [child, shiftId] = curveChild(kind);
  if (child == nullptr || !node.isValid()) return;
  const DataNode::ScopedLock held(node);
  std::vector<PositionValue> pairs;
  juce::String text;
  if (kind == CurveKind::kPhonemeDurations) {
    // Values that are not finite are left out, and the key keeps the phoneme index: {0.1, NaN,
    // 0.2} gives the keys 0 and 2000, which getEditedPhonemeDurations reads as entries 0 and 2
    // with entry 1 unset.
    for (size_t k = 0; k < values.size(); ++k)
      if (std::isfinite(values[k])) pairs.emplace_back(static_cast<int32_t>(1000 * k), values[k]);
    if (!pairs.empty()) text = formatTimeValueList(pairs, 0, 3);
  } else {
    // Values are stored relative to the global shift, which getParameterValues adds back when it
    // reads them.
    const double shift = getGlobalParameter(shiftId);
    for (size_t k = 0; k < values.size(); ++k) {
      // The key is the position of the frame's centre, the same point that sampleEditedCurve
      // samples: frame 2 lies at 2 * 135,000 + 67,500 = 337,500 ticks.
      const int32_t key = timeToStylePosition(kFrameTicks * static_cast<int64_t>(k) + kHalfFrameTicks);
      // One NaN point marks a whole run of gaps, and gaps at the start and the end are dropped:
      // NaN, 1, NaN, NaN, 2, NaN is stored as 1, NaN, 2.
      if (std::isfinite(values[k]))
        pairs.emplace_back(key, values[k] - shift);
      else if (!pairs.empty() && std::isfinite(pairs.back().second))
        pairs.emplace_back(key, std::nan(""));
    }
    while (!pairs.empty() && !std::isfinite(pairs.back().second)) pairs.pop_back();
    if (!pairs.empty()) text = formatTimeValueList(pairs, 3, 4);
  }
  // When no finite value was given, the text is still empty and this call removes the stored
  // curve.
  storeList(node.getTree(), *child, text, um);
}

void UtteranceImplBase::setPhonemeDurations(const std::vector<int64_t>& durations, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  std::vector<PositionValue> pairs;
  for (size_t k = 0; k < durations.size(); ++k) {
    const int64_t d = durations[k];
    // A duration of 0 or more is stored in seconds and -1 as the marker -1.0, which
    // editedDurationsOf turns back into -1. Other negative values write nothing, so that phoneme
    // counts as unedited.
    if (d >= 0)
      pairs.emplace_back(static_cast<int32_t>(1000 * k), static_cast<double>(d) / static_cast<double>(kTicksPerSecond));
    else if (d == -1)
      pairs.emplace_back(static_cast<int32_t>(1000 * k), -1.0);
  }
  storeList(node.getTree(), ids::PhonemeDuration, pairs.empty() ? juce::String() : formatTimeValueList(pairs, 3, 0),
            um);
}

void UtteranceImplBase::resetEditedParameters(juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  // An empty list removes the stored curve. Waypoints are then taken from the end until at most
  // one is left, and with the durations gone too, hasEditedCurves returns false. The global
  // parameters are not touched. Holding the lock throughout keeps other holders of it from seeing
  // a half-finished reset.
  for (CurveKind kind : {CurveKind::kAlpha, CurveKind::kVolume, CurveKind::kPitch, CurveKind::kHuskiness})
    setTimeseriesValues(kind, {}, um);
  while (getNumStyleWaypoints() > 1) removeStyleWaypoint(getNumStyleWaypoints() - 1, um, false);
  setPhonemeDurations({}, um);
}

}  // namespace loquen::LoquenDataImpl
