/*
 * Reads a sentence back from its tree node: text, analysis, global parameters, durations, state
 * timing and edited curves. The member functions reach the node through accessedNode(), and the
 * synthesized data comes from the node's processor, so those readers give an empty or zero result
 * without one. Stored lists are text that is parsed on demand into ticks or into pairs of a
 * phoneme position and a value. For an edited curve, getParameterValues places the pairs on the
 * state timing and sampleEditedCurve turns them into one value per frame. Sentence lengths are
 * remembered per thread, keyed by the list texts they came from.
 */
#include "data/utterance.h"

#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "data/ticks.h"
#include "data/value_lists.h"
#include "plml/plml_utilities.h"

namespace loquen {

Utterance::Utterance(DataNode node) : Clip(narrowed(std::move(node), {&ids::Utterance})) {}

Utterance Utterance::fromTree(LoquenProcessorServices* processor, juce::ValueTree&& tree,
                              juce::CriticalSection* lock) {
  return Utterance(DataNode::fromTree(processor, std::move(tree), ids::Utterance, lock));
}

SpeechTrack Utterance::getTrack() const { return SpeechTrack(DataNode::getTrack()); }

namespace LoquenDataImpl {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fallback is what a sentence without a stored value reads as: 1.0 for the speed ratio and the
// log F0 scale, 0.0 for the shifts.
struct GlobalParameterEntry {
  int id;
  const juce::Identifier* child;
  double fallback;
};

// The result points into a static table, so it stays valid after the call. An id outside the
// table, 5 for example, gives null.
const GlobalParameterEntry* findGlobalParameter(int id) {
  static const GlobalParameterEntry table[] = {
      {GlobalParameter::kSpeedRatio, &ids::SpeedRatio, 1.0}, {GlobalParameter::kLogF0Shift, &ids::LogF0Shift, 0.0},
      {GlobalParameter::kC0Shift, &ids::C0Shift, 0.0},       {GlobalParameter::kAlphaShift, &ids::AlphaShift, 0.0},
      {GlobalParameter::kHuskyShift, &ids::HuskyShift, 0.0}, {GlobalParameter::kLogF0Scale, &ids::LogF0Scale, 1.0}};
  for (const GlobalParameterEntry& entry : table) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The list node of an edited curve type and the global parameter added to
// its values (-1: none).
struct CurveEntry {
  CurveKind kind;
  const juce::Identifier* child;
  int shiftParameter;
};

// A kind without a stored list, such as kTiming, gives null, and getParameterValues then returns
// an empty vector. The pairs must agree with curveChild, which the writers use; otherwise a curve
// is stored under one child or shift and read under another.
const CurveEntry* findCurve(CurveKind kind) {
  static const CurveEntry table[] = {{CurveKind::kPhonemeDurations, &ids::PhonemeDuration, -1},
                                     {CurveKind::kAlpha, &ids::FrameAlpha, GlobalParameter::kAlphaShift},
                                     {CurveKind::kVolume, &ids::FrameC0, GlobalParameter::kC0Shift},
                                     {CurveKind::kPitch, &ids::FrameLogF0, GlobalParameter::kLogF0Shift},
                                     {CurveKind::kHuskiness, &ids::FrameHusky, GlobalParameter::kHuskyShift}};
  for (const CurveEntry& entry : table) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

// A missing child needs no check: getChildWithName then returns an invalid tree, whose properties
// read as empty, so the result is an empty string.
juce::String analysedDataOf(const juce::ValueTree& tree) {
  return tree.getChildWithName(ids::SynthesisData)[ids::data].toString();
}

int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  // Two numbers overflow only when they have the same sign, so the sign of b alone tells which
  // limit was passed: the maximum plus 1 stays at the maximum.
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

// The time of a phoneme position (thousandths of a phoneme) on the state
// timing: linear inside its state, the last state end past the timing.
int64_t positionToTime(int32_t position, const std::vector<int64_t>& stateEnds) {
  // Position 1500, the middle of the second phoneme, gives 7500 thousandths of a state: state 7
  // with fraction 500, so the time halfway between stateEnds[6] and stateEnds[7]. The list must
  // not be empty, because a position past it reads back().
  const int64_t states = static_cast<int64_t>(position) * kStatesPerPhoneme;
  const int64_t state = states / 1000;
  const int64_t fraction = states % 1000;
  const int64_t count = static_cast<int64_t>(stateEnds.size());
  if (state >= count) return stateEnds.back();
  const int64_t begin = state == 0 ? 0 : stateEnds[static_cast<size_t>(state - 1)];
  return ((1000 - fraction) * begin + fraction * stateEnds[static_cast<size_t>(state)]) / 1000;
}

}  // namespace

bool UtteranceImplBase::isTreeEmpty(const juce::ValueTree& tree) {
  if (!tree.isValid()) return true;
  return tree[ids::text].toString().isEmpty() && analysedDataOf(tree).isEmpty();
}

juce::String UtteranceImplBase::getText() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return node.getTree()[ids::text].toString();
}

juce::String UtteranceImplBase::getAnalysedData() const {
  const DataNode& node = accessedNode();
  // The lock covers only the read; the returned string holds its own reference to the characters
  // and can be used after the lock is released.
  const DataNode::ScopedLock held(node);
  return analysedDataOf(node.getTree());
}

bool UtteranceImplBase::isEmpty() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return isTreeEmpty(node.getTree());
}

bool UtteranceImplBase::hasEditedAnalysis() const {
  const juce::String text = getText();
  if (text.isEmpty()) return false;
  TextAnalyzer* analyzer = getTrackTextAnalyzer();
  // Without an analyser there is nothing to compare with, so the sentence counts as unedited.
  if (analyzer == nullptr) return false;
  const juce::String fresh = analyzer->analyze(text, {});
  // An analyser that yields nothing for a non-empty text makes the sentence count as edited,
  // whatever is stored.
  if (fresh.isEmpty()) return true;
  const juce::String stored = getAnalysedData();
  // Identical texts settle the answer without parsing either of them.
  if (fresh == stored) return false;
  const std::unique_ptr<juce::XmlElement> freshTree = PlmlUtilities::parseMarkup(fresh);
  const std::unique_ptr<juce::XmlElement> storedTree = PlmlUtilities::parseMarkup(stored);
  // If just one of the two texts parses as markup, they differ. If neither does, the next line
  // reports no edit, even though the strings are unequal.
  if ((freshTree == nullptr) != (storedTree == nullptr)) return true;
  if (freshTree == nullptr) return false;
  PlmlUtilities::normalizeMarkup(*freshTree);
  PlmlUtilities::normalizeMarkup(*storedTree);
  // The argument true makes the comparison ignore the order of attributes; the order of child
  // elements still counts.
  return !freshTree->isEquivalentTo(storedTree.get(), true);
}

bool UtteranceImplBase::hasEditedCurves() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::ValueTree& tree = node.getTree();
  // The mere presence of a child counts as an edit. This relies on storeList removing the child,
  // rather than storing an empty list, when a curve is cleared.
  for (const juce::Identifier* child :
       {&ids::FrameC0, &ids::FrameLogF0, &ids::FrameAlpha, &ids::FrameHusky, &ids::PhonemeDuration}) {
    if (tree.getChildWithName(*child).isValid()) return true;
  }
  // A single waypoint is no edit. The call takes the node's lock again on the same thread, which
  // juce::CriticalSection permits.
  return getNumStyleWaypoints() > 1;
}

double UtteranceImplBase::getGlobalParameter(int id) const {
  const GlobalParameterEntry* entry = findGlobalParameter(id);
  if (entry == nullptr) return 0.0;
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::ValueTree child = node.getTree().getChildWithName(*entry->child);
  // Asking for the property covers two cases at once, since an invalid child has no properties
  // either: child missing, and child present without a value.
  if (!child.hasProperty(ids::value)) return entry->fallback;
  return static_cast<double>(child[ids::value]);
}

int UtteranceImplBase::getNumPhonemes() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return 0;
  const DataNode::ScopedLock held(node);
  return node.getProcessor()->getUtteranceFrameCount(node.getTree());
}

std::vector<int64_t> UtteranceImplBase::getOriginalPhonemeDurations() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return parseSecondsListToTicks(node.getTree().getChildWithName(ids::PhonemeOriginalDuration)[ids::values].toString());
}

std::vector<double> UtteranceImplBase::getPhonemeDurationValues(CurveKind kind) const {
  if (kind == CurveKind::kPhonemeDurations) {
    std::vector<double> seconds;
    for (int64_t ticks : getOriginalPhonemeDurations()) {
      seconds.push_back(static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond));
    }
    return seconds;
  }
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr || !node.getTree().isValid()) return {};
  return node.getProcessor()->getSynthesisValues(node.getTree(), kind);
}

namespace {

std::vector<int64_t> editedDurationsOf(const juce::String& text) {
  std::vector<int64_t> durations;
  for (const auto& [position, seconds] : parseTimeValueList(text)) {
    // Positions are thousandths of a phoneme and are rounded up to a phoneme index: 2000 gives 2,
    // 2001 gives 3. If two items land on the same index, the later one wins.
    const size_t index = (static_cast<uint32_t>(position) + 999u) / 1000u;
    // Indexes skipped by the list are filled with the unset marker: items at positions 0 and 3000
    // give four entries, of which 1 and 2 are unset.
    if (index >= durations.size()) durations.resize(index + 1, kUnsetTicks);
    // The stored -1 is a marker, not a time, so it is kept as -1 instead of being converted to
    // ticks. Other negative values and NaN match neither branch and leave the entry as it was.
    if (seconds == -1.0) {
      durations[index] = -1;
    } else if (seconds >= 0.0) {
      durations[index] = secondsToTicks(seconds);
    }
  }
  return durations;
}

// The original list decides how many phonemes count. With originals of 0.1, 0.2 and 0.3 s and an
// edit of 0.5 s at position 1000, the sum is 0.1 + 0.5 + 0.3 = 0.9 s. Edited entries beyond the
// last original are ignored.
int64_t lengthOf(const juce::String& originalText, const juce::String& editedText) {
  const std::vector<int64_t> original = parseSecondsListToTicks(originalText);
  const std::vector<int64_t> edited = editedDurationsOf(editedText);
  int64_t length = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    int64_t duration = original[i];
    // Only an edited value of 0 or more replaces the original, so the marker -1 leaves the
    // original duration in force.
    if (i < edited.size() && edited[i] >= 0) duration = edited[i];
    // An unset original duration counts nothing.
    if (duration == kUnsetTicks) continue;
    length = saturatingAdd(length, duration);
  }
  return length;
}

// The length of a sentence is a function of its two duration lists alone,
// and the project length asks it of every sentence after each edit: each
// thread remembers the lengths of the list texts it parsed. An entry holds
// its two texts, so a text buffer seen again at the same address is the same
// text; the table is emptied when it grows past its limit.
class RememberedLengths {
 public:
  int64_t lengthOf(const juce::String& originalText, const juce::String& editedText) {
    // Comparing addresses avoids hashing the texts themselves. Equal texts held in different
    // buffers count as different keys, which costs a second parse but never gives a wrong length.
    const Key key{originalText.getCharPointer().getAddress(), editedText.getCharPointer().getAddress()};
    if (const auto found = entries.find(key); found != entries.end()) return found->second.length;
    // Emptying the table before the insertion keeps it at kLimit entries or fewer and lets go of
    // the string buffers the old entries kept alive.
    if (entries.size() >= kLimit) entries.clear();
    // The qualified name is needed: plain lengthOf would find this member function first and
    // recurse without end.
    const int64_t length = LoquenDataImpl::lengthOf(originalText, editedText);
    entries.emplace(key, Entry{originalText, editedText, length});
    return length;
  }

 private:
  static constexpr size_t kLimit = 16'384;
  using Key = std::pair<const void*, const void*>;
  struct KeyHash {
    size_t operator()(const Key& key) const noexcept {
      return std::hash<const void*>()(key.first) * 31u + std::hash<const void*>()(key.second);
    }
  };
  struct Entry {
    juce::String original, edited;
    int64_t length;
  };
  std::unordered_map<Key, Entry, KeyHash> entries;
};

}  // namespace

std::vector<int64_t> UtteranceImplBase::getEditedPhonemeDurations() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::ValueTree child = node.getTree().getChildWithName(ids::PhonemeDuration);
  if (!child.isValid()) return {};
  return editedDurationsOf(child[ids::values].toString());
}

int64_t UtteranceImplBase::getDuration() const {
  // The texts are copied out under the lock and parsed after it is released, so a long list does
  // not hold up other users of the tree.
  juce::String originalText, editedText;
  {
    const DataNode& node = accessedNode();
    const DataNode::ScopedLock held(node);
    const juce::ValueTree tree = node.getTree();
    originalText = tree.getChildWithName(ids::PhonemeOriginalDuration)[ids::values].toString();
    editedText = tree.getChildWithName(ids::PhonemeDuration)[ids::values].toString();
  }
  // Each thread has its own table, so lookups and insertions need no lock.
  thread_local RememberedLengths remembered;
  return remembered.lengthOf(originalText, editedText);
}

std::vector<int64_t> UtteranceImplBase::getPhonemeTiming(CurveKind kind) const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr || !node.getTree().isValid()) return {};
  std::vector<int64_t> stateEnds;
  {
    const DataNode::ScopedLock held(node);
    // For kinds other than the phoneme durations, the processor's list is returned unchanged; only
    // the durations are derived here, from the state ends.
    if (kind != CurveKind::kPhonemeDurations) return processor->getSynthesisTiming(node.getTree(), kind);
    stateEnds = processor->getSynthesisTiming(node.getTree(), CurveKind::kTiming);
  }
  std::vector<int64_t> durations;
  int64_t previous = 0;
  // A phoneme ends where its fifth state ends, so the loop visits indexes 4, 9, 14 and so on.
  // State ends of 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 give durations of 50 and 50. An
  // incomplete group of states at the end adds no duration.
  for (size_t i = kStatesPerPhoneme - 1; i < stateEnds.size(); i += kStatesPerPhoneme) {
    const int64_t end = stateEnds[i];
    // An unset end spoils two durations, its own and the one of the phoneme after it, since both
    // are computed from it.
    durations.push_back(end == kUnsetTicks || previous == kUnsetTicks ? kUnsetTicks : end - previous);
    previous = end;
  }
  return durations;
}

std::vector<double> UtteranceImplBase::getPhonemeTimingSeconds(CurveKind kind) const {
  if (kind == CurveKind::kPhonemeDurations || kind == CurveKind::kTiming) {
    std::vector<double> seconds;
    for (int64_t ticks : getPhonemeTiming(kind)) {
      // The unset marker is a special tick number, so it becomes NaN here instead of being scaled
      // into a time that looks real.
      seconds.push_back(ticks == kUnsetTicks ? kNaN
                                             : static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond));
    }
    return seconds;
  }
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr || !node.getTree().isValid()) return {};
  const DataNode::ScopedLock held(node);
  return node.getProcessor()->getSynthesisTimingSeconds(node.getTree(), kind);
}

std::vector<double> UtteranceImplBase::getParameterValues(CurveKind kind) const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (kind == CurveKind::kStyleWeightsPerPhoneme || kind == CurveKind::kStyleWeightsPerFrame) {
    // The style curves, one row of weights per phoneme or per frame, rows
    // one after the other.
    std::vector<std::vector<double>> rows;
    if (kind == CurveKind::kStyleWeightsPerPhoneme) {
      rows = getStyleCurve(getNumPhonemes());
    } else if (processor != nullptr) {
      rows = getStyleCurveForTiming(processor->getSynthesisTiming(node.getTree(), CurveKind::kTiming));
    }
    std::vector<double> flat;
    // The flat result carries no row length. To split it, a caller has to know the number of
    // weights per row: 10 rows of 3 weights come out as 30 values.
    for (const std::vector<double>& row : rows) flat.insert(flat.end(), row.begin(), row.end());
    return flat;
  }
  if (processor == nullptr) return {};
  const CurveEntry* curve = findCurve(kind);
  if (curve == nullptr) return {};
  const DataNode::ScopedLock held(node);
  const juce::ValueTree child = node.getTree().getChildWithName(*curve->child);
  if (!child.isValid()) return {};
  const std::vector<PositionValue> items = parseTimeValueList(child[ids::values].toString());
  if (items.empty()) return {};
  // setTimeseriesValues subtracts this shift before storing, and it is added back here. A later
  // change of the global parameter therefore moves the whole drawn curve without rewriting its
  // points.
  const double shift = curve->shiftParameter < 0 ? 0.0 : getGlobalParameter(curve->shiftParameter);
  const std::vector<int64_t> stateEnds = processor->getSynthesisTiming(node.getTree(), CurveKind::kTiming);
  // This check protects both positionToTime and the back() call below, which need at least one
  // state end.
  if (stateEnds.empty()) return {};
  std::vector<std::pair<int64_t, double>> points;
  points.reserve(items.size());
  // Points are stored by phoneme position and get their time only here, so an edit stays on its
  // phoneme when the durations change.
  for (const auto& [position, value] : items) points.emplace_back(positionToTime(position, stateEnds), value);
  return sampleEditedCurve(points, stateEnds.back(), shift);
}

std::vector<double> sampleEditedCurve(const std::vector<std::pair<int64_t, double>>& points, int64_t end,
                                      double shift) {
  std::vector<double> frames;
  // The first frame centre lies at kHalfFrameTicks, so an end at or before it leaves no frame to
  // sample.
  if (end < kHalfFrameTicks + 1 || points.empty()) return frames;
  frames.reserve(static_cast<size_t>((end - kHalfFrameTicks) / kFrameTicks + 1));
  // The previous point (h, l) and the next point (x, e); after the last
  // point the next one is (end, NaN).
  int64_t h = 0;
  double l = kNaN;
  size_t following = 0;
  int64_t x = points[0].first;
  double e = points[0].second;
  for (int64_t c = kHalfFrameTicks; c < end; c += kFrameTicks) {
    // Steps over the points at or before this centre; of several points at the same time, the last
    // one counts. Past the last point x becomes end, and since c is below end the loop stops
    // there. Points are expected in time order.
    while (c >= x) {
      h = x;
      l = e;
      ++following;
      if (following < points.size()) {
        x = points[following].first;
        e = points[following].second;
      } else {
        x = end;
        e = kNaN;
      }
    }
    double value;
    if (!std::isnan(l) && !std::isnan(e)) {
      // The span cannot be zero, because here h <= c < x.
      const double span = static_cast<double>(x - h);
      // Linear interpolation: between the points (0, 1.0) and (270,000, 3.0), the centre 67,500
      // gives 0.25 * 3.0 + 0.75 * 1.0 = 1.5, plus the shift.
      value = static_cast<double>(c - h) / span * e + static_cast<double>(x - c) / span * l + shift;
    } else if (!std::isnan(l)) {
      // A value is held for half a frame past the last point before a gap.
      value = c >= h + kHalfFrameTicks ? kNaN : l + shift;
    } else if (std::isfinite(e) && c + kHalfFrameTicks < x) {
      // With the next point at 250,000, the centre 67,500 is too early (135,000 < 250,000), but
      // 202,500 takes its value. If e itself is NaN, the branch below runs instead and yields NaN
      // as well.
      value = kNaN;
    } else {
      // A value starts half a frame before the first point after a gap.
      value = e + shift;
    }
    frames.push_back(value);
  }
  return frames;
}

TextAnalyzer* UtteranceImplBase::getTrackTextAnalyzer() const {
  const SpeechTrack track(accessedNode().getTrack());
  if (track.isNull()) return nullptr;
  return track.getTextAnalyzer();
}

int UtteranceImplBase::getNumStyleWaypoints() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return node.getTree().getChildWithName(ids::FrameStyle).getNumChildren();
}

}  // namespace LoquenDataImpl
}  // namespace loquen
