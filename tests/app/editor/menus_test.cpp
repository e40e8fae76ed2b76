// The editor's menus as the menu bar shows them: their items, the state the
// command manager gives them and the key text of the user's mappings.

#include "app/editor/editor_fixture.h"
#include "editor/command_ids.h"

namespace loquen::test {
namespace {

// Holds copies of the texts and flags, so a test can compare entries after the menu they came from
// is gone.
struct Item {
  int id;  // 0: separator, -1: sub-menu
  juce::String text;
  bool enabled;
  juce::String keys;
};

// Lists the top level only, in menu order. The iterator does not recurse here, so a sub-menu gives
// one entry and its contents are left out.
std::vector<Item> itemsOf(const juce::PopupMenu& menu) {
  std::vector<Item> items;
  for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
    const juce::PopupMenu::Item& item = it.getItem();
    // Both special kinds are sorted out before the item's own id is used, so 0 and -1 mark them
    // whatever id they carry.
    if (item.isSeparator)
      items.push_back({0, {}, false, {}});
    else if (item.subMenu != nullptr)
      items.push_back({-1, item.text, item.isEnabled, {}});
    else {
      // A command item's key text is drawn from its command manager's
      // current mappings.
      juce::String keys;
      // Only the first key press counts. A command without a mapping, or an item without a command
      // manager, keeps an empty text.
      if (item.commandManager != nullptr)
        if (auto presses = item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand(item.itemID);
            !presses.isEmpty())
          keys = presses[0].getTextDescriptionWithIcons();
      items.push_back({item.itemID, item.text, item.isEnabled, keys});
    }
  }
  return items;
}

std::vector<int> idsOf(const std::vector<Item>& items) {
  std::vector<int> ids;
  for (const Item& item : items) ids.push_back(item.id);
  return ids;
}

class Menus : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // The main window routes the commands to the editor.
    commands.setFirstCommandTarget(editor.get());
  }
  void TearDown() override {
    // The command manager holds a plain pointer to its target, so it is cleared before the base
    // class tears down.
    commands.setFirstCommandTarget(nullptr);
    EditorFixture::TearDown();
  }
};

TEST_F(Menus, TheMenuBarHoldsFileEditAndHelp) {
  EXPECT_EQ(editor->getMenuBarNames(), juce::StringArray(TRANS("File"), TRANS("Edit"), TRANS("Help")));
  // Index 3 is one past the last of the three names and must give an empty menu.
  EXPECT_EQ(editor->getMenuForIndex(3, {}).getNumItems(), 0);

  const std::vector<Item> file = itemsOf(editor->getMenuForIndex(0, "File"));
  // The separator at position 4 puts the two sub-menus at 5 and 6, the positions whose texts are
  // checked below.
  EXPECT_EQ(idsOf(file), (std::vector<int>{1, 2, 3, 4, 0, -1, -1, 0, 7}));
  EXPECT_EQ(file[0].text, TRANS("New Project"));
  EXPECT_EQ(file[1].text, TRANS("Open") + "...");
  EXPECT_EQ(file[2].text, TRANS("Save"));
  EXPECT_EQ(file[3].text, TRANS("Save As") + "...");
  EXPECT_EQ(file[5].text, TRANS("Import"));
  EXPECT_EQ(file[6].text, TRANS("Export"));

  EXPECT_EQ(idsOf(itemsOf(editor->getMenuForIndex(1, "Edit"))), (std::vector<int>{8, 9, 0, 10}));
  EXPECT_EQ(idsOf(itemsOf(editor->getMenuForIndex(2, "Help"))), (std::vector<int>{72, 0, 47, 67, 52, 73, 37, 83, 12}));
}

TEST_F(Menus, ImportIsDisabledUntilASpeechTrackIsSelected) {
  // Builds the File menu anew on each call, so the item shows the state at that moment.
  auto importItem = [this] {
    juce::PopupMenu file = editor->getMenuForIndex(0, "File");
    // The second argument makes the iterator enter sub-menus, since itemsOf would not reach this
    // command.
    for (juce::PopupMenu::MenuItemIterator it(file, true); it.next();)
      if (it.getItem().itemID == CommandIds::importRdx) return it.getItem();
    // A default item has id 0, so the ASSERT_EQ on the id stops the test when the command is not
    // found.
    return juce::PopupMenu::Item();
  };
  ASSERT_EQ(importItem().itemID, CommandIds::importRdx);
  EXPECT_EQ(importItem().text, TRANS("Import RDX/RDXT File") + "...");
  EXPECT_FALSE(importItem().isEnabled);
  for (const Item& item : itemsOf(editor->getMenuForIndex(0, "File"))) {
    if (item.id >= 1 && item.id <= 4) {
      EXPECT_TRUE(item.enabled) << item.id;
    }
  }

  const AudioTrack audio = addAudioTrackWithClip();
  editor->setSelectedTrack(audio);
  EXPECT_FALSE(importItem().isEnabled);
  editor->setSelectedTrack(addSpeechTrack());
  EXPECT_TRUE(importItem().isEnabled);
}

TEST_F(Menus, KeyTextsFollowTheUsersMappings) {
  // The expected text comes from KeyPress itself, because its wording differs between platforms.
  const juce::KeyPress defaultKey('n', juce::ModifierKeys::commandModifier, 0);
  EXPECT_EQ(itemsOf(editor->getMenuForIndex(0, "File"))[0].keys, defaultKey.getTextDescriptionWithIcons());

  juce::KeyPressMappingSet& mappings = *commands.getKeyMappings();
  // Removes the mapping at index 0. Without this the new key would be appended behind the default
  // one, and itemsOf, which reads only the first, would still give the old text.
  mappings.removeKeyPress(CommandIds::newProject, 0);
  const juce::KeyPress mine(juce::KeyPress::F9Key, juce::ModifierKeys::altModifier, 0);
  mappings.addKeyPress(CommandIds::newProject, mine);
  EXPECT_EQ(itemsOf(editor->getMenuForIndex(0, "File"))[0].keys, mine.getTextDescriptionWithIcons());
}

}  // namespace
}  // namespace loquen::test
