#pragma once

// The selection box of the curve selection tool and the border inside it
// that resizes it. The border covers the box but takes the mouse only within
// 5 pixels of the edges; elsewhere the box itself takes it (a move). The box
// paints a dashed outline and, while a selection is held, the preview of the
// curve as it would be written at the box's place.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen::UtteranceEditorImpl {

class SelectionToolImplBase {
 public:
  class SelectionBoxComponent;
  class ResizableBorderComponent;

 protected:
  ~SelectionToolImplBase() = default;
};

class SelectionToolImplBase::ResizableBorderComponent : public juce::Component {
 public:
  explicit ResizableBorderComponent(juce::Component& boxToResize);

  bool hitTest(int x, int y) override;
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;

  // The zone at a point: left or right within a third of the width (5 to 10
  // pixels), top or bottom likewise.
  static juce::ResizableBorderComponent::Zone zoneAt(juce::Rectangle<int> bounds, juce::Point<int> position);
  juce::ResizableBorderComponent::Zone getZone() const noexcept { return zone; }

 private:
  void updateZone(juce::Point<int> position);

  juce::Component& box;
  juce::Rectangle<int> boundsAtPress;
  juce::ResizableBorderComponent::Zone zone;
};

class SelectionToolImplBase::SelectionBoxComponent : public juce::Component {
 public:
  SelectionBoxComponent();

  void paint(juce::Graphics& g) override;
  void resized() override { border.setBounds(getLocalBounds()); }

  ResizableBorderComponent& getBorder() noexcept { return border; }
  const ResizableBorderComponent& getBorder() const noexcept { return border; }
  // The preview in box coordinates; none when empty.
  std::function<juce::Path()> createPreviewPath;

  static juce::Path createOutline(juce::Rectangle<int> bounds);

 private:
  ResizableBorderComponent border{*this};
};

}  // namespace loquen::UtteranceEditorImpl
