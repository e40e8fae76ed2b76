// The editor's undo and redo histories and the saving of changed key
// mappings to "keymap.xml".

#include "app/support/app_test_support.h"
#include "editor/key_mapping_file.h"
#include "editor/undo_history.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::LoquenProcessorEditorImpl;

// An undoable edit of one integer; `failing` makes its undo fail.
struct SetValue : juce::UndoableAction {
  // The integer is held by reference, so it must still exist whenever the undo manager performs,
  // undoes or redoes this action.
  SetValue(int& target, int value, bool failing = false) : target(target), value(value), failing(failing) {}
  bool perform() override {
    // Redo runs perform again, so the old value is captured here on each run and not in the
    // constructor.
    previous = target;
    target = value;
    return true;
  }
  bool undo() override {
    if (failing) return false;
    target = previous;
    return true;
  }
  int& target;
  int value, previous = 0;
  bool failing;
};

// Every call opens its own transaction, named after the new value. Without that, consecutive edits
// would join one transaction and be undone together. The undo manager takes ownership of the raw
// action.
void edit(juce::UndoManager& undoManager, int& value, int newValue, bool failing = false) {
  undoManager.beginNewTransaction("Edit " + juce::String(newValue));
  undoManager.perform(new SetValue(value, newValue, failing));
}

TEST(UndoHistory, FifteenEditsListTenNewestFirstAndStepsUndoSeveral) {
  juce::UndoManager undoManager;
  int value = 0;
  for (int i = 1; i <= 15; ++i) edit(undoManager, value, i);

  // An item's index is one less than the transactions it undoes: index 2 undoes three, taking the
  // value from 15 to 12.
  const auto menu = makeHistoryMenu(undoManager.getUndoDescriptions(), [&](int i) { undoSteps(undoManager, i); });
  juce::StringArray names;
  std::vector<std::function<void()>> actions;
  for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
    names.add(it.getItem().text);
    actions.push_back(it.getItem().action);
  }
  // Fifteen transactions exist but the menu stops at ten, so it runs from 15 down to 6.
  ASSERT_EQ(names.size(), 10);
  EXPECT_EQ(names[0], "Edit 15");
  EXPECT_EQ(names[9], "Edit 6");

  // The third item undoes three edits.
  actions[2]();
  EXPECT_EQ(value, 12);
  EXPECT_EQ(undoManager.getRedoDescriptions()[0], "Edit 13");

  // Redo one (item 0) and two more (item 1).
  redoSteps(undoManager, 0);
  EXPECT_EQ(value, 13);
  redoSteps(undoManager, 1);
  EXPECT_EQ(value, 15);
  EXPECT_FALSE(undoManager.canRedo());

  // More steps than there are stop at the first transaction.
  undoSteps(undoManager, 100);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(undoManager.canUndo());
  EXPECT_TRUE(makeHistoryMenu(undoManager.getUndoDescriptions(), {}).getNumItems() == 0);
}

TEST(UndoHistory, AFailingActionClearsTheHistory) {
  juce::UndoManager undoManager;
  int value = 0;
  edit(undoManager, value, 1);
  edit(undoManager, value, 2, true);
  edit(undoManager, value, 3);
  // Index 2 asks for three undos. Undoing edit 3 restores 2, then edit 2 refuses, and JUCE drops
  // the whole history, so edit 1 can no longer be undone either.
  undoSteps(undoManager, 2);
  EXPECT_EQ(value, 2);  // the failing undo left its value
  EXPECT_FALSE(undoManager.canUndo());
  EXPECT_FALSE(undoManager.canRedo());
}

// A command manager with commands 50 (Ctrl+U) and 28 (Ctrl+G).
struct Commands {
  Commands() {
    for (auto [id, key] : {std::pair{50, 'u'}, std::pair{28, 'g'}}) {
      juce::ApplicationCommandInfo info(id);
      info.setInfo("Command " + juce::String(id), {}, "Panel", 0);
      info.addDefaultKeypress(key, juce::ModifierKeys::commandModifier);
      // Registering a command also assigns its default key, so the mappings start out equal to the
      // defaults that later differences are measured against.
      manager.registerCommand(info);
    }
  }
  juce::ApplicationCommandManager manager;
};

// Returns the tool's standard output and error text together, for use in failure messages. An exit
// code of -1 means the tool did not start.
juce::String runTool(const juce::StringArray& arguments, int& exitCode) {
  juce::ChildProcess process;
  if (!process.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)) {
    exitCode = -1;
    return "cannot start " + arguments[0] + " (installed by scripts/setup.sh)";
  }
  // Reading runs until the output ends and comes before the wait; a child that fills an unread
  // pipe would otherwise block.
  const auto output = process.readAllProcessOutput();
  process.waitForProcessToFinish(10000);
  exitCode = static_cast<int>(process.getExitCode());
  return output;
}

TEST(KeyMappingFile, DifferencesOnlyWithCrLfThroughARename) {
  Commands commands;
  auto& mappings = *commands.manager.getKeyMappings();
  const auto altU = juce::KeyPress('u', juce::ModifierKeys::altModifier, 0);
  mappings.removeKeyPress(50, 0);
  mappings.addKeyPress(50, altU);

  const juce::File folder = test::testHome().getChildFile("userdata");
  // With the folder deleted, the save has to create it as well as the file.
  folder.deleteRecursively();
  const juce::File target = folder.getChildFile("keymap.xml");
  ASSERT_TRUE(saveKeyMappingsFile(mappings, target));

  juce::MemoryBlock bytes;
  ASSERT_TRUE(target.loadFileAsData(bytes));
  const juce::String text = bytes.toString();
  EXPECT_TRUE(text.contains("\r\n"));
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] == '\n') {
      // Guards the look at the preceding character on the next line.
      ASSERT_GT(i, 0);
      ASSERT_EQ(text[i - 1], '\r') << "lone LF at " << i;
    }
  }

  int exitCode = 0;
  // od -c prints each byte in a column four characters wide, so a CR LF pair within one row shows
  // two spaces between the escapes.
  const auto dump = runTool({"od", "-c", target.getFullPathName()}, exitCode);
  EXPECT_TRUE(dump.contains("\\r  \\n")) << dump;
  const auto lint = runTool({"xmllint", "--noout", target.getFullPathName()}, exitCode);
  EXPECT_EQ(exitCode, 0) << lint;

  // Only command 50 differs: its default removed, Alt+U added.
  const auto xml = juce::parseXML(target);
  ASSERT_NE(xml, nullptr);
  EXPECT_TRUE(xml->hasTagName("KEYMAPPINGS"));
  EXPECT_EQ(xml->getNumChildElements(), 2);
  for (auto* child : xml->getChildIterator()) {
    // Command ids are stored in hexadecimal, so 50 appears as 32.
    EXPECT_EQ(child->getStringAttribute("commandId"), juce::String::toHexString(50));
    EXPECT_TRUE(child->hasTagName("MAPPING") || child->hasTagName("UNMAPPING"));
  }

  // Nothing but the file is left beside it, and the shared temporary
  // folder holds no copy.
  EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
  EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0);
  EXPECT_FALSE(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("keymap.xml").exists());

  // A fresh manager restores the change from the file.
  Commands restored;
  // The file holds differences from the defaults, so the commands must be registered before it is
  // restored.
  restored.manager.getKeyMappings()->restoreFromXml(*xml);
  EXPECT_TRUE(restored.manager.getKeyMappings()->containsMapping(50, altU));
  EXPECT_FALSE(restored.manager.getKeyMappings()->containsMapping(
      50, juce::KeyPress('u', juce::ModifierKeys::commandModifier, 0)));

  // Saving again replaces the file.
  mappings.resetToDefaultMapping(50);
  ASSERT_TRUE(saveKeyMappingsFile(mappings, target));
  // With command 50 back at its default nothing differs, yet the file is still written, as a root
  // element without children.
  EXPECT_EQ(juce::parseXML(target)->getNumChildElements(), 0);
}

TEST(KeyMappingFile, AnUnwritableFolderWritesNothing) {
  Commands commands;
  const juce::File blocker = test::testHome().getChildFile("not-a-folder");
  // A regular file where the folder should be makes the save fail whatever permissions the user
  // running the test has.
  ASSERT_TRUE(blocker.replaceWithText("x"));
  EXPECT_FALSE(saveKeyMappingsFile(*commands.manager.getKeyMappings(), blocker.getChildFile("keymap.xml")));
  EXPECT_EQ(blocker.loadFileAsString(), "x");
}

}  // namespace
