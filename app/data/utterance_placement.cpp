// Where a sentence lies on the timeline, where a new one goes, how the
// phonemes of an old analysis map onto a new one, the label lines, the
// export file name, the portable copy and the cached audio of a sentence.

#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "data/value_lists.h"

namespace loquen::LoquenDataImpl {

namespace {

// The property holds seconds; a clip without one reads as 0.
int64_t startOf(const juce::ValueTree& clip) { return secondsToTicks(static_cast<double>(clip[ids::start])); }

// Above this many cells the alignment first drops the phonemes both lists
// share at their start and end (about 64 MB of cells).
constexpr int64_t kAlignmentCellLimit = 16 * 1024 * 1024;
// Large enough that a path over the table's border loses against every real alignment, yet about
// half the int32_t range, so adding the step costs to it does not overflow.
constexpr int32_t kBorderCost = 1'073'741'823;

}  // namespace

int64_t UtteranceImplBase::getStartTime() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::ValueTree& tree = node.getTree();
  // Only a non-empty sentence is placed by its own stored start; for an empty one the position is
  // derived from its siblings below.
  if (!isTreeEmpty(tree)) return startOf(tree);
  const juce::ValueTree parent = tree.getParent();
  if (!parent.isValid() || node.getTrack().isNull()) return 0;
  const int index = parent.indexOf(tree);
  std::optional<int64_t> following;
  for (int i = index + 1; i < parent.getNumChildren(); ++i) {
    if (!isTreeEmpty(parent.getChild(i))) {
      following = startOf(parent.getChild(i));
      break;
    }
  }
  // A following start at the largest int64_t value is treated as if no sentence followed.
  if (!following || *following == std::numeric_limits<int64_t>::max()) {
    return node.getProcessor() != nullptr ? node.getProcessor()->getProjectLength() : 0;
  }
  for (int i = index - 1; i >= 0; --i) {
    // The minimum keeps the empty sentence from lying after the one that follows it: with the
    // previous start at 5 s and the next at 3 s, the result is 3 s.
    if (!isTreeEmpty(parent.getChild(i))) return std::min(*following, startOf(parent.getChild(i)));
  }
  return std::min<int64_t>(*following, 0);
}

int64_t UtteranceImplBase::computeAutoStartTime() const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr) return 0;
  const DataNode::ScopedLock held(node);
  const int64_t gap = processor->getClipGapDuration();
  int64_t base = processor->getSpeechEnd();
  // The gap is added only when there is speech to keep a distance from, so the first sentence of a
  // project starts at 0.
  if (base > 0) base += gap;
  const juce::ValueTree& tree = node.getTree();
  const juce::ValueTree parent = tree.getParent();
  const int index = parent.isValid() ? parent.indexOf(tree) : -1;
  juce::ValueTree previous;
  juce::ValueTree next;
  if (index >= 0) {
    // Empty sentences are skipped in both directions, since they have no place of their own to
    // measure from.
    for (int i = index - 1; i >= 0 && !previous.isValid(); --i) {
      if (!isTreeEmpty(parent.getChild(i))) previous = parent.getChild(i);
    }
    for (int i = index + 1; i < parent.getNumChildren() && !next.isValid(); ++i) {
      if (!isTreeEmpty(parent.getChild(i))) next = parent.getChild(i);
    }
  }
  // The handles share this node's processor and lock, so reading a sibling's start and duration is
  // guarded by the same lock as this sentence.
  const auto handle = [&](const juce::ValueTree& sibling) {
    return Utterance(DataNode::fromTree(processor, sibling, ids::Utterance, node.getLock()));
  };
  if (previous.isValid() && next.isValid()) {
    const Utterance p = handle(previous);
    const int64_t nextStart = handle(next).getStartTime();
    const int64_t previousStart = p.getStartTime();
    const int64_t previousEnd = previousStart + p.getDuration();
    // Take a previous sentence from 0 to 4 s and a gap of 1 s. If the next starts at 10 s, the
    // result is 5 s; if it starts at 4.5 s, the gap does not fit and the result is 4 s. If it
    // starts at 3 s, there is no room at all and the midpoint of the two starts, 1.5 s, is used.
    if (previousEnd < nextStart) return previousEnd + gap < nextStart ? previousEnd + gap : previousEnd;
    return (previousStart + nextStart) / 2;
  }
  // After the last non-empty sentence, the new one goes behind the end of all speech that the
  // processor reports, not just behind its predecessor.
  if (previous.isValid()) return base;
  if (next.isValid()) return 0;
  return base;
}

// Fills a table from the ends of both lists backwards, so each inner cell holds the cost of
// aligning what remains from that pair on, then walks it forward from the first pair. A replaced
// phoneme keeps a counterpart: old [x] and new [y] give {0}, not {-1}.
std::vector<int32_t> UtteranceImplBase::alignPhonemeLists(const juce::StringArray& a, const juce::StringArray& b) {
  const int m = a.size();
  const int n = b.size();
  if (m == 0) return {};
  if (n == 0) return std::vector<int32_t>(static_cast<size_t>(m), -1);
  if (int64_t{m + 1} * (n + 1) > kAlignmentCellLimit) {
    // Too large a table: pair the common first and last phonemes directly
    // and align what lies between; still too large, the middle maps to -1.
    int head = 0;
    while (head < m - 1 && head < n - 1 && a[head] == b[head]) ++head;
    // The bounds count the head already taken, so head and tail cannot overlap and at least one
    // phoneme of each list is left for the middle.
    int tail = 0;
    while (tail < m - head - 1 && tail < n - head - 1 && a[m - 1 - tail] == b[n - 1 - tail]) ++tail;
    std::vector<int32_t> result(static_cast<size_t>(m), -1);
    for (int i = 0; i < head; ++i) result[static_cast<size_t>(i)] = i;
    for (int i = 0; i < tail; ++i) result[static_cast<size_t>(m - 1 - i)] = n - 1 - i;
    const int middleA = m - head - tail;
    const int middleB = n - head - tail;
    if (int64_t{middleA + 1} * (middleB + 1) <= kAlignmentCellLimit) {
      juce::StringArray innerA;
      juce::StringArray innerB;
      for (int i = head; i < m - tail; ++i) innerA.add(a[i]);
      for (int j = head; j < n - tail; ++j) innerB.add(b[j]);
      // This recursion goes one level deep at most, because the middle has just passed the same
      // size test that led here.
      const std::vector<int32_t> inner = alignPhonemeLists(innerA, innerB);
      for (size_t i = 0; i < inner.size(); ++i) {
        // The inner result counts from the start of the middle part, so head is added to get an
        // index into the full new list.
        result[static_cast<size_t>(head) + i] = inner[i] < 0 ? -1 : inner[i] + head;
      }
    }
    return result;
  }
  // Each cell: its cost and the move that leaves it (0 none, 1 diagonal,
  // 2 deletion: next row, 3 insertion: next column).
  const size_t columns = static_cast<size_t>(n) + 1;
  std::vector<int32_t> cost((static_cast<size_t>(m) + 1) * columns, kBorderCost);
  std::vector<uint8_t> move(cost.size(), 0);
  const auto at = [columns](int i, int j) { return static_cast<size_t>(i) * columns + static_cast<size_t>(j); };
  // Only this corner of the border costs nothing, and it can be entered only by a diagonal step
  // from the last pair. The last phonemes of both lists are therefore always matched with each
  // other, even when they differ.
  cost[at(m, n)] = 0;
  for (int i = m - 1; i >= 0; --i) {
    for (int j = n - 1; j >= 0; --j) {
      const int32_t diagonal = cost[at(i + 1, j + 1)] + (a[i] == b[j] ? 0 : 1);
      const int32_t deletion = cost[at(i + 1, j)] + 1;
      const int32_t insertion = cost[at(i, j + 1)] + 1;
      // On equal cost a match or replacement is preferred, then a deletion, so phonemes keep a
      // counterpart where possible. For old [a, b] and new [b], dropping a costs 1 and b matches
      // b, which gives {-1, 0}.
      if (diagonal <= deletion && diagonal <= insertion) {
        cost[at(i, j)] = diagonal;
        move[at(i, j)] = 1;
      } else if (insertion < deletion) {
        cost[at(i, j)] = insertion;
        move[at(i, j)] = 3;
      } else {
        cost[at(i, j)] = deletion;
        move[at(i, j)] = 2;
      }
    }
  }
  std::vector<int32_t> result(static_cast<size_t>(m), -1);
  int i = 0;
  int j = 0;
  while (i < m && j < n) {
    const uint8_t step = move[at(i, j)];
    // The new phoneme at j has no old counterpart, so nothing is written to the result, which is
    // indexed by old phonemes.
    if (step == 3) {
      ++j;
    } else if (step == 2) {
      result[static_cast<size_t>(i)] = -1;
      ++i;
    } else if (step == 1) {
      result[static_cast<size_t>(i)] = j;
      ++i;
      ++j;
    } else {
      break;
    }
  }
  return result;
}

std::vector<int32_t> UtteranceImplBase::alignPhonemes(const juce::String& oldMarkup, const juce::String& newMarkup) {
  return alignPhonemeLists(phonemesFromAnalysedMarkup(oldMarkup), phonemesFromAnalysedMarkup(newMarkup));
}

juce::String UtteranceImplBase::makeLabelText() const {
  juce::String markup;
  std::vector<int64_t> durations;
  {
    // One lock spans both reads, so that the markup and the durations describe the same state of
    // the sentence.
    const DataNode::ScopedLock held(accessedNode());
    markup = getAnalysedData();
    durations = getPhonemeTiming(CurveKind::kPhonemeDurations);
  }
  const juce::StringArray phonemes = phonemesFromAnalysedMarkup(markup);
  // The loop below indexes the phonemes by duration, so the two lists must have the same length.
  if (static_cast<size_t>(phonemes.size()) != durations.size()) return {};
  // 100 ns units: ticks x 10 / 27, rounded.
  const auto toLabelTime = [](int64_t ticks) {
    // A 5 ms frame of 135,000 ticks becomes 50,000 units.
    return static_cast<int64_t>(std::floor(static_cast<double>(ticks) * 10.0 / 27.0 + 0.5));
  };
  juce::String text;
  int64_t begin = 0;
  // The running time is kept in ticks and rounded only for output, so rounding errors do not add
  // up and each line begins exactly where the previous one ended.
  for (size_t i = 0; i < durations.size(); ++i) {
    const int64_t end = begin + durations[i];
    text << juce::String(toLabelTime(begin)) << " " << juce::String(toLabelTime(end)) << " "
         << phonemes[static_cast<int>(i)] << "\n";
    begin = end;
  }
  return text;
}

juce::ValueTree UtteranceImplBase::createPortableTree() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const SpeechTrack track(node.getTrack());
  if (!node.getTree().isValid() || track.isNull()) return {};
  // The copy has no parent, so the changes below do not touch the project; the null undo manager
  // keeps them out of the undo history.
  juce::ValueTree copy = node.getTree().createCopy();
  const juce::ValueTree& trackTree = track.getTree();
  copy.setProperty(ids::track_name, track.getName(), nullptr);
  if (trackTree.hasProperty(ids::lang)) copy.setProperty(ids::lang, trackTree[ids::lang], nullptr);
  const juce::ValueTree voice = trackTree.getChildWithName(ids::Voice);
  // The voice is copied because a ValueTree node can have only one parent, and the track must keep
  // its own.
  if (voice.isValid()) copy.appendChild(voice.createCopy(), nullptr);
  juce::ValueTree styles = copy.getOrCreateChildWithName(ids::StyleList, nullptr);
  // Clearing first makes the list hold just the style names of the track's voice, whatever the
  // sentence carried before.
  styles.removeAllChildren(nullptr);
  for (const juce::String& name : getStyleNames()) {
    juce::ValueTree style(ids::Style);
    style.setProperty(ids::name, name, nullptr);
    styles.appendChild(style, nullptr);
  }
  return copy;
}

std::shared_ptr<ClipAudioBuffer> UtteranceImplBase::getAudioCacheEntry() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return nullptr;
  ClipAudioCache* cache = node.getProcessor()->getClipAudioCache();
  if (cache == nullptr) return nullptr;
  const DataNode::ScopedLock held(node);
  // The node's lock is taken before the cache's lock. Code that needs both must keep this order,
  // or two threads can block each other.
  const juce::ScopedLock cacheHeld(cache->getLock());
  return cache->findSourceAudio(node.getTree());
}

std::shared_ptr<ClipAudioBuffer> UtteranceImplBase::getAudioBuffer() const {
  const DataNode& node = accessedNode();
  if (node.getProcessor() == nullptr) return nullptr;
  ClipAudioCache* cache = node.getProcessor()->getClipAudioCache();
  if (cache == nullptr) return nullptr;
  const DataNode::ScopedLock held(node);
  // Hands out the result of copyCachedAudio, where getAudioCacheEntry returns the shared entry the
  // cache itself found.
  return ClipImplBase::copyCachedAudio(*cache, node.getTree());
}

}  // namespace loquen::LoquenDataImpl
