#pragma once

// One of each accent-row building block on a test row inside the real main
// editor (so that cursors, the command manager and its key mappings are the
// editor's), with final classes that follow the command rules the way the
// rows' items do and log what they perform.

#include <gtest/gtest.h>

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"
#include "constants/folder_constants.h"
#include "editor/command_ids.h"
#include "panels/accent_editors/blocks/accent_item_commands.h"
#include "panels/accent_editors/blocks/boundary_components.h"
#include "panels/accent_editors/blocks/keyboard_focus_impl.h"
#include "panels/accent_editors/blocks/pause_label.h"
#include "panels/accent_editors/blocks/stress_label_base.h"
#include "panels/accent_editors/blocks/syllable_label.h"

namespace loquen::test {

// The UI typeface of the installation layout (Japanese glyphs), as the
// application loads it; null when the font is missing.
inline juce::Typeface::Ptr loadUiTypeface() {
  juce::MemoryBlock data;
  if (getFolders().uiFontFile.loadFileAsData(data) && data.getSize() > 0)
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
  return nullptr;
}

// The row that owns the items; it only logs the operations they ask for.
struct TestRow : juce::Component {
  static inline const juce::Colour background{0xff203040};
  juce::StringArray log;
  void paint(juce::Graphics& g) override { g.fillAll(background); }
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { log.add("row wheel"); }
};

// What an item asks its row to do.
inline void note(juce::Component& item, const juce::String& what) {
  if (auto* row = item.findParentComponentOfClass<TestRow>()) row->log.add(what);
}

struct TestSplitter : AccentEditorBase::KeyboardFocusImpl<TestSplitter, AccentEditorBase::Splitter> {
  int paints = 0;
  void paint(juce::Graphics& g) override {
    ++paints;
    AccentEditorBase::Splitter::paint(g);
  }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override {
    commands.addArray({CommandIds::deleteClips, CommandIds::insertPause});
  }
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override {
    AccentItemCommands::describeCommand(*this, id, info, id == CommandIds::deleteClips ? "Split Accent Phrase" : "");
  }
  bool perform(const InvocationInfo& info) override {
    if (info.commandID == CommandIds::deleteClips) note(*this, "split");
    else if (info.commandID == CommandIds::insertPause) note(*this, "insert pause");
    else return false;
    AccentItemCommands::releaseFocusAfterCommand(*this);
    return true;
  }
  void mouseUp(const juce::MouseEvent& event) override {
    if (event.mods.isPopupMenu())
      AccentItemCommands::showCommandMenu(*this, event,
                                          {{CommandIds::deleteClips, "Split Accent Phrase"},
                                           AccentItemCommands::separator,
                                           {CommandIds::insertPause, "Insert Pause"}});
    else
      note(*this, "split by click");
  }
};

struct TestJoiner : AccentEditorBase::KeyboardFocusImpl<TestJoiner, AccentEditorBase::Joiner> {
  void getAllCommands(juce::Array<juce::CommandID>& commands) override {
    commands.addArray({CommandIds::joinAccentPhrases, CommandIds::insertPause});
  }
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override {
    AccentItemCommands::describeCommand(*this, id, info);
  }
  bool perform(const InvocationInfo& info) override {
    if (info.commandID != CommandIds::joinAccentPhrases && info.commandID != CommandIds::insertPause) return false;
    note(*this, info.commandID == CommandIds::joinAccentPhrases ? "join" : "insert pause");
    AccentItemCommands::releaseFocusAfterCommand(*this);
    return true;
  }
};

struct TestPauseLabel : AccentEditorBase::KeyboardFocusImpl<TestPauseLabel, AccentEditorBase::PauseLabel> {
  void getAllCommands(juce::Array<juce::CommandID>& commands) override { commands.add(CommandIds::deleteClips); }
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override {
    AccentItemCommands::describeCommand(*this, id, info);
  }
  bool perform(const InvocationInfo& info) override {
    if (info.commandID != CommandIds::deleteClips) return false;
    note(*this, "delete pause");
    AccentItemCommands::releaseFocusAfterCommand(*this);
    return true;
  }
  void mouseUp(const juce::MouseEvent& event) override {
    if (event.mods.isPopupMenu())
      AccentItemCommands::showCommandMenu(*this, event, {{CommandIds::deleteClips, "Delete Pause"}});
  }
};

struct TestMoraLabel : AccentEditorBase::KeyboardFocusImpl<TestMoraLabel, HLAccentEditorBase::SyllableLabel> {
  int paints = 0;
  int swallowedDeletes = 0;
  void paint(juce::Graphics& g) override {
    ++paints;
    HLAccentEditorBase::SyllableLabel::paint(g);
  }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override {
    commands.addArray({CommandIds::resetMoraAccent, CommandIds::resetWordAccent, CommandIds::deleteClips});
  }
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override {
    AccentItemCommands::describeCommand(*this, id, info, id == CommandIds::deleteClips ? "Delete" : "");
  }
  bool perform(const InvocationInfo& info) override {
    if (info.commandID == CommandIds::deleteClips) {  // swallowed
      ++swallowedDeletes;
      return true;
    }
    if (info.commandID != CommandIds::resetMoraAccent && info.commandID != CommandIds::resetWordAccent) return false;
    note(*this, "reset");
    AccentItemCommands::releaseFocusAfterCommand(*this);
    return true;
  }
};

struct TestStressLabel : AccentEditorBase::KeyboardFocusImpl<TestStressLabel, StressAccentEditorBase::StressLabelBase> {
  TestStressLabel() { updateTooltip(); }
  void getAllCommands(juce::Array<juce::CommandID>&) override {}
  void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
  bool perform(const InvocationInfo&) override { return false; }
};

// The editor in a window, the test row on top of it holding the items.
class AccentBlockFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    lookAndFeel.useProbeColours({1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058,
                                 1059, 1060, 1061, 1062, 1063, 1064});
    row.setLookAndFeel(&lookAndFeel);
    row.setOpaque(true);
    for (juce::Component* item : std::initializer_list<juce::Component*>{&splitter, &joiner, &pause, &mora, &stress,
                                                                         &inserter, &text})
      row.addAndMakeVisible(item);
    splitter.setBounds(10, 10, 11, 11);
    joiner.setBounds(40, 10, 11, 11);
    pause.setBounds(70, 9, 13, 13);
    mora.setTopLeftPosition(100, 6);
    mora.setText(juce::String::fromUTF8("ア"), juce::dontSendNotification);
    if (auto typeface = loadUiTypeface()) mora.setFont(juce::Font(typeface).withHeight(15.0f));
    stress.setBounds(140, 6, 19, 19);
    inserter.setBounds(180, 10, 11, 11);
    text.setBounds(210, 4, 80, 24);
    editor->setSize(800, 500);
    editor->addAndMakeVisible(row);
    row.setBounds(20, 300, 300, 32);
    row.toFront(false);
    host = std::make_unique<WindowHost>(*editor, "accent blocks");
    // Without a window manager the X input focus follows the pointer: keep it
    // over the window (on the row, away from the items), or the window may
    // lose the focus and its focused component with it.
    juce::Desktop::setMousePosition(row.localPointToGlobal(juce::Point<int>(295, 30)));
    pumpUntil([this] { return host->getPeer().isFocused(); }, 3000);
    pumpFor(100);  // the window's focus events arrive before the test starts
  }
  void TearDown() override {
    juce::PopupMenu::dismissAllActiveMenus();
    host.reset();
    editor->removeChildComponent(&row);
    row.setLookAndFeel(nullptr);
    EditorFixture::TearDown();
  }

  // Gives the component the keyboard focus, asking again while the window
  // has not got the X input focus yet.
  bool focus(juce::Component& component) {
    return pumpUntil(
        [&] {
          if (!component.hasKeyboardFocus(false)) component.grabKeyboardFocus();
          return component.hasKeyboardFocus(false);
        },
        3000);
  }

  // The colour at the centre of a component as drawn now.
  juce::Colour centreColour(juce::Component& item) {
    const juce::Image image = row.createComponentSnapshot(row.getLocalBounds(), true, 1.0f);
    const auto centre = item.getBounds().getCentre();
    return image.getPixelAt(centre.x, centre.y);
  }

  TestLookAndFeel lookAndFeel;
  TestRow row;
  TestSplitter splitter;
  TestJoiner joiner;
  TestPauseLabel pause;
  TestMoraLabel mora;
  TestStressLabel stress;
  AccentEditorBase::BoundaryComponent inserter;
  juce::TextEditor text;
  std::unique_ptr<WindowHost> host;
  MouseDriver mouse;
};

}  // namespace loquen::test
