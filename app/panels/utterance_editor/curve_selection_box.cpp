/*
 * Implements the selection box and the border that resizes it. The border lies over the box as a
 * child, and its hit test lets the middle fall through to the box. A press fixes the edge zone and
 * the starting bounds, and each drag computes the box's new bounds from those two. The box paints
 * its outline and then the preview, if its callback supplies one.
 */
#include "panels/utterance_editor/curve_selection_box.h"

#include <algorithm>

namespace loquen::UtteranceEditorImpl {

namespace {
using Zone = juce::ResizableBorderComponent::Zone;
constexpr int kBorder = 5;
}  // namespace

SelectionToolImplBase::ResizableBorderComponent::ResizableBorderComponent(juce::Component& boxToResize)
    : box(boxToResize) {
  setRepaintsOnMouseActivity(false);
}

// In a box 100 wide, x from 0 to 4 and from 95 up hits the border. A box 10 pixels or less in
// either direction is all border, so it can only be resized.
bool SelectionToolImplBase::ResizableBorderComponent::hitTest(int x, int y) {
  const int w = getWidth();
  const int h = getHeight();
  return x <= kBorder - 1 || y <= kBorder - 1 || x >= std::max(w - 2 * kBorder, 0) + kBorder ||
         y >= std::max(h - 2 * kBorder, 0) + kBorder;
}

// The zones may be wider than the hit band, which makes corners easier to grab: in a 100 by 100
// box they are 10 pixels, so (2, 8) is top left although y is outside the band. A width of 24
// gives 8 pixels.
Zone SelectionToolImplBase::ResizableBorderComponent::zoneAt(juce::Rectangle<int> bounds, juce::Point<int> position) {
  const int w = bounds.getWidth();
  const int h = bounds.getHeight();
  const int tx = std::max(kBorder, std::min(w / 3, 2 * kBorder));
  const int ty = std::max(kBorder, std::min(h / 3, 2 * kBorder));
  int flags = 0;
  // Left and top are tested first, so they win where the zones of a tiny box overlap.
  if (position.x < tx)
    flags |= Zone::left;
  else if (position.x >= w - tx)
    flags |= Zone::right;
  if (position.y < ty)
    flags |= Zone::top;
  else if (position.y >= h - ty)
    flags |= Zone::bottom;
  return Zone(flags);
}

void SelectionToolImplBase::ResizableBorderComponent::updateZone(juce::Point<int> position) {
  const Zone next = zoneAt(getLocalBounds(), position);
  if (next == zone) return;
  zone = next;
  setMouseCursor(zone.getMouseCursor());
}

void SelectionToolImplBase::ResizableBorderComponent::mouseEnter(const juce::MouseEvent& event) {
  updateZone(event.getPosition());
}

void SelectionToolImplBase::ResizableBorderComponent::mouseMove(const juce::MouseEvent& event) {
  updateZone(event.getPosition());
}

void SelectionToolImplBase::ResizableBorderComponent::mouseDown(const juce::MouseEvent& event) {
  // Last zone update before the drag; mouseDrag() doesn't recompute it, so the grabbed edge stays
  // the same.
  updateZone(event.getPosition());
  boundsAtPress = box.getBounds();
}

void SelectionToolImplBase::ResizableBorderComponent::mouseDrag(const juce::MouseEvent& event) {
  const juce::Point<int> distance = event.getOffsetFromDragStart();
  // Applies the whole offset to the bounds at the press, so steps don't accumulate.
  box.setBounds(zone.resizeRectangleBy(boundsAtPress, distance));
}

SelectionToolImplBase::SelectionBoxComponent::SelectionBoxComponent() { addAndMakeVisible(border); }

juce::Path SelectionToolImplBase::SelectionBoxComponent::createOutline(juce::Rectangle<int> bounds) {
  // Half-pixel positions centre the one-pixel line on pixels: a 100 by 50 box gives a rectangle
  // from (0.5, 1.5) to (99.5, 48.5). Tiny boxes are clamped to zero size.
  const float width = std::max(static_cast<float>(std::max(bounds.getWidth(), 0)) - 1.0f, 0.0f);
  const float height = std::max(static_cast<float>(std::max(bounds.getHeight() - 2, 0)) - 1.0f, 0.0f);
  juce::Path rectangle;
  rectangle.addRectangle(0.5f, 1.5f, width, height);
  // Alternating dash and gap lengths. The final 0.5 dash with its zero gap joins the first 3.5
  // when the pattern repeats, so the dashes continue as 4 on and 4 off.
  static const float dashes[16] = {3.5f, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0.5f, 0};
  juce::Path dashed;
  juce::PathStrokeType(1.0f).createDashedStroke(dashed, rectangle, dashes, 16);
  return dashed;
}

void SelectionToolImplBase::SelectionBoxComponent::paint(juce::Graphics& g) {
  g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(191)));
  g.fillPath(createOutline(getLocalBounds()));
  if (!createPreviewPath) return;
  const juce::Path preview = createPreviewPath();
  if (preview.isEmpty()) return;
  g.setColour(juce::Colour(0xffff0000));
  g.strokePath(preview, juce::PathStrokeType(2.0f));
}

}  // namespace loquen::UtteranceEditorImpl
