#pragma once

// PLACEHOLDER until the editor's message strip (ui/status_bar.h) is in the
// tree: the container face the editor implements and a bar that only keeps
// the last message, so the editor builds and can be tested. Remove this file
// and include "ui/status_bar.h" instead once that header exists.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class StatusBar : public juce::Component {
 public:
  class Container {
   public:
    virtual void showMessage(int kind, const juce::String& text) = 0;
    virtual juce::int64 beginTemporaryMessage(const juce::String& text) = 0;
    virtual void endTemporaryMessage(juce::int64 token) = 0;

   protected:
    ~Container() = default;
  };

  static constexpr int defaultDurationMs = 15000;

  void showMessage(int newKind, const juce::String& text, int /*durationMs*/) {
    kind = newKind;
    messageText = text;
  }
  void showMessage(int newKind, const juce::String& text) { showMessage(newKind, text, defaultDurationMs); }
  void hideMessage() {
    kind = 0;
    messageText.clear();
  }
  int getKind() const { return kind; }
  juce::String getMessageText() const { return messageText; }

 private:
  int kind = 0;
  juce::String messageText;
};

}  // namespace loquen
