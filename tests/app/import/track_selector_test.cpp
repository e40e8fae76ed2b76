// The track selector on screen: the speech groups listed in file order,
// Import and Cancel clicked through the window's peer, Escape, and the
// processor replacing its analysers while the dialog is open.

#include <gtest/gtest.h>

#include "app/import/import_fixture.h"
#include "app/support/gui_drivers.h"
#include "import/track_selector_content.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

// Opens the import's track selector for generated files over a hosted parent component and works
// it with simulated clicks and keys. openSelector imports a fixture with that parent and hands
// back the dialog's content once it is showing and has a peer; click aims at a component's centre,
// and selectorClosed pumps messages until the importer has no window left. The tests read the
// outcome from the track and undo manager of the base fixture. The host and the look-and-feel span
// the whole test, so TearDown takes them apart in a fixed order.
class TrackSelectorTest : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    // A skip inside the base SetUp only returns from that function, so it has to be asked for here
    // before more is built on it.
    if (IsSkipped()) return;
    // As in the application, whose default look-and-feel is its own.
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    parent.setLookAndFeel(&lookAndFeel);
    parent.setSize(600, 500);
    host.emplace(parent, "import parent");
  }
  void TearDown() override {
    // A test that stopped early can leave the dialog open, so it goes first, while its parent and
    // look-and-feel still exist. After a normal close the pointer is null and the delete does
    // nothing.
    delete importer.getSelectorWindow();
    host.reset();
    parent.setLookAndFeel(nullptr);
    // The default is process-wide and must not go on pointing at a member of a destroyed fixture.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  // Opens the selector for a fixture and waits until it is on screen.
  RdxImporter::TrackSelectorContent& openSelector(const juce::String& name) {
    importFixture(name, &parent);
    juce::DialogWindow* window = importer.getSelectorWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(pumpUntil([window] { return window->isShowing() && window->getPeer() != nullptr; }));
    auto* content = dynamic_cast<RdxImporter::TrackSelectorContent*>(window->getContentComponent());
    EXPECT_NE(content, nullptr);
    return *content;
  }

  bool selectorClosed() {
    return pumpUntil([this] { return importer.getSelectorWindow() == nullptr; });
  }

  void click(juce::Component& component) { mouse.click(component, component.getLocalBounds().getCentre().toFloat()); }

  LoquenLookAndFeel lookAndFeel;
  juce::Component parent;
  std::optional<WindowHost> host;
  MouseDriver mouse;
};

TEST_F(TrackSelectorTest, TwoGroupsAreListedInFileOrderAndImportTakesTheChosenOneAsOneStep) {
  auto& content = openSelector("two_groups.rdx");
  ASSERT_EQ(content.getNumRows(), 2);
  EXPECT_EQ(content.getListBox().getSelectedRow(), 0);
  EXPECT_TRUE(content.getImportButton().isEnabled());
  EXPECT_EQ(track.getNumClips(), 0) << "nothing is imported before Import";
  EXPECT_EQ(importer.getSelectorWindow()->getName(), "Select a RDX track to import");
  EXPECT_EQ(importer.getSelectorWindow()->getBackgroundColour(), lookAndFeel.findColour(1034));
  writeSnapshot(*importer.getSelectorWindow(), "track_selector", "import");

  // Rows count from 0, so this is the second group. The true asks for a position relative to the
  // list itself, which is what the mouse driver takes.
  mouse.click(content.getListBox(), content.getListBox().getRowPosition(1, true).getCentre().toFloat());
  EXPECT_EQ(content.getListBox().getSelectedRow(), 1);
  click(content.getImportButton());
  ASSERT_TRUE(selectorClosed());
  EXPECT_FALSE(importer.isLoaded());
  ASSERT_EQ(track.getNumClips(), 2);
  EXPECT_TRUE(sentenceWithText(u8("二の一")) && sentenceWithText(u8("二の二")));
  // At 27'000'000 ticks a second this is 1'687'500'000.
  EXPECT_EQ(sentenceWithText(u8("二の二"))->getStartTime(), secondsToTicks(62.5));
  EXPECT_EQ(undo().getUndoDescription(), "Import RDX/RDXT File");
  // One undo takes both sentences away, so they went in as a single step.
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(TrackSelectorTest, CancelAndEscapeImportNothing) {
  auto& content = openSelector("two_groups.rdx");
  click(content.getCancelButton());
  ASSERT_TRUE(selectorClosed());
  auto& again = openSelector("two_groups.rdx");
  KeyDriver(again).press(juce::KeyPress(juce::KeyPress::escapeKey));
  ASSERT_TRUE(selectorClosed());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(TrackSelectorTest, ImportStillWorksAfterTheAnalysersWereReplaced) {
  auto& content = openSelector("two_groups.rdx");
  // A user-dictionary save drops the processor's analysers.
  processor.reloadUserDictionary("ja_JP");
  click(content.getImportButton());
  ASSERT_TRUE(selectorClosed());
  ASSERT_EQ(track.getNumClips(), 2);
  EXPECT_NE(track.getTextAnalyzer(), nullptr);
  EXPECT_FALSE(sentenceWithText(u8("一の一"))->getAnalysedData().isEmpty());
}

TEST_F(TrackSelectorTest, ATrackRemovedWhileTheDialogIsOpenReceivesNothing) {
  auto& content = openSelector("two_groups.rdx");
  // The fixture's handle still answers getNumClips after the removal, which is how the last check
  // can see that no sentence was added.
  processor.getPluginData().removeTrack(track, nullptr);
  click(content.getImportButton());
  ASSERT_TRUE(selectorClosed());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(TrackSelectorTest, AFileWithoutSpeechGroupsShowsAnEmptyListAndNoImport) {
  auto& content = openSelector("no_groups.rdx");
  EXPECT_EQ(content.getNumRows(), 0);
  EXPECT_FALSE(content.getImportButton().isEnabled());
  // A click on the disabled button must leave the dialog open. There is no event to wait for, so
  // 50 ms of messages give a wrong close time to show.
  click(content.getImportButton());
  pumpFor(50);
  EXPECT_NE(importer.getSelectorWindow(), nullptr);
  click(content.getCancelButton());
  ASSERT_TRUE(selectorClosed());
}

}  // namespace
}  // namespace loquen::test
