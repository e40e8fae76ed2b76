#pragma once

// The message boxes of the application go through one replaceable object,
// so that tests can answer them. Answers count the buttons from the first
// (0); closing a box without a button answers the last button's index.
//
//   MessageBoxes::get().show({juce::MessageBoxIconType::WarningIcon, title, text, {"OK"}, editor},
//                            [](int button) { ... });

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen {

struct MessageBoxRequest {
  juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
  juce::String title;
  juce::String message;
  // One to three button texts, first to last.
  juce::StringArray buttons;
  juce::Component* associatedComponent = nullptr;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Shows the box and returns at once; `answer` (may be empty) receives the
  // index of the chosen button later on the message thread.
  virtual void show(const MessageBoxRequest& request, std::function<void(int)> answer) = 0;

  // A box with the buttons Yes, No and Cancel (answers 0, 1, 2).
  void showYesNoCancel(const juce::String& title, const juce::String& message, juce::Component* associated,
                       std::function<void(int)> answer);

  // The object in use: the system's unless a replacement is installed.
  static MessageBoxes& get();
  // Installs a replacement (not owned; null restores the system's).
  static void setInstance(MessageBoxes* replacement);

  // JUCE answers 1, 2, ... for the first buttons and 0 for the last one (and
  // for closing); this turns such an answer into the index from the first.
  static int buttonIndexFromJuceResult(int result, int buttonCount);
};

// The system's boxes (JUCE's asynchronous alert windows).
class SystemMessageBoxes : public MessageBoxes {
 public:
  void show(const MessageBoxRequest& request, std::function<void(int)> answer) override;
};

}  // namespace loquen
