#pragma once

// The splitter between the header column and the strips: dragged between
// x 108 and x 300; the panel lays itself out when it moves.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen::TrackPanelImpl {

class Splitter : public juce::Component {
 public:
  static constexpr int minimumX = 108;
  static constexpr int maximumX = 300;

  Splitter();
  void paint(juce::Graphics& g) override;
  void mouseEnter(const juce::MouseEvent&) override { repaint(); }
  void mouseExit(const juce::MouseEvent&) override { repaint(); }
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;

 private:
  juce::Rectangle<int> boundsAtPress;
};

}  // namespace loquen::TrackPanelImpl
