#pragma once

// The mixin that makes an accent row's item a focusable command target.
// The item wants the keyboard focus but does not take it through JUCE's own
// click handling; it takes it on every mouse press, whatever the button, so
// that a right click focuses it before its menu asks who handles the
// commands. While focused it is the command manager's first target: the
// main editor's commands (Delete, Insert Pause, the resets) reach it first,
// and commands it does not list go on to the first parent that is a command
// target. Derived (the final class) supplies getAllCommands, getCommandInfo
// and perform, following accent_item_commands.h.
//
// Usage:
//   class Row::Joiner : public AccentEditorBase::KeyboardFocusImpl<Row::Joiner, AccentEditorBase::Joiner> { ... };

#include <utility>

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

template <class Derived, class Base>
class AccentEditorBase::KeyboardFocusImpl : public Base, public juce::ApplicationCommandTarget {
 public:
  template <class... Arguments>
  explicit KeyboardFocusImpl(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {
    this->setWantsKeyboardFocus(true);
    this->setMouseClickGrabsKeyboardFocus(false);
  }

  void mouseDown(const juce::MouseEvent&) override { this->grabKeyboardFocus(); }

  juce::ApplicationCommandTarget* getNextCommandTarget() override { return this->findFirstTargetParentComponent(); }

 protected:
  void focusGained(juce::Component::FocusChangeType cause) override {
    Base::focusGained(cause);
    this->repaint();
  }
  void focusLost(juce::Component::FocusChangeType) override { this->repaint(); }
};

}  // namespace loquen
