#pragma once

// The base of popup entries that carry buttons: the entry is not triggered
// by the menu itself (the subclass decides when a click chooses it), and its
// mouse listener, registered on each button, repaints the entry when the
// mouse moves onto or off a button and remembers the button under it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class ItemComponentWithButtons : public juce::PopupMenu::CustomComponent {
 public:
  class MouseListener : public juce::MouseListener {
   public:
    explicit MouseListener(juce::Component& owner) : owner(owner) {}
    void mouseEnter(const juce::MouseEvent& event) override {
      hovered = event.eventComponent;
      owner.repaint();
    }
    void mouseExit(const juce::MouseEvent& event) override {
      if (hovered == event.eventComponent) hovered = nullptr;
      owner.repaint();
    }
    // The button the mouse is on; null when none.
    juce::Component* getHoveredButton() const noexcept { return hovered; }

   private:
    juce::Component& owner;
    juce::Component* hovered = nullptr;
  };

  ItemComponentWithButtons() : juce::PopupMenu::CustomComponent(false), buttonListener(*this) {}
  ~ItemComponentWithButtons() override = default;

 protected:
  MouseListener buttonListener;
};

}  // namespace loquen
