// The system message boxes answer the index of the clicked button counted
// from the first, whatever number JUCE's alert window reports for it.

#include <gtest/gtest.h>

#include <optional>

#include "app/platform/message_boxes.h"
#include "app/support/app_test_support.h"

namespace loquen::test {
namespace {

// Opens a real alert for one, two and three buttons, clicks each button in turn and compares the
// reported index. The box is found among JUCE's top-level desktop components, and its buttons
// among the alert's direct children. Both the box and the answer arrive through the message loop,
// so each step pumps until its result shows.
juce::AlertWindow* findAlertWindow() {
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i))) return alert;
  return nullptr;
}

std::vector<juce::Button*> buttonsOf(juce::AlertWindow& alert) {
  std::vector<juce::Button*> buttons;
  for (auto* child : alert.getChildren())
    if (auto* button = dynamic_cast<juce::TextButton*>(child)) buttons.push_back(button);
  return buttons;
}

TEST(MessageBoxes, AnswerTheButtonIndexFromTheFirst) {
  SystemMessageBoxes boxes;
  const juce::StringArray names{"First", "Second", "Third"};
  for (int count = 1; count <= 3; ++count) {
    for (int clicked = 0; clicked < count; ++clicked) {
      std::optional<int> answer;
      MessageBoxRequest request;
      request.title = "Question";
      request.message = "Which one?";
      for (int i = 0; i < count; ++i) request.buttons.add(names[i]);
      boxes.show(request, [&answer](int button) { answer = button; });

      ASSERT_TRUE(pumpUntil([] { return findAlertWindow() != nullptr; }, 3000)) << count;
      std::vector<juce::Button*> buttons = buttonsOf(*findAlertWindow());
      ASSERT_EQ(buttons.size(), static_cast<size_t>(count));
      juce::Button* target = nullptr;
      // Matching by caption keeps the test independent of the order in which the alert holds its
      // children.
      for (auto* button : buttons)
        if (button->getButtonText() == names[clicked]) target = button;
      ASSERT_NE(target, nullptr);
      // triggerClick only posts the click, so the answer can't be read until messages are pumped.
      target->triggerClick();
      ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }, 3000)) << count << " " << clicked;
      EXPECT_EQ(*answer, clicked) << count << " buttons";
      // The old box must be gone before the next round, or findAlertWindow could return it with
      // the previous round's buttons.
      pumpUntil([] { return findAlertWindow() == nullptr; }, 2000);
    }
  }
}

}  // namespace
}  // namespace loquen::test
