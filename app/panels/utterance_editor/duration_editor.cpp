#include "panels/utterance_editor/duration_editor.h"

#include <algorithm>
#include <limits>

#include "data/scoped_undo_transaction.h"
#include "editor/loquen_processor_editor.h"

namespace loquen::UtteranceEditorImpl {

namespace {

constexpr int64_t notEdited = std::numeric_limits<int64_t>::min();

// Whether the segment touches the rectangle: an end inside it, or a
// crossing of one of its edges.
bool segmentTouches(const juce::Line<float>& segment, const juce::Rectangle<int>& marker) {
  const auto r = marker.toFloat();
  const auto inside = [&](juce::Point<float> p) {
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
  };
  if (inside(segment.getStart()) || inside(segment.getEnd())) return true;
  const juce::Line<float> edges[] = {{r.getTopLeft(), r.getTopRight()},
                                     {r.getTopRight(), r.getBottomRight()},
                                     {r.getBottomRight(), r.getBottomLeft()},
                                     {r.getBottomLeft(), r.getTopLeft()}};
  juce::Point<float> crossing;
  return std::any_of(std::begin(edges), std::end(edges),
                     [&](const juce::Line<float>& edge) { return segment.intersects(edge, crossing); });
}

}  // namespace

DurationEditor::DurationEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

DurationEditor::~DurationEditor() = default;

void DurationEditor::rebuild() { resized(); }

void DurationEditor::resized() {}

void DurationEditor::paint(juce::Graphics&) {}

void DurationEditor::setTool(int tool) { currentTool = tool; }

void DurationEditor::clearSelection() {
  if (selectedPhonemes.empty()) return;
  selectedPhonemes.clear();
  repaint();
}

template <class Hit>
bool DurationEditor::selectMarkers(Hit hits) {
  const Utterance utterance = getTargetUtterance();
  if (!utterance.getTree().isValid()) return false;
  const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
  const auto edited = utterance.getEditedPhonemeDurations();
  if (timing.empty() || edited.empty()) return false;
  // An automatic entry (-1) lies inside a span whose last entry carries
  // the span's length: it moves the running time by nothing.
  const auto advance = [&](size_t i) { return edited[i] != notEdited ? std::max<int64_t>(edited[i], 0) : timing[i]; };
  int64_t time = advance(0);
  int previousX = timeToX(time);
  bool added = false;
  for (size_t i = 1; i < timing.size() && i < edited.size(); ++i) {
    time += advance(i);
    const int x = timeToX(time);
    if (edited[i] != notEdited) {
      const juce::Rectangle<int> marker(previousX, getHeight() - markerTopFromBottom, x - previousX, markerHeight);
      if (hits(marker) && selectedPhonemes.insert(i).second) added = true;
    }
    previousX = x;
  }
  return added;
}

bool DurationEditor::selectItemsAt(juce::Point<int> point) {
  const bool added = selectMarkers([point](const juce::Rectangle<int>& marker) { return marker.contains(point); });
  if (added) repaint();
  return added;
}

void DurationEditor::selectItemsInArea(juce::Line<float> segment) {
  if (selectMarkers([&segment](const juce::Rectangle<int>& marker) { return segmentTouches(segment, marker); }))
    repaint();
}

void DurationEditor::resetSelectedPhonemeDurations() {
  if (selectedPhonemes.empty()) return;
  const Utterance utterance = getTargetUtterance();
  if (utterance.getTree().isValid()) {
    auto durations = utterance.getEditedPhonemeDurations();
    for (const size_t index : selectedPhonemes)
      if (index < durations.size()) durations[index] = notEdited;
    if (editor != nullptr) {
      auto step = editor->beginEdit("Reset Phoneme Duration");
      utterance.setPhonemeDurations(durations, &editor->getUndoManager());
    } else {
      utterance.setPhonemeDurations(durations, nullptr);
    }
    resized();
  }
  selectedPhonemes.clear();
  repaint();
}

DurationEditor::BoundaryBarLookup DurationEditor::findBoundaryBar(const juce::Component* component) const {
  const auto* bar = dynamic_cast<const BoundaryBarBase*>(component);
  if (bar == nullptr || bar->getParentComponent() != this) return {};
  return {true, bar->getPhonemeIndex(), bar->isSyllableBar(), const_cast<BoundaryBarBase*>(bar)};
}

DurationEditor* DurationEditor::findBesides(const juce::Component& row) {
  auto* parent = row.getParentComponent();
  if (parent == nullptr) return nullptr;
  for (auto* child : parent->getChildren())
    if (auto* duration = dynamic_cast<DurationEditor*>(child)) return duration;
  return nullptr;
}

}  // namespace loquen::UtteranceEditorImpl
