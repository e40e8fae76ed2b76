/*
 * Routes message boxes through one process-wide object: get() answers the installed replacement,
 * or else the system object, which shows JUCE alert windows. showYesNoCancel builds a request and
 * passes it to the virtual show, so a replacement receives it too.
 */
#include "app/platform/message_boxes.h"

namespace loquen {

namespace {

MessageBoxes* replacementBoxes = nullptr;

}  // namespace

void MessageBoxes::showYesNoCancel(const juce::String& title, const juce::String& message,
                                   juce::Component* associated, std::function<void(int)> answer) {
  show({juce::MessageBoxIconType::NoIcon, title, message,
        {TRANS("Yes"), TRANS("No"), TRANS("Cancel")}, associated},
       std::move(answer));
}

MessageBoxes& MessageBoxes::get() {
  static SystemMessageBoxes system;
  return replacementBoxes != nullptr ? *replacementBoxes : system;
}

void MessageBoxes::setInstance(MessageBoxes* replacement) { replacementBoxes = replacement; }

int MessageBoxes::buttonIndexFromJuceResult(int result, int buttonCount) {
  if (buttonCount <= 0) return 0;
  // Zero, a negative result and a result past the buttons all mean the last button: with three
  // buttons, 1 gives 0, 2 gives 1 and 0 gives 2.
  if (result <= 0 || result >= buttonCount) return buttonCount - 1;
  return result - 1;
}

void SystemMessageBoxes::show(const MessageBoxRequest& request, std::function<void(int)> answer) {
  auto options = juce::MessageBoxOptions()
                     .withIconType(request.icon)
                     .withTitle(request.title)
                     .withMessage(request.message)
                     .withAssociatedComponent(request.associatedComponent);
  // An empty button list still yields one button, labelled OK by the loop, and texts past the
  // third are ignored.
  const int count = juce::jlimit(1, 3, request.buttons.size());
  for (int i = 0; i < count; ++i)
    options = options.withButton(i < request.buttons.size() ? request.buttons[i] : TRANS("OK"));
  juce::AlertWindow::showAsync(options, [answer = std::move(answer), count](int result) {
    if (answer) answer(buttonIndexFromJuceResult(result, count));
  });
}

}  // namespace loquen
