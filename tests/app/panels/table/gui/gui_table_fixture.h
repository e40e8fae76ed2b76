#pragma once

// The test grid in a window on the display, with the application's look and
// feel (alert sounds counted), mouse events through the window's peer and
// key presses routed from the focused component.

#include <gtest/gtest.h>

#include "app/panels/table/grid_model.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"

namespace loquen::test {

class GuiTableFixture : public ::testing::Test {
 protected:
  // One window for all tests of a program. A new window's first focus event
  // reaches JUCE late and then takes the keyboard focus for the window
  // itself; the stage waits for it once, so no test loses its focus to it.
  static void SetUpTestSuite() {
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel());
    stage = new juce::Component();
    stage->setSize(480, 24 + 22 * 8);
    stageWindow = new WindowHost(*stage, "table test");
    stageWindow->getPeer().grabFocus();
    pumpUntil([] { return stageWindow->getPeer().isFocused(); }, 3000);
    // Xlib may hold the focus event in its queue until more X traffic
    // arrives; moving the window by a pixel brings some.
    juce::Component::unfocusAllComponents();
    for (int i = 0; i < 40 && juce::Component::getCurrentlyFocusedComponent() == nullptr; ++i) {
      stageWindow->getWindow().setTopLeftPosition(40 + (i + 1) % 2, 40);
      pumpFor(50);
    }
    stageWindow->getWindow().setTopLeftPosition(40, 40);
    pumpFor(50);
  }
  static void TearDownTestSuite() {
    delete stageWindow;
    delete stage;
    stageWindow = nullptr;
    stage = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }
  static TestLookAndFeel& lookAndFeel() {
    static TestLookAndFeel instance;
    return instance;
  }

  explicit GuiTableFixture(int rowCount = 10) : model(rowCount) {
    box = model.makeBox();
    box->setBounds(stage->getLocalBounds());
    stage->addAndMakeVisible(*box);
    // A press brings the window to the front and may send it focus events
    // that JUCE handles later by focusing the window itself; the box takes
    // the focus once those have settled.
    for (int attempt = 0; attempt < 5; ++attempt) {
      mouse.click(*box->getHeader(), {static_cast<float>(box->getHeader()->getWidth() - 4), 10.0f});
      pumpFor(100);
      box->grabKeyboardFocus();
      if (pumpUntil([this] { return box->hasKeyboardFocus(false); }, 1000)) {
        pumpFor(100);
        if (box->hasKeyboardFocus(false)) break;
      }
    }
  }
  ~GuiTableFixture() override {
    stage->removeChildComponent(box.get());
    box.reset();
    pumpFor(10);
  }

  GridTextCell* textCell(int row, int column = GridModel::name) const {
    return dynamic_cast<GridTextCell*>(box->getCellComponent(column, row));
  }
  juce::Component* cell(int row, int column) const { return box->getCellComponent(column, row); }
  void click(juce::Component& component, juce::Point<float> at = {10.0f, 11.0f}) {
    mouse.click(component, at);
    pumpFor(20);
  }
  // A key press routed as the window routes it, from the component with
  // the keyboard focus up through its parents. The focused component is the
  // one inside the box that has the focus, or else the anchor cell, which
  // the box keeps focused: a focus event of the X server that arrives late
  // must not send the key elsewhere.
  bool key(const juce::KeyPress& press) {
    juce::Component* target = juce::Component::getCurrentlyFocusedComponent();
    if (target == nullptr || !box->isParentOf(target)) target = box->getCellComponent(box->getAnchorColumnId(), box->getAnchorRow());
    if (target == nullptr) target = box.get();
    bool consumed = false;
    for (juce::Component* c = target; c != nullptr && !consumed; c = c->getParentComponent()) consumed = c->keyPressed(press);
    pumpFor(20);
    return consumed;
  }
  bool type(juce::juce_wchar character) { return key(juce::KeyPress(character, {}, character)); }
  // A click on a cell that gives it the keyboard focus. A late focus event
  // of the new window may still move the focus: it is taken back the way
  // the box does it.
  void clickToFocus(juce::Component& target, int row, int column, juce::Point<float> at = {10.0f, 11.0f}) {
    click(target, at);
    for (int attempt = 0; attempt < 3 && !pumpUntil([&] { return target.hasKeyboardFocus(false); }, 1000); ++attempt)
      box->focusCell(row, column);
    EXPECT_TRUE(target.hasKeyboardFocus(false));
  }
  // A click on a text cell that focuses it and leaves it outside edit mode.
  GridTextCell& focusText(int row, int column = GridModel::name) {
    GridTextCell* target = textCell(row, column);
    EXPECT_NE(target, nullptr);
    clickToFocus(*target, row, column);
    return *target;
  }

  static inline juce::Component* stage = nullptr;
  static inline WindowHost* stageWindow = nullptr;
  TestLookAndFeel& look = lookAndFeel();
  GridModel model;
  std::unique_ptr<LoquenTableListBox> box;
  MouseDriver mouse;
};

}  // namespace loquen::test
