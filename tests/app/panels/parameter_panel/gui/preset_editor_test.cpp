// The preset dialog: the groups it shows and opens, renaming, dropping a
// preset within its own group from above and from below and refusing
// other groups, the bin buttons, "No preset", and the selector saving the
// file once when the dialog closes with changes and not at all without.
// Snapshots of the dialog in both themes go to
// build/gui-snapshots/parameter_panel/.

#include "app/panels/parameter_panel/gui/preset_fixture.h"
#include "constants/tree_identifiers.h"
#include "panels/parameter_panel/preset_editor.h"
#include "panels/parameter_panel/preset_selector.h"
#include "voices/preset_file.h"

namespace loquen::test {
namespace {

// The order in the file is not the order in the tree: the group for every voice comes first once
// parsed, so kana is child 1 and ren child 2. The tests below rely on those positions.
const char* const kFile = R"([
  {"speaker": "kana", "name": "one", "speed_ratio": 1.1},
  {"speaker": "kana", "name": "two", "speed_ratio": 1.2},
  {"speaker": "kana", "name": "three", "speed_ratio": 1.3},
  {"speaker": "ren", "name": "other", "speed_ratio": 0.9},
  {"speaker": "*", "name": "everyone", "speed_ratio": 0.8}
])";

using Item = PresetEditor::TreeViewItem;

class PresetEditorTest : public PresetFixture {
 protected:
  void SetUp() override {
    PresetFixture::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // half-filled tree.
    ASSERT_TRUE(parsePresetsJson(kFile, presets));
  }
  Item* row(juce::TreeViewItem* parent, int index) { return dynamic_cast<Item*>(parent->getSubItem(index)); }
  // Reads the names through the rows on view, while treeNames reads the data. Comparing both after
  // a change shows that the view has followed.
  juce::StringArray names(juce::TreeViewItem* group) {
    juce::StringArray list;
    for (int i = 0; i < group->getNumSubItems(); ++i) list.add(row(group, i)->getTree()[PresetIds::name].toString());
    return list;
  }
  juce::StringArray treeNames(const juce::ValueTree& group) {
    juce::StringArray list;
    for (const auto& preset : group) list.add(preset[PresetIds::name].toString());
    return list;
  }
  // Stands in for a real drag: only the description is filled in, with no source component and no
  // position.
  juce::DragAndDropTarget::SourceDetails dragOf(Item* item) {
    return {item->getDragSourceDescription(), nullptr, {}};
  }
  // A ValueTree is a handle to shared data, so what an editor changes through its own copy can be
  // seen here at once.
  juce::ValueTree presets{PresetIds::presets};
};

TEST_F(PresetEditorTest, ShowsTheSpeakersGroupsWithTheCurrentOneOpen) {
  PresetEditor editorView(presets, "ren");
  editorView.setSize(400, 300);
  auto* root = editorView.getTreeView().getRootItem();
  // Three groups are in the data and two are shown: presets for every voice get no row. Row 0 is
  // therefore child 1 of the tree.
  ASSERT_EQ(root->getNumSubItems(), 2);
  EXPECT_EQ(row(root, 0)->getTree()[PresetIds::speaker].toString(), "kana");
  EXPECT_FALSE(row(root, 0)->isOpen());
  EXPECT_TRUE(row(root, 1)->isOpen());
  EXPECT_TRUE(row(root, 1)->isSelected());
  EXPECT_EQ(names(row(root, 1)), juce::StringArray({"other"}));
  EXPECT_EQ(editorView.getTreeView().getEmptyText(), "No preset");
}

TEST_F(PresetEditorTest, OnlyPresetsForEveryVoiceShowNoPreset) {
  juce::ValueTree onlyEvery(PresetIds::presets);
  // Without a speaker the preset applies to every voice, so this tree has data and yet nothing to
  // list.
  ASSERT_TRUE(parsePresetsJson(R"([{"name": "everyone", "speed_ratio": 0.8}])", onlyEvery));
  PresetEditor editorView(onlyEvery, "kana");
  editorView.setSize(400, 300);
  EXPECT_EQ(editorView.getTreeView().getRootItem()->getNumSubItems(), 0);
  // The viewport is checked only after pending messages have run.
  pumpFor(20);
  EXPECT_FALSE(editorView.getTreeView().getViewport()->isVisible());
  useLookAndFeel(true);
  editorView.sendLookAndFeelChange();
  writeSnapshot(editorView, "preset-dialog-empty", "parameter_panel");
}

TEST_F(PresetEditorTest, RenamingAndAnEmptyNameRestoringIt) {
  PresetEditor editorView(presets, "kana");
  auto* group = row(editorView.getTreeView().getRootItem(), 0);
  auto* two = row(group, 1);
  // Held in a variable for the whole test, because the label and the button used below live in
  // this component.
  auto component = two->createItemComponent();
  // The synchronous notification runs the label's callbacks before setText returns, so the tree
  // can be checked on the next line.
  two->getNameLabel().setText("second", juce::sendNotificationSync);
  EXPECT_EQ(presets.getChild(1).getChild(1)[PresetIds::name].toString(), "second");
  two->getNameLabel().setText("", juce::sendNotificationSync);
  // An empty name brings back the last accepted one, "second", and not the name the row had when
  // the dialog opened.
  EXPECT_EQ(two->getNameLabel().getText(), "second");
  EXPECT_EQ(presets.getChild(1).getChild(1)[PresetIds::name].toString(), "second");
  // The label fills the row beside a square bin button.
  component->setSize(300, 24);
  // The button is as wide as the row is high: with 300 by 24 it takes the last 24 pixels from x =
  // 276, and the label gets the 276 before it.
  EXPECT_EQ(two->getRemoveButton().getBounds(), juce::Rectangle<int>(276, 0, 24, 24));
  EXPECT_EQ(two->getNameLabel().getBounds(), juce::Rectangle<int>(0, 0, 276, 24));
}

TEST_F(PresetEditorTest, DroppingWithinTheGroupFromAboveAndBelowAndNotAcross) {
  PresetEditor editorView(presets, "kana");
  auto& view = editorView.getTreeView();
  auto* root = view.getRootItem();
  auto* kana = row(root, 0);
  // Stays usable through both drops because it refers to the data; the row pointer is fetched
  // again after the first drop, as rows may be rebuilt.
  const juce::ValueTree kanaTree = presets.getChild(1);
  // "one" from above, dropped between "two" and "three".
  row(kana, 0)->setSelected(true, true);
  ASSERT_TRUE(kana->isInterestedInDragSource(dragOf(row(kana, 0))));
  // The index counts gaps in the list as it was before the move. Gap 2 lies between "two" and
  // "three"; once "one" is taken out, that place becomes index 1. Without this shift, "one" would
  // end up last.
  kana->itemDropped(dragOf(row(kana, 0)), 2);
  EXPECT_EQ(treeNames(kanaTree), juce::StringArray({"two", "one", "three"}));
  // "three" from below, dropped first.
  kana = row(root, 0);
  row(kana, 2)->setSelected(true, true);
  // Moving up needs no shift, since taking out a row further down leaves index 0 where it was.
  kana->itemDropped(dragOf(row(kana, 2)), 0);
  EXPECT_EQ(treeNames(kanaTree), juce::StringArray({"three", "two", "one"}));
  EXPECT_EQ(names(row(root, 0)), juce::StringArray({"three", "two", "one"}));
  // A kana preset is of no interest to the ren group, nor to the root.
  row(root, 1)->setOpen(true);
  EXPECT_FALSE(row(root, 1)->isInterestedInDragSource(dragOf(row(row(root, 0), 0))));
  EXPECT_FALSE(root->isInterestedInDragSource(dragOf(row(row(root, 0), 0))));
  // Groups cannot be dragged.
  EXPECT_TRUE(row(root, 0)->getDragSourceDescription().isVoid());
}

TEST_F(PresetEditorTest, BinButtons) {
  PresetEditor editorView(presets, "ren");
  editorView.setSize(400, 300);
  auto* root = editorView.getTreeView().getRootItem();
  auto* ren = row(root, 1);
  auto component = row(ren, 0)->createItemComponent();
  // Calls the handler directly, without a mouse. The component is kept until the call has
  // returned, as the handler belongs to its button.
  row(ren, 0)->getRemoveButton().onClick();
  component.reset();
  // The last preset gone: the group row stays, empty.
  ASSERT_EQ(root->getNumSubItems(), 2);
  // Removing the last preset leaves the group in the data as well as on view, in contrast to the
  // group's own bin below.
  EXPECT_EQ(presets.getChild(2).getNumChildren(), 0);
  EXPECT_EQ(row(root, 1)->getNumSubItems(), 0);
  // A group's bin removes the group with its presets.
  auto groupComponent = row(root, 0)->createItemComponent();
  row(root, 0)->getRemoveButton().onClick();
  groupComponent.reset();
  EXPECT_EQ(root->getNumSubItems(), 1);
  EXPECT_FALSE(presets.getChildWithProperty(PresetIds::speaker, "kana").isValid());
}

TEST_F(PresetEditorTest, TheSelectorSavesOnceWhenTheDialogClosesWithChanges) {
  // Written before the selector exists, so that the presets are there when it comes to load them.
  ASSERT_TRUE(presetFile().replaceWithText(kFile));
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 1, 3);
  PresetSelector selector(*editor);
  editor->setSelectedClips({sentence(kana, 0)});
  pumpFor(20);
  auto openDialog = [&] {
    // The last entry of the list is the one that opens the dialog, and its id equals the number of
    // entries. An entry added after it would break this helper.
    selector.setSelectedId(selector.getNumItems(), juce::sendNotificationSync);
    // The dialog appears on a later message, so the loop must run before the window can be used.
    pumpUntil([&] { return selector.getPresetDialog() != nullptr && selector.getPresetDialog()->isShowing(); });
    return selector.getPresetDialog();
  };
  auto close = [&](juce::DialogWindow* window) {
    window->exitModalState(0);
    // The window is gone only after more messages have run. The extra pump after it leaves time
    // for a save to happen before the file is examined.
    pumpUntil([&] { return selector.getPresetDialog() == nullptr; });
    pumpFor(30);
  };
  const juce::Time written(static_cast<juce::int64>(1000000000000));
  // The fixed time serves as a marker: a write to the file replaces it, so an unchanged time means
  // that closing without changes saved nothing.
  ASSERT_TRUE(presetFile().setLastModificationTime(written));
  juce::DialogWindow* window = openDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getName(), "Preset Parameters");
  EXPECT_EQ(window->getContentComponent()->getWidth(), 400);
  close(window);
  EXPECT_EQ(presetFile().getLastModificationTime(), written);

  window = openDialog();
  ASSERT_NE(window, nullptr);
  auto* presetEditor = dynamic_cast<PresetEditor*>(window->getContentComponent());
  ASSERT_NE(presetEditor, nullptr);
  for (const bool dark : {true, false}) {
    useLookAndFeel(dark);
    window->sendLookAndFeelChange();
    pumpFor(50);
    writeSnapshot(*window, juce::String("preset-dialog-") + (dark ? "dark" : "light"), "parameter_panel");
  }
  auto* kanaRow = row(presetEditor->getTreeView().getRootItem(), 0);
  // The group is open because the selected clip's track uses the speaker kana; its third row is
  // "three".
  ASSERT_TRUE(kanaRow->isOpen());
  auto component = row(kanaRow, 2)->createItemComponent();
  row(kanaRow, 2)->getRemoveButton().onClick();
  component.reset();
  close(window);
  EXPECT_NE(presetFile().getLastModificationTime(), written);
  juce::ValueTree saved(PresetIds::presets);
  // Read back into a new tree, so the check covers what is on disk and not what the selector holds
  // in memory.
  ASSERT_TRUE(loadPresetFile(presetFile(), saved));
  EXPECT_EQ(treeNames(saved.getChildWithProperty(PresetIds::speaker, "kana")), juce::StringArray({"one", "two"}));
  // One fewer than before: the list has dropped "three" without the selector being built again.
  EXPECT_EQ(selector.getNumItems(), 4);  // everyone, one, two, Reorder
}

}  // namespace
}  // namespace loquen::test
