#pragma once

// The list-box mix-in that lays scroll bars of its own over the list's two
// scroll bars and keeps them in step with them (bounds, visibility, range
// limits, current range, step size); moving an overlay bar moves the list,
// and a wheel over it scrolls the list's viewport.
//
//   class TrackList : public juce::ListBox, public LoquenListBoxWheelImpl<TrackList> {
//     TrackList() { attachOverlayScrollBars(*this); }
//     void lookAndFeelChanged() override { juce::ListBox::lookAndFeelChanged(); updateOverlayScrollBars(); }
//   };

#include "ui/loquen_viewport.h"

namespace loquen {

template <class ListBoxType>
class LoquenListBoxWheelImpl : public LoquenListBoxWheelImplBase {
 public:
  OverlayScrollBar& getVerticalOverlayScrollBar() noexcept { return verticalOverlay; }
  OverlayScrollBar& getHorizontalOverlayScrollBar() noexcept { return horizontalOverlay; }

 protected:
  void attachOverlayScrollBars(juce::ListBox& list) {
    verticalOverlay.attachTo(list.getVerticalScrollBar());
    horizontalOverlay.attachTo(list.getHorizontalScrollBar());
  }
  void updateOverlayScrollBars() {
    verticalOverlay.updateFromTarget();
    horizontalOverlay.updateFromTarget();
  }

 private:
  OverlayScrollBar verticalOverlay{true};
  OverlayScrollBar horizontalOverlay{false};
};

}  // namespace loquen
