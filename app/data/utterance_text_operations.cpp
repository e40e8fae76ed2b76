// The writers of a sentence's text, analysed markup and start, and the
// carrying of phoneme-keyed edits over to a new analysis.

#include <algorithm>
#include <cmath>

#include "common/tick_time.h"
#include "data/fixed_text.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "data/utterance.h"

namespace loquen::LoquenDataImpl {
namespace {

// Upper bound that setStartTime uses when it clamps a start; at 27,000,000 ticks per second, 3,600
// seconds give this figure.
constexpr int64_t kTimelineEnd = 97'200'000'000;  // one hour in ticks

// Names the child types that clearSentence leaves in place. A type left out of this list is
// removed together with the text.
bool isGlobalParameterChild(const juce::Identifier& type) {
  return type == ids::SpeedRatio || type == ids::LogF0Shift || type == ids::C0Shift || type == ids::AlphaShift ||
         type == ids::HuskyShift || type == ids::LogF0Scale;
}

// Empty text: removes markup, "disable", "text", "start" and every edit but
// the global parameters and the first style waypoint.
void clearSentence(juce::ValueTree tree, juce::UndoManager* um) {
  for (juce::ValueTree child = tree.getChildWithName(ids::SynthesisData); child.isValid();
       child = tree.getChildWithName(ids::SynthesisData))
    tree.removeChild(child, um);
  tree.removeProperty(ids::disable, um);
  tree.removeProperty(ids::text, um);
  tree.removeProperty(ids::start, um);
  bool styleKept = false;
  // Walks backwards so that removing a child does not shift the indices still to be visited.
  for (int i = tree.getNumChildren() - 1; i >= 0; --i) {
    juce::ValueTree child = tree.getChild(i);
    const juce::Identifier type = child.getType();
    if (type == ids::FrameStyle && !styleKept) {
      styleKept = true;
      // Stops at 1, so waypoint 0 and its weights survive.
      for (int k = child.getNumChildren() - 1; k >= 1; --k) child.removeChild(k, um);
    } else if (!isGlobalParameterChild(type)) {
      tree.removeChild(i, um);
    }
  }
}

// The stored start is text in seconds. A missing or empty property reads as 0, so a sentence
// without a start sorts as if it began the timeline.
int64_t startTicksOf(const juce::ValueTree& tree) {
  const juce::String text = tree[ids::start].toString();
  return text.isEmpty() ? 0 : secondsToTicks(text.getDoubleValue());
}

// A missing SynthesisData child and one with empty data give the same answer, because an invalid
// tree reads as an empty property.
bool hasAnalysedData(const juce::ValueTree& tree) {
  return tree.getChildWithName(ids::SynthesisData)[ids::data].toString().isNotEmpty();
}

}  // namespace

// Passes no start, so an already filled sentence keeps the one it has and an empty one gets an
// automatic start.
void UtteranceImplBase::setText(const juce::String& text, juce::UndoManager* um, bool merge,
                                bool keepOnEmpty) const {
  setText(text, std::nullopt, um, merge, keepOnEmpty);
}

// Analyses the text first and writes only when that succeeds. The order of the writes matters:
// start, text, markup, then the start once more through setStartTime.
void UtteranceImplBase::setText(const juce::String& text, std::optional<int64_t> start, juce::UndoManager* um,
                                bool merge, bool keepOnEmpty) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (text.isEmpty()) {
    clearSentence(tree, um);
    return;
  }
  // Taken before anything is written, since both the clearing and the automatic start below depend
  // on the state on entry.
  const bool wasEmpty = isEmpty();
  TextAnalyzer* analyzer = getTrackTextAnalyzer();
  if (analyzer == nullptr) {
    clearSentence(tree, um);
    return;
  }
  // With merge the analyzer also receives the present markup; without it, an empty string.
  const juce::String previous = merge ? getAnalysedData() : juce::String();
  const juce::String markup = analyzer->analyze(text, previous);
  if (markup.isEmpty()) {
    // The analysis gave nothing: a filled sentence is cleared through the empty-text branch unless
    // keepOnEmpty asks to leave it, and an empty one stays untouched.
    if (!wasEmpty && !keepOnEmpty) setText({}, um, false, false);
    return;
  }
  if (!start && wasEmpty) start = computeAutoStartTime();
  // A provisional start, in place before setAnalysedData makes the processor update its data and
  // the project length.
  if (start) tree.setProperty(ids::start, formatFixed(static_cast<double>(*start) / static_cast<double>(kTicksPerSecond), 3), um);
  tree.setProperty(ids::text, text, um);
  setAnalysedData(markup, um);
  // Has to follow setAnalysedData: the clamp uses the duration, and the sentence is only reordered
  // among its siblings once it has analysed data.
  if (start) setStartTime(*start, um);
}

// Replaces the markup and carries the phoneme-keyed edits along. Identical markup returns early,
// so neither the edits nor the cached synthesis are disturbed.
void UtteranceImplBase::setAnalysedData(const juce::String& markup, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  // Must be read before the write below, because alignPhonemes compares the old markup with the
  // new.
  const juce::String old = getAnalysedData();
  if (old == markup) return;
  if (juce::ValueTree data = tree.getChildWithName(ids::SynthesisData); data.isValid()) {
    data.setProperty(ids::data, markup, um);
  } else {
    juce::ValueTree created(ids::SynthesisData);
    // No undo manager here: the child is not attached yet, and undoing the addChild below takes it
    // away whole.
    created.setProperty(ids::data, markup, nullptr);
    tree.addChild(created, 0, um);
  }
  const std::vector<int32_t> map = alignPhonemes(old, markup);
  // Runs before the processor is told of the change, so the edits already sit on the new phonemes
  // by then. An empty map leaves them where they are.
  if (!map.empty()) remapPhonemePositions(map, um);
  if (LoquenProcessorServices* processor = node.getProcessor()) processor->updateUtteranceSynthesisData(tree, um);
  invalidateSynthesis();
}

// The map is indexed by old phoneme index and holds the new one; a negative entry, or an index
// outside the map, means the phoneme is gone and its edits are dropped.
void UtteranceImplBase::remapPhonemePositions(const std::vector<int32_t>& map, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  auto kept = [&map](int64_t index) { return index >= 0 && index < static_cast<int64_t>(map.size()) && map[index] >= 0; };
  // The tiny offset keeps a position that floating point puts just below a whole number in the
  // phoneme it belongs to.
  auto phonemeOf = [](double position) { return static_cast<int64_t>(std::floor(position + 0.000000001)); };
  // Moves the whole index and keeps the fraction: with map[2] = 4, position 2.150 becomes 4 - 2 +
  // 2.150 = "4.150".
  auto movedPosition = [&map](int64_t index, double position) {
    return formatFixed(static_cast<double>(map[index]) - static_cast<double>(index) + position, 3);
  };
  for (const juce::Identifier* type : {&ids::PhonemeDuration, &ids::FrameC0, &ids::FrameLogF0, &ids::FrameAlpha,
                                       &ids::FrameHusky}) {
    juce::ValueTree child = tree.getChildWithName(*type);
    const juce::String values = child[ids::values].toString();
    if (!child.isValid() || values.isEmpty()) continue;
    juce::StringArray rebuilt;
    for (const juce::String& item : juce::StringArray::fromTokens(values, ",", "")) {
      const int colon = item.indexOfChar(':');
      const juce::String key = colon < 0 ? item : item.substring(0, colon);
      const juce::String value = colon < 0 ? juce::String() : item.substring(colon + 1);
      juce::String position;
      // Durations are keyed by whole phoneme index, so they take the mapped index directly; the
      // curves have a fraction to preserve.
      if (*type == ids::PhonemeDuration) {
        const int64_t index = key.getLargeIntValue();
        if (!kept(index)) continue;
        position = juce::String(map[index]);
      } else {
        const double p = key.getDoubleValue();
        const int64_t index = phonemeOf(p);
        if (!kept(index)) continue;
        position = movedPosition(index, p);
      }
      // The ":" stays even without a value, since such an item marks a gap in the curve.
      rebuilt.add(value.isEmpty() ? position + ":" : position + ":" + value);
    }
    // When no item survives, the property goes away instead of staying as an empty list.
    if (rebuilt.isEmpty())
      child.removeProperty(ids::values, um);
    else
      child.setProperty(ids::values, rebuilt.joinIntoString(","), um);
  }
  juce::ValueTree frameStyle = tree.getChildWithName(ids::FrameStyle);
  for (int i = 0; i < frameStyle.getNumChildren(); ++i) {
    juce::ValueTree point = frameStyle.getChild(i);
    if (point.getType() != ids::Value) continue;
    const double p = point.hasProperty(ids::pos) ? static_cast<double>(point[ids::pos]) : 0.0;
    const int64_t index = phonemeOf(p);
    if (!kept(index)) {
      // The step back offsets the loop's increment; without it the waypoint that moves into this
      // slot would be skipped.
      frameStyle.removeChild(i--, um);
      continue;
    }
    point.setProperty(ids::pos, movedPosition(index, p), um);
  }
}

// Clamps the start so that the sentence ends within the timeline, stores it, then moves the
// sentence among its siblings to keep those with analysed data ordered by start.
void UtteranceImplBase::setStartTime(int64_t ticks, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  // A sentence longer than the timeline starts at 0.
  const int64_t latest = std::max<int64_t>(0, kTimelineEnd - getDuration());
  const int64_t start = std::min(std::max<int64_t>(ticks, 0), latest);
  tree.setProperty(ids::start, formatTicksAsSeconds(start), um);
  // Read back from the stored text, so it has gone through the same rounding as the sibling starts
  // it is compared with.
  const int64_t u = startTicksOf(tree);
  juce::ValueTree clips = tree.getParent();
  if (hasAnalysedData(tree) && clips.isValid()) {
    const int d = clips.indexOf(tree);
    int e = d;
    // Looks for an earlier slot. Siblings with an equal start are passed over without causing a
    // move, and those without analysed data do not count. With starts 1, 2, 3 and this sentence
    // last at 1.5, e ends at 1.
    for (int i = d - 1; i >= 0; --i) {
      const juce::ValueTree sibling = clips.getChild(i);
      if (!hasAnalysedData(sibling)) continue;
      const int64_t t = startTicksOf(sibling);
      if (t < u) break;
      if (t > u) e = i;
    }
    // Looks for a later slot; here e is the gap after the last sibling that starts earlier.
    for (int i = d + 1; i < clips.getNumChildren(); ++i) {
      const juce::ValueTree sibling = clips.getChild(i);
      if (!hasAnalysedData(sibling)) continue;
      const int64_t t = startTicksOf(sibling);
      if (t > u) break;
      if (t < u) e = i + 1;
    }
    if (e != d) {
      // Taking the sentence out shifts the later siblings down by one. Moving from 0 past siblings
      // at 1 and 2 gives e = 3, which becomes final index 2.
      if (d < e) --e;
      e = std::min(e, clips.getNumChildren() - 1);
      clips.moveChild(d, e, um);
    }
  }
  if (LoquenProcessorServices* processor = node.getProcessor()) processor->updateProjectLength();
  if (isTreeEmpty(tree)) tree.removeProperty(ids::start, um);
}

// Drops the cached synthesis of this sentence and has the project length worked out again. Without
// a processor there is nothing to do.
void UtteranceImplBase::invalidateSynthesis() const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr || !node.isValid()) return;
  const DataNode::ScopedLock held(node);
  processor->invalidateUtteranceCache(node.getTree());
  processor->updateProjectLength();
}

// Updates the synthesis data before invalidating, the same order as in setAnalysedData.
void UtteranceImplBase::refreshSynthesis(juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (LoquenProcessorServices* processor = node.getProcessor())
    processor->updateUtteranceSynthesisData(node.getTree(), um);
  invalidateSynthesis();
}

}  // namespace loquen::LoquenDataImpl
