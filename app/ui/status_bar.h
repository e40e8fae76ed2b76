#pragma once

// The one-line message strip at the bottom of the main editor. A component
// anywhere below the editor reaches it through the nearest enclosing
// StatusBar::Container. Messages disappear after their duration; a temporary
// message covers the current one, which comes back with the time it had left
// when the temporary message is taken down.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "ui/look_and_feel_interfaces.h"

namespace loquen {

class StatusBar : public juce::Component, public juce::Timer {
 public:
  // What the application look-and-feel answers for the bar: its font and height.
  using LookAndFeelMethods = StatusBarLookAndFeelMethods;

  // The component that shows a status bar (the main editor). Messages go to
  // the first container found above a component.
  class Container {
   public:
    virtual void showMessage(int kind, const juce::String& text) = 0;
    virtual juce::int64 beginTemporaryMessage(const juce::String& text) = 0;
    virtual void endTemporaryMessage(juce::int64 token) = 0;

   protected:
    ~Container() = default;
  };

  // The millisecond counter messages are timed against; tests put in their own.
  using Clock = std::function<juce::uint32()>;

  // Kinds of message: nothing shown, a notice raised by a component through
  // showMessageFrom, and the editor's own and every temporary message.
  enum Kind { kindNone = 0, kindNotice = 2, kindEditor = 3 };
  static constexpr int defaultDurationMs = 15000;

  StatusBar();
  ~StatusBar() override;

  void showMessage(int kind, const juce::String& text, int durationMs);
  // Drops any covered message, then shows the text for 15 s.
  void showMessage(int kind, const juce::String& text);
  void hideMessage();
  void forgetSavedMessage();

  juce::int64 beginTemporaryMessage(const juce::String& text);
  void endTemporaryMessage(juce::int64 token);

  // Walk up from the parent of `component` to the first Container.
  static void showMessageFrom(juce::Component* component, const juce::String& text);
  static juce::int64 beginTemporaryMessageFrom(juce::Component* component, const juce::String& text);
  static void endTemporaryMessageFrom(juce::Component* component, juce::int64 token);
  static Container* findContainerAbove(juce::Component* component);

  void setClock(Clock newClock);
  juce::uint32 now() const;

  int getKind() const { return kind; }
  juce::String getMessageText() const { return messageLabel.getText(); }
  juce::uint32 getHideTime() const { return hideTime; }
  juce::int64 getTemporaryToken() const { return temporaryToken; }
  juce::Label& getMessageLabel() { return messageLabel; }

  void lookAndFeelChanged() override;
  void resized() override;
  void timerCallback() override;

 private:
  juce::Label messageLabel;
  int kind = kindNone;
  juce::uint32 hideTime = 0;
  juce::int64 temporaryToken = 0;
  juce::int64 tokenCounter = 0;
  int savedKind = kindNone;
  juce::String savedText;
  juce::uint32 savedHideTime = 0;
  Clock clock;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StatusBar)
};

}  // namespace loquen
