/*
 * Draws the resizer bar and turns a drag into a new x within fixed limits, leaving the layout to
 * its surroundings.
 */
#include "panels/track_panel/track_panel_splitter.h"

namespace loquen::TrackPanelImpl {

Splitter::Splitter() : juce::Component("TrackPanelSplitter") { setMouseCursor(juce::MouseCursor::LeftRightResizeCursor); }

void Splitter::paint(juce::Graphics& g) {
  getLookAndFeel().drawStretchableLayoutResizerBar(g, getWidth(), getHeight(), true, isMouseOver(),
                                                   isMouseButtonDownAnywhere() && isMouseOver(true));
}

void Splitter::mouseDown(const juce::MouseEvent&) { boundsAtPress = getBounds(); }

void Splitter::mouseDrag(const juce::MouseEvent& event) {
  // Measured from the bounds at the press: pressed at 250, a move of 100 gives 300, and easing
  // back to 30 gives 280.
  const int x = juce::jlimit(minimumX, maximumX, boundsAtPress.getX() + juce::roundToInt(event.getDistanceFromDragStartX()));
  setBounds(boundsAtPress.withX(x));
}

}  // namespace loquen::TrackPanelImpl
