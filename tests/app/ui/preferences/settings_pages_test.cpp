// The General and Defaults pages: what they store when shown and when
// changed, the look-and-feel changes they send, the theme repaint of the
// open dialog, and the Defaults page's value checks and folder chooser.

#include "app/ui/preferences/preferences_fixture.h"
#include "translations/translations.h"
#include "ui/preferences/defaults_content.h"
#include "ui/preferences/general_content.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

using LoquenPreferencesComponentImpl::DefaultsContent;
using LoquenPreferencesComponentImpl::GeneralContent;

// Lets the pages' asynchronous list notifications arrive.
void settle() { pumpFor(60); }

// The stored values are set before the page is built, so the lists open on them. The ids run 1 for
// the empty language, 2 for "ja" and 3 for "en", while a theme id is the stored mode plus one.
TEST(GeneralContent, StoredChoicesWriteNothingAndChangesSendOneLookAndFeelChange) {
  TestHost host;
  auto& store = host.config.getStore();
  store.setString("display_language", "en");
  store.setInt("color_mode", 0);
  LookAndFeelChangeCounter counter;
  GeneralContent page(host.config);
  page.setSize(640, 440);
  settle();
  // Taken after the page has settled, so writes made while opening belong to the baseline and only
  // the repeated choices below are measured.
  const auto written = settingsWriteTime(host.config);
  EXPECT_EQ(page.getLanguageList().getSelectedId(), 3);
  EXPECT_EQ(page.getThemeList().getSelectedId(), 1);

  page.getLanguageList().setSelectedId(3, juce::sendNotificationSync);  // English again
  page.getThemeList().setSelectedId(1, juce::sendNotificationSync);     // Dark again
  settle();
  EXPECT_EQ(settingsWriteTime(host.config), written);
  EXPECT_EQ(counter.changes, 0);

  page.getLanguageList().setSelectedId(2, juce::sendNotificationSync);
  settle();
  EXPECT_EQ(host.config.getDisplayLanguage(), "ja");
  EXPECT_EQ(counter.changes, 1);
  page.getLanguageList().setSelectedId(1, juce::sendNotificationSync);
  settle();
  EXPECT_EQ(store.getValue("display_language"), juce::var(""));  // stored empty, not removed
  EXPECT_EQ(counter.changes, 2);
  // Translations are shared by the whole process, so English is put back for the tests that run
  // afterwards.
  installTranslations("en");

  // Layout: value column at 35 % and 60 % wide, rows as listed.
  EXPECT_EQ(page.getLanguageList().getBounds(), juce::Rectangle<int>(224, 15, 384, 24));
  // At a page width of 640 the column starts at 640 * 0.35 = 224 and is 640 * 0.6 = 384 wide, so
  // it ends at 608. Another page size would need other numbers.
  EXPECT_EQ(page.getRebootNote().getBounds(), juce::Rectangle<int>(224, 103, 384, 24));
  EXPECT_EQ(page.getEnterKeyToggle().getBounds(), juce::Rectangle<int>(224, 167, 384, 24));
}

// The two settings treat an unknown value differently. Language codes are matched by case, so "EN"
// falls back to id 1, is overwritten with the empty string and sends one look-and-feel change.
// Mode 5 leaves the theme list without a selection (id 0) and stays stored as it is.
TEST(GeneralContent, UnknownStoredValues) {
  TestHost host;
  auto& store = host.config.getStore();
  store.setString("display_language", "EN");
  store.setInt("color_mode", 5);
  LookAndFeelChangeCounter counter;
  GeneralContent page(host.config);
  settle();
  EXPECT_EQ(page.getLanguageList().getSelectedId(), 1);
  EXPECT_EQ(host.config.getDisplayLanguage(), "");
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(page.getThemeList().getSelectedId(), 0);
  EXPECT_EQ(store.getInt("color_mode", -1), 5);
}

TEST(GeneralContent, SwitchesStoreAtOnce) {
  TestHost host;
  GeneralContent page(host.config);
  settle();
  EXPECT_TRUE(page.getSendReportToggle().getToggleState());  // default true
  // triggerClick() only posts the click, so the message loop has to run before the store is read.
  page.getSendReportToggle().triggerClick();
  settle();
  // The fallback is true, so only a stored false passes; a missing key would fail.
  EXPECT_FALSE(host.config.getStore().getBool("send_report", true));
  page.getVerticalWheelToggle().triggerClick();
  page.getEnterKeyToggle().triggerClick();
  settle();
  EXPECT_TRUE(host.config.isVerticalWheelOnHorizontalScrollbar());
  EXPECT_TRUE(host.config.isEnterKeySelectsNextRow());
}

// Follows a theme choice through the whole chain: the list stores the mode and sends the change,
// the frame sets its look and feel from the stored mode, and the dialog paints with the new
// background.
TEST(PreferencesComponent, LightModeRepaintsTheOpenDialog) {
  TestHost host;
  PreferencesComponent dialog(host, PreferencesComponent::generalTab);
  ThemedFrame frame(host.config, dialog);
  WindowHost window(frame);
  settle();
  // Takes a new snapshot on each call, so the same expression can be compared before and after the
  // switch. The point lies near the lower left, where the dialog's background shows.
  const auto pixel = [&] { return dialog.createComponentSnapshot(dialog.getLocalBounds()).getPixelAt(10, 470); };
  EXPECT_EQ(pixel().getARGB(), 0xff282830u);
  writeSnapshot(dialog, "preferences-general-dark", "editor");

  auto* page = dynamic_cast<GeneralContent*>(dialog.getTabContentComponent(0));
  ASSERT_NE(page, nullptr);
  page->getThemeList().setSelectedId(2, juce::sendNotificationSync);
  settle();
  EXPECT_EQ(host.config.getColorMode(), 1);
  EXPECT_EQ(pixel().getARGB(), 0xfffafafau);
  writeSnapshot(dialog, "preferences-general-light", "editor");
  EXPECT_EQ(dialog.getNumTabs(), 4);  // not standalone: no Audio page
  EXPECT_EQ(dialog.getTabNames(), juce::StringArray({"General", "Defaults", "Shortcuts", "API"}));
  for (int tab : {1, 2}) {
    dialog.setCurrentTabIndex(tab);
    settle();
    writeSnapshot(dialog, tab == 1 ? "preferences-defaults" : "preferences-shortcuts", "editor");
  }
}

// Opening the page alone rewrites stored values to the form of the list entry shown. "CRLF"
// becomes "crlf" (id 2), "cr" becomes "lf" (id 1), and a depth of 20 becomes 16 (id 1), while 24
// and 32 are kept as ids 2 and 3.
TEST(DefaultsContent, OpeningStoresTheShownForms) {
  struct Case {
    const char* eol;
    int depth;
    const char* storedEol;
    int storedDepth;
    int eolId, depthId;
  };
  for (const auto& c : {Case{"CRLF", 20, "crlf", 16, 2, 1}, Case{"cr", 24, "lf", 24, 1, 2},
                        Case{"crlf", 32, "crlf", 32, 2, 3}}) {
    SCOPED_TRACE(c.eol);
    TestHost host;
    auto& store = host.config.getStore();
    store.setString("export_text_eol", c.eol);
    store.setInt("default_wav_bitdepth", c.depth);
    DefaultsContent page(host.config);
    settle();
    EXPECT_EQ(page.getLineEndList().getSelectedId(), c.eolId);
    EXPECT_EQ(page.getBitDepthList().getSelectedId(), c.depthId);
    // The fallbacks, empty and 0, match no expected value, so a missing key cannot pass.
    EXPECT_EQ(store.getString("export_text_eol", {}), c.storedEol);
    EXPECT_EQ(store.getInt("default_wav_bitdepth", 0), c.storedDepth);
  }
}

TEST(DefaultsContent, GapExportNameAndFileKinds) {
  TestHost host;
  auto& store = host.config.getStore();
  DefaultsContent page(host.config);
  settle();
  EXPECT_EQ(page.getExportNameField().getText(), "%T_%u");
  EXPECT_EQ(page.getGapField().getText(), "0.000");

  struct GapCase {
    const char* typed;
    const char* stored;  // nullptr: refused, the value before stays
  };
  // The order counts, since a refused entry must leave the result of the one before it. "300" is
  // the accepted upper limit, so "300.001" and "-1" both leave "300.000". Accepted numbers get
  // three decimals, and empty or non-numeric text counts as zero.
  const GapCase gaps[] = {{"300", "300.000"}, {"300.001", nullptr}, {"-1", nullptr},
                          {"1.50", "1.500"},  {"", "0.000"},        {"abc", "0.000"}};
  juce::String before = "";
  for (const auto& g : gaps) {
    SCOPED_TRACE(g.typed);
    if (g.stored == nullptr) before = store.getString("clip_gap_duration", "<none>");
    page.getGapField().setText(g.typed, juce::sendNotificationSync);
    const juce::String expected = g.stored != nullptr ? juce::String(g.stored) : before;
    EXPECT_EQ(store.getString("clip_gap_duration", "<none>"), expected);
    EXPECT_EQ(page.getGapField().getText(), expected);
  }

  page.getExportNameField().setText("%t/%s", juce::sendNotificationSync);  // stored unvalidated
  EXPECT_EQ(store.getString("default_export_name", {}), "%t/%s");
  page.getExportNameField().setText("", juce::sendNotificationSync);
  // Clearing the name removes the key instead of storing an empty string, and the field goes back
  // to showing the default pattern.
  EXPECT_TRUE(store.getValue("default_export_name").isVoid());
  EXPECT_EQ(page.getExportNameField().getText(), "%T_%u");
  EXPECT_TRUE(page.getExportNameField().getTooltip().startsWith("Format:\n%d  duration in milliseconds\n%e  "));

  EXPECT_TRUE(page.getWavToggle().getToggleState());
  page.getTextToggle().triggerClick();
  settle();
  EXPECT_EQ(host.config.getQuickExportFileTypes(), LoquenConfig::wavFile | LoquenConfig::textFile);
  page.getWavToggle().triggerClick();
  page.getTextToggle().triggerClick();
  settle();
  // With both kinds switched off an empty array is stored. That keeps "none chosen" apart from a
  // missing key, for which the WAV switch starts on.
  EXPECT_TRUE(store.getValue("quick_export_file_types").isArray());
  EXPECT_EQ(store.getValue("quick_export_file_types").size(), 0);
  EXPECT_EQ(host.config.getQuickExportFileTypes(), 0);
  page.getOverwriteToggle().triggerClick();
  settle();
  EXPECT_TRUE(host.config.isQuickExportFileOverwrite());
}

TEST(DefaultsContent, QuickExportFolder) {
  TestHost host;
  FakeDialogs dialogs;
  auto& store = host.config.getStore();
  // The stored folder does not exist, so the label shows "Not set", cannot be edited, and the
  // chooser starts in the documents folder.
  store.setString("quick_export_dir", testHome().getChildFile("gone").getFullPathName());
  DefaultsContent page(host.config);
  page.setSize(640, 440);
  settle();
  EXPECT_EQ(page.getFolderLabel().getText(), "Not set");
  EXPECT_FALSE(page.getFolderLabel().isEditableOnSingleClick());

  dialogs.answer = juce::File();  // cancelled
  page.getBrowseButton().triggerClick();
  settle();
  ASSERT_EQ(dialogs.chooserStarts.size(), 1u);
  EXPECT_EQ(dialogs.chooserStarts[0], juce::File::getSpecialLocation(juce::File::userDocumentsDirectory));
  EXPECT_EQ(dialogs.chooserTitles[0], "Choose Export Folder");
  // Cancelling keeps the stored path, even though it leads nowhere.
  EXPECT_TRUE(store.getString("quick_export_dir", {}).endsWith("gone"));

  const auto folder = testHome().getChildFile("exports");
  // The folder has to exist, otherwise the label would treat it like the missing one above.
  folder.createDirectory();
  dialogs.answer = folder;
  page.getBrowseButton().triggerClick();
  settle();
  EXPECT_EQ(store.getString("quick_export_dir", {}), folder.getFullPathName());
  EXPECT_EQ(page.getFolderLabel().getText(), folder.getFullPathName());
  EXPECT_TRUE(page.getFolderLabel().isEditableOnSingleClick());
  // A second browse shows that the chooser now starts at the stored folder.
  page.getBrowseButton().triggerClick();
  settle();
  EXPECT_EQ(dialogs.chooserStarts.back(), folder);

  // The browse button sits at the right end of its row, the label before it.
  const auto button = page.getBrowseButton().getBounds();
  EXPECT_EQ(button.getRight(), 224 + 384);
  EXPECT_EQ(button.getY(), 111);
  EXPECT_EQ(page.getFolderLabel().getRight(), button.getX() - 4);
  EXPECT_EQ(page.getWavToggle().getBounds(), juce::Rectangle<int>(224, 143, 96, 24));
  // The switches are a quarter of the 384 wide column each, 96, so x = 224 + 2 * 96 = 416 is the
  // third place in the row.
  EXPECT_EQ(page.getLabToggle().getBounds(), juce::Rectangle<int>(416, 143, 96, 24));
}

}  // namespace
}  // namespace loquen::test
