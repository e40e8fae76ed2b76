// The voice chooser over the two natural voices the build converts,
// installed as scripts/run_editor.sh installs them (a folder each, a
// catalogue entry each, read by the catalogue reader): its menu lists both
// speakers with their languages, and each one's voice is installed. The open
// menu is kept as a snapshot in build/gui-snapshots/voices/.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <juce_cryptography/juce_cryptography.h>

#include "app/support/gui_drivers.h"
#include "chooser_fixture.h"
#include "support/test_support.h"
#include "voices/voice_catalogue_reader.h"

namespace loquen::test {
namespace {

// Copies real voice files into the fixture's folder, writes a JSON catalogue for them and reads it
// back into the speaker list, then compares that list and the open menu with this table. The
// table's order counts, because entries are written, read and compared by index. Setup runs in the
// fixture's constructor, where a test cannot be skipped, so it leaves the path of an absent file
// in a field, and the test looks at that field before it uses the speakers.
constexpr std::pair<const char*, const char*> kNaturalVoices[] = {{"tohoku-f01-neutral", "ja_JP"},
                                                                  {"cmu_us_slt_arctic_hts", "en_US"}};

class NaturalVoicesChooserTest : public ChooserTest {
 public:
  NaturalVoicesChooserTest() {
    const juce::File real(juce::String(plloquen2::test::RealVoiceDir().string()));
    juce::StringArray entries;
    for (const auto& [name, language] : kNaturalVoices) {
      const juce::File file = real.getChildFile(juce::String(name) + ".voice");
      // The first absent file ends the setup, so neither the catalogue nor the processor's list is
      // touched.
      if (!file.existsAsFile()) {
        missing = file.getFullPathName();
        return;
      }
      const juce::File folder = voicesFolder.getChildFile(juce::String(name) + "/1.0");
      folder.createDirectory();
      // Gives for example tohoku-f01-neutral/1.0/tohoku-f01-neutral.voice. The catalogue entry
      // below states the same file name and version, so change them together.
      file.copyFileTo(folder.getChildFile(juce::String(name) + ".voice"));
      // The hash is computed from the file itself, so converting the voices anew needs no change
      // here.
      entries.add(juce::String(R"({"voices": {"language": {"name": ")") + language +
                  R"("}, "type": {"id": 2}, "speaker": {"name": ")" + name + R"("}, "voicefiles": [{"name": ")" +
                  name + R"(.voice", "version": "1.0", "hash": ")" + juce::MD5(file).toHexString() + R"("}]}})");
    }
    const juce::File catalogue = voicesFolder.getSiblingFile("voice_catalogue.json");
    catalogue.replaceWithText("[" + entries.joinIntoString(",") + "]");
    speakers = VoiceCatalogue::readCatalogueFile(
        catalogue, VoiceFileRecord{{}, voicesFolder, {}, voicesFolder.getChildFile("vocoder")});
    project.processor.setSpeakers(speakers);
  }

  juce::String missing;
};

TEST_F(NaturalVoicesChooserTest, TheMenuListsBothNaturalVoicesInstalled) {
  if (missing.isNotEmpty()) GTEST_SKIP() << missing << " was not built";
  // Fatal, because the loop indexes the table by the speakers' count and later lines use
  // speakers[0].
  ASSERT_EQ(speakers.size(), 2u);
  for (size_t i = 0; i < speakers.size(); ++i) {
    EXPECT_EQ(speakers[i].speakerName, kNaturalVoices[i].first);
    EXPECT_EQ(speakers[i].language, kNaturalVoices[i].second);
    ASSERT_EQ(speakers[i].voices.size(), 1u);
    EXPECT_TRUE(speakers[i].voices[0].isInstalled(2)) << speakers[i].speakerName;
  }
  auto box = makeBox(speakers[0].voices[0].voiceId);
  WindowHost host(statusHost);
  box->getComboBox().showPopup();
  juce::StringArray names;
  // With false the iterator stays on the top level, so voice entries in the sub-menus are not
  // counted.
  for (juce::PopupMenu::MenuItemIterator it(*box->getComboBox().getRootMenu(), false); it.next();)
    names.add(it.getItem().text);
  EXPECT_EQ(names, juce::StringArray({"tohoku-f01-neutral", "cmu_us_slt_arctic_hts"}));
  std::vector<SpeakerItemComponent*> items;
  for (const auto& speaker : speakers) {
    const juce::PopupMenu::Item* entry = box->findSpeakerEntryOf(speaker.voices[0].voiceId);
    ASSERT_NE(entry, nullptr) << speaker.speakerName;
    items.push_back(dynamic_cast<SpeakerItemComponent*>(entry->customComponent.get()));
    ASSERT_NE(items.back(), nullptr);
  }
  // The popup comes up through the message loop, and the snapshot needs its window, found as the
  // top-level component of an entry.
  ASSERT_TRUE(pumpUntil([&] {
    return std::all_of(items.begin(), items.end(), [](SpeakerItemComponent* item) { return item->isShowing(); });
  })) << "the menu did not open";
  pumpFor(100);
  writeSnapshot(*items.front()->getTopLevelComponent(), "chooser-natural-voices", "voices");
  for (VoiceItemComponent* voice : box->getVoiceItems()) EXPECT_TRUE(voice->isInstalled());
  EXPECT_EQ(box->getVoiceItems().size(), 2);
  // The menu is closed and the loop run while the box and its host still exist.
  juce::PopupMenu::dismissAllActiveMenus();
  pumpFor(50);
}

}  // namespace
}  // namespace loquen::test
