#pragma once

// The vertical viewport of a curve row. It tells its listeners when the
// visible area changes (scrolling by any means), and routes the wheel: over
// a value axis that can be zoomed the vertical part scrolls the view and the
// horizontal part goes up to the row (the sentence editor's time scrolling);
// otherwise, and with Shift, the whole event goes up.

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/utterance_editor/timeseries_parameter_editor_base.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase::Viewport : public juce::Viewport {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void viewportVisibleAreaChanged(const juce::Rectangle<int>& area) = 0;
  };

  void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
  void removeListener(Listener* listener) { listeners.removeFirstMatchingValue(listener); }

  void visibleAreaChanged(const juce::Rectangle<int>& area) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

 private:
  void passToParent(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);

  juce::Array<Listener*> listeners;
};

}  // namespace loquen::UtteranceEditorImpl
