// The speaker and voice entries of the chooser's menu: which vocoder goes
// with a voice, the buttons and percentage by state, deleting, and, in the
// real popup under the X display, highlighting and choosing by click.

#include <gtest/gtest.h>

#include "app/support/gui_drivers.h"
#include "app/platform/url_opener.h"
#include "chooser_fixture.h"
#include "constants/config_keys.h"

namespace loquen::test {
namespace {

// Checks the menu entries at three levels: the vocoder choice as a plain function, the entries'
// state read directly from a box whose menu is never opened, and the real popup driven by a
// simulated mouse. The fixture writes small vocoder files to disk and hands the changed speakers
// to the processor before a box is made. The tests then set progress and in-use marks on the
// recording control, and read back from it which downloads and deletions the entries asked for.
// This helper makes a bare record without folders, enough for comparing versions.
VocoderInformation_V2 vocoder(const char* file, const char* version) {
  VocoderInformation_V2 record;
  record.fileName = file;
  record.version = version;
  record.libraryFileName = "vocoder.so";
  return record;
}

TEST(VoiceItemVocoder, TheOnlyOneOrTheOneOfTheVoicesVersion) {
  struct Case {
    std::vector<VocoderInformation_V2> vocoders;
    const char* chosenVersion;  // nullptr: none
  };
  // The voice has version 2.0. Of two vocoders the one with 2.0 wins; a single vocoder is taken
  // although its 1.0 differs; two without a match give none, as does an empty list.
  const Case cases[] = {
      {{vocoder("a.voc", "1.0"), vocoder("b.voc", "2.0")}, "2.0"},
      {{vocoder("a.voc", "1.0")}, "1.0"},
      {{vocoder("a.voc", "1.0"), vocoder("b.voc", "3.0")}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    VoiceInformation_V2 voice;
    voice.version = "2.0";
    voice.vocoders = c.vocoders;
    const auto chosen = VoiceItemComponent::chooseVocoder(voice);
    // Fatal, so that a vocoder chosen against expectation is never compared with a null version.
    ASSERT_EQ(chosen.has_value(), c.chosenVersion != nullptr);
    if (chosen) {
      EXPECT_EQ(chosen->version, c.chosenVersion);
    }
  }
}

// Adds vocoders to the base fixture's voices. The speakers are changed first and given to the
// processor last, so boxes made in the tests find the vocoders. Voice 3 gets none, which the
// progress test relies on.
class VoiceItemsTest : public ChooserTest {
 public:
  VoiceItemsTest() {
    // Voices 1 and 2 share one installed vocoder; 4 has one of its own.
    const auto shared = vocoderFor("kana.vocoder", "1.0");
    findVoice(1).vocoders = {shared};
    findVoice(2).vocoders = {shared};
    findVoice(4).vocoders = {vocoderFor("emma.vocoder", "1.0")};
    // Voices 1 and 2 hold equal records and so lead to the same directory; the second pass just
    // writes the same files again.
    for (int id : {1, 2, 4}) installVocoder(findVoice(id).vocoders.front());
    project.processor.setSpeakers(speakers);
  }
  // Unlike the free helper, this record is built with the fixture's folders.
  VocoderInformation_V2 vocoderFor(const char* file, const char* version) {
    VocoderInformation_V2 record(VoiceFileRecord{{}, voicesFolder, {}, voicesFolder.getChildFile("vocoder")});
    record.fileName = file;
    record.version = version;
    record.libraryFileName = "vocoder.so";
    return record;
  }
  // Both the vocoder file and its library are written. Short texts are enough, since the tests
  // expect such a voice to count as installed.
  void installVocoder(const VocoderInformation_V2& record) {
    const juce::File directory = record.getInstallDirectory(voicesFolder.getChildFile("vocoder"));
    directory.createDirectory();
    directory.getChildFile(record.fileName).replaceWithText("vocoder");
    directory.getChildFile(record.libraryFileName).replaceWithText("library");
  }
  // Gives null when no entry has the id. Some tests use the result unchecked, so ask only for
  // voices the menu lists.
  VoiceItemComponent* item(SpeakerSelectionBox& box, int voiceId) {
    for (VoiceItemComponent* entry : box.getVoiceItems())
      if (entry->getVoice().voiceId == voiceId) return entry;
    return nullptr;
  }
  // The id must belong to a listed speaker, because the found entry is used without a null check.
  SpeakerItemComponent* speakerItem(SpeakerSelectionBox& box, int voiceId) {
    return dynamic_cast<SpeakerItemComponent*>(box.findSpeakerEntryOf(voiceId)->customComponent.get());
  }
  // Opens the chooser's menu and the sub-menu of the speaker of `voiceId`.
  bool openSubMenu(SpeakerSelectionBox& box, int voiceId) {
    box.getComboBox().showPopup();
    SpeakerItemComponent* speaker = speakerItem(box, voiceId);
    // Showing alone is not enough: the entry must also have been given its menu item before the
    // mouse is used on it.
    if (!pumpUntil([&] { return speaker->isShowing() && speaker->getItem() != nullptr; })) {
      ADD_FAILURE() << "the menu did not open";
      return false;
    }
    mouse.move(*speaker, speaker->getLocalBounds().getCentre().toFloat());
    VoiceItemComponent* voice = item(box, voiceId);
    // The menu ignores the mouse until it has moved a few pixels over it.
    float offset = 6.0f;
    // The first try is 6 pixels left of the centre, the next 6 right, so every further try moves
    // the mouse by 12 until the sub-menu is up.
    return pumpUntil([&] {
      offset = -offset;
      mouse.move(*speaker, speaker->getLocalBounds().getCentre().toFloat() + juce::Point<float>(offset, 0.0f));
      return voice->isShowing() && voice->getItem() != nullptr;
    });
  }
  // Moves the mouse to and fro around `point` until `condition` holds.
  bool hover(juce::Component& component, juce::Point<float> point, const std::function<bool()>& condition) {
    // The point needs 3 pixels of room on either side: a point at x = 10 is visited at 7 and 13.
    float offset = 3.0f;
    return pumpUntil([&] {
      offset = -offset;
      mouse.move(component, point + juce::Point<float>(offset, 0.0f));
      return condition();
    }, 3000);
  }
  static juce::Component* menuWindowOf(juce::Component& entry) { return entry.getTopLevelComponent(); }

  MouseDriver mouse;
};

TEST_F(VoiceItemsTest, ProgressIsTheMeanOfVoiceAndVocoder) {
  auto box = makeBox();
  VoiceItemComponent* voice = item(*box, 2);
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isInstalled());
  control.voiceProgress[2] = 40;
  EXPECT_TRUE(voice->isDownloading());
  // The voice's files are still on disk, but a running download makes it count as not installed.
  EXPECT_FALSE(voice->isInstalled());
  // The voice stands at 40 and its installed vocoder counts as 100: (40 + 100) / 2 = 70.
  EXPECT_EQ(voice->getShownProgress(), 70);
  control.vocoderProgress[RecordingSpeakerControl::key(voice->getVocoder().value())] = 20;
  // Both are loading now: (40 + 20) / 2 = 30.
  EXPECT_EQ(voice->getShownProgress(), 30);
  control.voiceProgress.clear();
  // With the voice's own figure gone it counts as 100: (100 + 20) / 2 = 60.
  EXPECT_EQ(voice->getShownProgress(), 60);
  // Without a named vocoder the voice's own figure.
  control.vocoderProgress.clear();
  control.voiceProgress[3] = 40;
  EXPECT_EQ(item(*box, 3)->getShownProgress(), 40);
}

TEST_F(VoiceItemsTest, DeletingKeepsAVocoderAnotherInstalledVoiceUses) {
  auto box = makeBox();
  // A triggered click is posted as a message, so it takes effect only when the loop runs.
  item(*box, 2)->getDeleteButton().triggerClick();
  pumpFor(20);
  EXPECT_EQ(control.deletedVoices, std::vector<int>({2}));
  // Voice 1 is installed and uses the same vocoder, so that one has to stay. The vocoder of voice
  // 4 has no other user and goes with it.
  EXPECT_TRUE(control.deletedVocoders.empty());

  control.deletedVoices.clear();
  item(*box, 4)->getDeleteButton().triggerClick();
  pumpFor(20);
  EXPECT_EQ(control.deletedVoices, std::vector<int>({4}));
  EXPECT_EQ(control.deletedVocoders, std::vector<juce::String>({"emma.vocoder@1.0"}));
}

TEST_F(VoiceItemsTest, TheLocalizedNameFollowsTheDisplayLanguage) {
  // A reference into the fixture's list: the names reach a box when the list is passed to
  // updateSpeakerList.
  SpeakerInformation_V2& kana = speakers[0];
  kana.localizedInfos = {{"ja_JP", "Kana-ja", ""}, {"en_US", "Kana", ""}};
  struct Case {
    const char* language;
    const char* shown;
  };
  // A language matches by the part before the underscore, en to en_US. For ko there is no entry,
  // so the first in the list, ja_JP, is shown.
  for (const Case& c : {Case{"en", "Kana"}, Case{"ja", "Kana-ja"}, Case{"ko", "Kana-ja"}}) {
    editor.settings.setDisplayLanguage(c.language);
    auto box = makeBox();
    box->updateSpeakerList(speakers, 1);
    const LocalizedInfo* shown = speakerItem(*box, 1)->getShownLocalizedInfo();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, c.shown) << c.language;
  }
  kana.localizedInfos = {{"fr_FR", "Kana (fr)", ""}};
  auto box = makeBox();
  box->updateSpeakerList(speakers, 1);
  // The display language is still ko here, so a lone French entry is used by the same fallback.
  EXPECT_EQ(speakerItem(*box, 1)->getShownLocalizedInfo()->name, "Kana (fr)");
}

// Walks one open popup through its states in order: buttons, highlighting, the inactive entry, a
// running download, and at last the choice. The choice must come last, because it closes the menu.
TEST_F(VoiceItemsTest, ThePopupShowsButtonsByStateAndChoosesByClick) {
  control.inUse = {1};
  auto box = makeBox();
  WindowHost host(statusHost);
  ASSERT_TRUE(openSubMenu(*box, 2));
  VoiceItemComponent* inUse = item(*box, 1);
  VoiceItemComponent* installed = item(*box, 2);
  VoiceItemComponent* inactive = item(*box, 3);
  pumpFor(50);

  EXPECT_TRUE(installed->getDeleteButton().isVisible());
  EXPECT_TRUE(installed->getDeleteButton().isEnabled());
  EXPECT_FALSE(installed->getDownloadButton().isVisible());
  EXPECT_EQ(installed->getDeleteButton().getTooltip(), "Delete Voice");
  EXPECT_TRUE(inUse->getDeleteButton().isVisible());
  EXPECT_FALSE(inUse->getDeleteButton().isEnabled());
  EXPECT_EQ(inUse->getDeleteButton().getTooltip(), "Selected voice cannot be deleted");
  EXPECT_TRUE(inactive->getWebButton().isVisible());
  EXPECT_FALSE(inactive->getDownloadButton().isVisible());
  EXPECT_FALSE(inactive->getDeleteButton().isVisible());
  EXPECT_TRUE(inactive->getWebButton().getTooltip().contains("version 1.4 or higher"));
  EXPECT_EQ(installed->getWebButton().getTooltip(), "");
  const juce::Rectangle<int> buttonBounds = installed->getDeleteButton().getBounds();
  // The button keeps a margin of 5 and is at most 25 wide, set to the right. An entry 120 wide
  // gives c = 110, x = 110 - 25 + 5 = 90, and a right edge at 115.
  const int c = juce::jmax(installed->getWidth() - 10, 0);
  EXPECT_EQ(buttonBounds, juce::Rectangle<int>(c - juce::jmin(c, 25) + 5, 5, juce::jmin(c, 25),
                                               juce::jmax(installed->getHeight() - 10, 0)));
  writeSnapshot(*menuWindowOf(*installed), "chooser-popup-installed", "voices");

  // Hovering the entry highlights it; moving onto its delete button drops the highlight.
  ASSERT_TRUE(hover(*installed, {10.0f, installed->getHeight() / 2.0f}, [&] { return installed->isItemHighlighted(); }));
  EXPECT_TRUE(installed->isDrawnHighlighted());
  EXPECT_TRUE(hover(installed->getDeleteButton(), installed->getDeleteButton().getLocalBounds().getCentre().toFloat(),
                    [&] { return !installed->isDrawnHighlighted(); }));
  // The menu still regards the entry as highlighted while the mouse is on its button; only the
  // drawing changes.
  EXPECT_TRUE(installed->isItemHighlighted());
  EXPECT_FALSE(installed->isDrawnHighlighted());

  // A click on the inactive entry leaves the menu open.
  mouse.click(*inactive, {10.0f, inactive->getHeight() / 2.0f});
  pumpFor(100);
  EXPECT_TRUE(inactive->isShowing());
  // Its web button goes to the download page in the browser.
  juce::StringArray opened;
  // The handler refers to a local list, so it is taken out again right after the click.
  UrlOpener::setHandler([&opened](const juce::String& address) {
    opened.add(address);
    return true;
  });
  editor.settings.getStore().setString(ConfigKeys::webServiceBaseUrl, "https://example.com/");
  mouse.click(inactive->getWebButton(), inactive->getWebButton().getLocalBounds().getCentre().toFloat());
  UrlOpener::setHandler({});
  EXPECT_EQ(opened, juce::StringArray({"https://example.com/loqua/download/"}));
  EXPECT_TRUE(inactive->isShowing());

  // While a download runs the entry shows the percentage and cannot be chosen.
  control.voiceProgress[2] = 40;
  // The figure is changed behind the entry's back, so a repaint is asked for; afterwards both
  // buttons are hidden and the entry's timer runs.
  installed->repaint();
  pumpFor(150);
  EXPECT_FALSE(installed->getDeleteButton().isVisible());
  EXPECT_FALSE(installed->getDownloadButton().isVisible());
  EXPECT_TRUE(installed->isTimerOn());
  writeSnapshot(*menuWindowOf(*installed), "chooser-popup-downloading", "voices");
  mouse.click(*installed, {10.0f, installed->getHeight() / 2.0f});
  pumpFor(100);
  EXPECT_TRUE(installed->isShowing());
  // The click neither closed the menu nor changed the track's voice.
  EXPECT_EQ(trackVoiceVersion(), "1.0");

  control.voiceProgress.clear();
  installed->repaint();
  // The stopped timer shows that the entry has noticed the end of the download. Clicking earlier
  // could meet it while it still refuses to be chosen.
  ASSERT_TRUE(pumpUntil([&] { return !installed->isTimerOn(); }));
  mouse.click(*installed, {10.0f, installed->getHeight() / 2.0f});
  EXPECT_TRUE(pumpUntil([&] { return trackVoiceVersion() == "2.0"; }));
  EXPECT_EQ(undo().getUndoDescription(), "Change Voice");
  EXPECT_TRUE(pumpUntil([&] { return !installed->isShowing(); }));
  EXPECT_EQ(box->getComboBox().getSelectedId(), 2);
  writeSnapshot(*box, "chooser-box-selected", "voices");
}

TEST_F(VoiceItemsTest, DownloadButtonAsksForVoiceAndVocoder) {
  // The voice folder has to go before the box is made, so that the entry comes up as not
  // installed.
  voicesFolder.getChildFile("kana").deleteRecursively();
  auto box = makeBox();
  WindowHost host(statusHost);
  ASSERT_TRUE(openSubMenu(*box, 2));
  VoiceItemComponent* voice = item(*box, 2);
  pumpFor(50);
  ASSERT_TRUE(voice->getDownloadButton().isVisible());
  EXPECT_EQ(voice->getDownloadButton().getTooltip(), "Download Voice");
  writeSnapshot(*menuWindowOf(*voice), "chooser-popup-not-installed", "voices");
  mouse.click(voice->getDownloadButton(), voice->getDownloadButton().getLocalBounds().getCentre().toFloat());
  EXPECT_TRUE(pumpUntil([&] { return !control.voiceDownloads.empty(); }));
  EXPECT_EQ(control.voiceDownloads, std::vector<int>({2}));
  // One click asks for both parts; the vocoder is recorded as its file name and version joined by
  // @.
  EXPECT_EQ(control.vocoderDownloads, std::vector<juce::String>({"kana.vocoder@1.0"}));
  EXPECT_TRUE(voice->isShowing());
  box->getComboBox().hidePopup();
}

TEST_F(VoiceItemsTest, TheSpinnerTurnsWithTheClock) {
  auto& clock = VoiceItemComponent::clock();
  // The clock is shared by all entries and is replaced by one reading a local variable. It must be
  // put back before the test ends, so use no fatal check in between that could return early.
  const auto saved = clock;
  juce::int64 now = 0;
  clock = [&now] { return now; };
  auto box = makeBox();
  control.voiceProgress[2] = 50;
  VoiceItemComponent* voice = item(*box, 2);
  // The pixel positions checked below follow from this size, so they have to change with it.
  voice->setSize(120, 35);
  const auto paintAt = [&](juce::int64 ms) {
    now = ms;
    juce::Image image(juce::Image::ARGB, 120, 35, true);
    juce::Graphics g(image);
    voice->paintEntireComponent(g, true);
    return image;
  };
  // The arc starts at twelve o'clock in the first tenth of a second and has
  // moved on half a turn five tenths later.
  const juce::Image first = paintAt(1000);
  // 1000 ms is the start of a full second and 1520 ms lies 520 ms into the next, so the arc has
  // gone from the top to the bottom.
  const juce::Image later = paintAt(1520);
  const juce::Colour accent = voice->findColour(0);
  // Searches the 5 x 5 pixels around a point for the exact colour, which leaves room for rounding
  // and for blended pixels at the arc's edge.
  const auto accentNear = [&](const juce::Image& image, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (image.getPixelAt(x + dx, y + dy) == accent) return true;
    return false;
  };
  // Progress square: x = 120 - 35 + 3 = 88, y = 3, 29 x 29: the top of the
  // circle is near (102, 4), its bottom near (102, 31).
  EXPECT_TRUE(accentNear(first, 104, 4));
  // The arc runs clockwise, so it leaves the top towards the right (x = 104) and the bottom
  // towards the left (x = 101). Checking both ends each time shows a short moving arc and not a
  // full ring.
  EXPECT_FALSE(accentNear(first, 101, 31));
  EXPECT_TRUE(accentNear(later, 101, 31));
  EXPECT_FALSE(accentNear(later, 104, 4));
  clock = saved;
}

}  // namespace
}  // namespace loquen::test
