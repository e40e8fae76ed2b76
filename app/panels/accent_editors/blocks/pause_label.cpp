/*
 * Leaves drawing the pause mark to the application's look-and-feel, passing the highlight and
 * enabled state read at that moment.
 */
#include "panels/accent_editors/blocks/pause_label.h"

#include "ui/loquen_look_and_feel.h"

namespace loquen {

void AccentEditorBase::PauseLabel::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this))
    lookAndFeel->drawPauseLabel(g, *this, AccentEditorImpl::isHighlighted(*this), isEnabled());
}

}  // namespace loquen
