#pragma once

// The handle of a style waypoint ("Value" under an utterance's
// "FrameStyle").

#include <cstdint>
#include <vector>

#include "data/data_node.h"
#include "data/node_accessor.h"

namespace loquen {

class Utterance;

namespace LoquenDataImpl {

class StyleWaypointImplBase : public virtual NodeAccessor {
 public:
  // The sentence that holds the waypoint (needs no processor).
  Utterance getUtterance() const;
  // Number of weights in "value"; 0 when it is empty or an item fails.
  int getNumValues() const;
  // The weights of "value" ("0.250,0.750"); empty when any item does not
  // begin with a number. A final "," adds no item.
  std::vector<double> getValues() const;
  // The weights divided by their sum (each 1/count when the sum is 0).
  std::vector<double> getNormalizedValues() const;
  // "pos" in phonemes, raised to 0; 0 outside a sentence.
  double getPosition() const;
  // The waypoint's time in ticks from its sentence's start on the
  // sentence's state timing; 0 outside a sentence or without timing.
  int64_t getTime() const;

  // The weights of a "value" text (the rules of getValues).
  // Thousandths of a phoneme, floor("pos" x 1000 + 0.5); a missing "pos" is 0.
  int getPositionPermille() const;
  // Moves the point to the phoneme position of `time`, keeping the points in
  // position order.
  void setTime(int64_t time, juce::UndoManager* um) const;
  void setValues(const std::vector<double>& weights, juce::UndoManager* um, bool refresh) const;
  // "StyleContainer" with the voice's "style_names" and a copy of the point;
  // invalid when the voice has no styles.
  juce::ValueTree createClipboardTree() const;

  static std::vector<double> parseValues(const juce::String& text);
  // The time of a position in phonemes on a state timing: linear inside its
  // state, the last state end past the timing, 0 at or before the start.
  static int64_t positionToTime(double position, const std::vector<int64_t>& stateEnds);

 protected:
  StyleWaypointImplBase() = default;
  StyleWaypointImplBase(const StyleWaypointImplBase&) = default;
  StyleWaypointImplBase& operator=(const StyleWaypointImplBase&) = default;
  ~StyleWaypointImplBase() = default;
};

}  // namespace LoquenDataImpl

// Weights in fixed notation with three decimals, joined by ",".
juce::String formatStyleWeights(const std::vector<double>& weights);

class StyleWaypoint : public DataNode, public LoquenDataImpl::StyleWaypointImplBase {
 public:
  StyleWaypoint() = default;
  // Keeps the node only when it is a "Value".
  explicit StyleWaypoint(DataNode node);

  static StyleWaypoint fromTree(LoquenProcessorServices* processor, const juce::ValueTree& tree,
                                juce::CriticalSection* lock);

  const DataNode& accessedNode() const override { return *this; }
};

}  // namespace loquen
