// The voice chooser on a small real project: its two-level menu, the
// "Change Voice" and "Reset Voice" edits with undo, following the track,
// the language-change message, and the speaker pictures.

#include <gtest/gtest.h>

#include "app/support/gui_drivers.h"
#include "chooser_fixture.h"
#include "data/plugin_data.h"

namespace loquen::test {
namespace {

// Drives the chooser through its hidden combo box: a test builds the fixture's project, makes a
// box, selects a voice id, and reads the result from the track, the undo history and the recording
// status host. A selection sent synchronously has made its edit when the call returns, while
// changes that come from the track or from undo reach the box through the message loop and must be
// pumped for. Selection id 0 stands for no voice. This helper lists the item ids of one menu level
// in display order.
juce::Array<int> voiceIdsOf(const juce::PopupMenu& menu) {
  juce::Array<int> ids;
  for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();) ids.add(it.getItem().itemID);
  return ids;
}

TEST_F(ChooserTest, MenuListsSpeakersOfThisTypeWithTheirVoicesLastFirst) {
  auto box = makeBox();
  const juce::PopupMenu& root = *box->getComboBox().getRootMenu();
  juce::StringArray names;
  for (juce::PopupMenu::MenuItemIterator it(root, false); it.next();) {
    names.add(it.getItem().text);
    // Speaker entries carry id 0, which a combo box cannot select, so only the voices in the
    // sub-menus can be chosen.
    EXPECT_EQ(it.getItem().itemID, 0);
    EXPECT_NE(dynamic_cast<SpeakerItemComponent*>(it.getItem().customComponent.get()), nullptr);
  }
  EXPECT_EQ(names, juce::StringArray({"kana", "emma"}));

  // The lookup takes a voice id and gives the entry of the speaker owning it: 2 leads to kana,
  // whose voices are 3, 2 and 1.
  const juce::PopupMenu::Item* kana = box->findSpeakerEntryOf(2);
  ASSERT_NE(kana, nullptr);
  EXPECT_EQ(voiceIdsOf(*kana->subMenu), juce::Array<int>({3, 2, 1}));
  juce::StringArray versions;
  std::vector<bool> enabled;
  for (juce::PopupMenu::MenuItemIterator it(*kana->subMenu, false); it.next();) {
    versions.add(it.getItem().text);
    enabled.push_back(it.getItem().isEnabled);
  }
  EXPECT_EQ(versions, juce::StringArray({"3.0", "2.0", "1.0"}));
  // 3.0 needs application version 1.4.
  EXPECT_EQ(enabled, std::vector<bool>({false, true, true}));
  EXPECT_EQ(box->getComboBox().getSelectedId(), 1);
  EXPECT_EQ(box->getComboBox().getName(), "speaker combo box");
  // The combo box covers the whole box but is fully transparent, so what the user sees is painted
  // by the box itself.
  EXPECT_EQ(box->getComboBox().getAlpha(), 0.0f);
  EXPECT_EQ(box->getComboBox().getBounds(), box->getLocalBounds());
}

TEST_F(ChooserTest, ChangeVoiceIsOneUndoStepAndTheBoxFollowsUndo) {
  auto box = makeBox();
  const int stepsBefore = undo().getUndoDescriptions().size();  // none in a fresh project
  // The synchronous notification makes the edit before the call returns, so the checks need no
  // pumping.
  box->getComboBox().setSelectedId(2, juce::sendNotificationSync);
  EXPECT_EQ(trackVoiceVersion(), "2.0");
  EXPECT_EQ(undo().getUndoDescriptions().size(), stepsBefore + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Change Voice");
  EXPECT_TRUE(statusHost.messages.isEmpty());
  // The next new track starts with the chosen voice.
  const auto templateVoice = PluginData::findTemplateVoice(editor.settings.getNewTrackTemplate(), speakers);
  ASSERT_TRUE(templateVoice.has_value());
  EXPECT_EQ(templateVoice->voice.voiceId, 2);

  // Choosing the selected voice again makes no edit.
  box->getComboBox().setSelectedId(1, juce::dontSendNotification);
  box->getComboBox().setSelectedId(2, juce::sendNotificationSync);
  EXPECT_EQ(undo().getUndoDescriptions().size(), stepsBefore + 1);

  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(trackVoiceVersion(), "1.0");
  // The box learns of the undo through the message loop, so its selection is waited for, while the
  // track is right at once.
  EXPECT_TRUE(pumpUntil([&] { return box->getComboBox().getSelectedId() == 1; }));
  EXPECT_EQ(undo().getUndoDescriptions().size(), stepsBefore);
  EXPECT_TRUE(undo().canRedo());

  // A voice that vanished from the processor's list changes nothing.
  project.processor.setSpeakers({});
  // The menu still holds voice 2, so the notification goes out, but the voice is no longer found
  // in the processor's list. The full list is put back for the next step.
  box->getComboBox().setSelectedId(2, juce::sendNotificationSync);
  EXPECT_EQ(trackVoiceVersion(), "1.0");
  project.processor.setSpeakers(speakers);

  // Id 0 removes the Voice child from the track altogether instead of writing an empty one, and
  // has its own undo name.
  box->getComboBox().setSelectedId(0, juce::sendNotificationSync);
  EXPECT_FALSE(project.speech.getChildWithName(ids::Voice).isValid());
  EXPECT_EQ(undo().getUndoDescription(), "Reset Voice");
}

TEST_F(ChooserTest, ALanguageChangeThatClearsSentencesIsReported) {
  struct Case {
    int filledSentences;
    int chosenVoice;
    const char* message;
  };
  // Sentences once filled stay filled: the cases go up in count.
  const Case cases[] = {{1, 4, "A sentence was cleared by the language change."},
                        {3, 4, "3 sentences were cleared by the language change."},
                        {3, 2, nullptr}};
  // The first two rounds go to voice 4, of another language, and clear 1 and then 3 sentences,
  // which covers the singular and the plural text. The last keeps 3 filled sentences but goes to
  // voice 2 of the same speaker, so there is no message and no sound.
  for (const Case& c : cases) {
    for (int i = 0; i < c.filledSentences; ++i)
      track().getUtterance(i).setText("ai", std::optional<int64_t>(27'000'000LL * (i + 1)), nullptr, false, true);
    // Each round relies on the undo at the end of the one before: the change must start from voice
    // 1.
    ASSERT_EQ(trackVoiceVersion(), "1.0");
    statusHost.messages.clear();
    statusHost.kinds.clear();
    lookAndFeel.alertSounds = 0;
    auto box = makeBox();
    box->getComboBox().setSelectedId(c.chosenVoice, juce::sendNotificationSync);
    if (c.message != nullptr) {
      EXPECT_EQ(statusHost.messages, juce::StringArray({c.message}));
      EXPECT_EQ(statusHost.kinds, juce::Array<int>({StatusBar::kindNotice}));
      EXPECT_EQ(lookAndFeel.alertSounds, 1);
    } else {
      EXPECT_TRUE(statusHost.messages.isEmpty());
      EXPECT_EQ(lookAndFeel.alertSounds, 0);
    }
    ASSERT_TRUE(undo().undo());
    pumpFor(20);
  }
}

TEST_F(ChooserTest, EmptyOrForeignListsOfferNothing) {
  auto box = makeBox();
  // The only speaker given is one the box does not list, so the menu ends up empty although the
  // list is not.
  box->updateSpeakerList({speakers[2]}, 5);
  EXPECT_EQ(box->getComboBox().getNumItems(), 0);
  EXPECT_EQ(box->getComboBox().getSelectedId(), 0);
  EXPECT_EQ(box->getComboBox().getTextWhenNoChoicesAvailable(), "(Not available)");
  EXPECT_EQ(box->getComboBox().getTextWhenNothingSelected(), "Select Voice");
  EXPECT_EQ(box->getComboBox().getTooltip(), "Select Voice");
  writeSnapshot(*box, "chooser-box-nothing-selected", "voices");

  // Rebuilding with the voice id keeps the selection.
  box->updateSpeakerList(speakers, 2);
  EXPECT_EQ(box->getComboBox().getSelectedId(), 2);
  box->updateSpeakerList(speakers, 3);  // disabled: not selected
  EXPECT_EQ(box->getComboBox().getSelectedId(), 0);
}

TEST_F(ChooserTest, ATrackWhoseVoiceIsNotListedSelectsNothing) {
  // Writing with a null undo manager keeps both property changes out of the history, so the count
  // at the end shows that following the track adds no edit of its own.
  project.speech.getChildWithName(ids::Voice).setProperty(ids::version, "9.9", nullptr);
  auto box = makeBox(0);
  EXPECT_EQ(box->getComboBox().getSelectedId(), 0);
  project.speech.getChildWithName(ids::Voice).setProperty(ids::version, "2.0", nullptr);
  EXPECT_TRUE(pumpUntil([&] { return box->getComboBox().getSelectedId() == 2; }));
  EXPECT_EQ(undo().getUndoDescriptions().size(), 0);
}

TEST_F(ChooserTest, SpeakerPicturesAreLoadedOrRequestedOncePerRebuild) {
  auto box = makeBox();
  // The request is made while the box is built. Until a picture file exists the entry has no
  // image.
  ASSERT_EQ(control.pictureRequests.size(), 1u);
  EXPECT_EQ(control.pictureRequests[0].first, "https://example.com/pictures/kana.png?size=large");
  EXPECT_EQ(control.pictureRequests[0].second, "kana");
  EXPECT_EQ(box->findSpeakerEntryOf(1)->image, nullptr);
  // emma has no image address: nothing asked.
  writeSnapshot(*box, "chooser-box-default-picture", "voices");

  // The picture lies under the folder of the speaker's last voice.
  juce::Image picture(juce::Image::RGB, 40, 20, true);
  juce::Graphics(picture).fillAll(juce::Colours::red);
  juce::MemoryOutputStream png;
  juce::PNGImageFormat().writeImageToStream(picture, png);
  // The file name matches the name passed with the request, and it must be written before the
  // rebuild, which is when pictures are looked for.
  voicesFolder.getChildFile("kana").getChildFile("kana.png").replaceWithData(png.getData(), png.getDataSize());
  box->updateSpeakerList(speakers, 1);
  // Still the one request from the first build: a picture found on disk is not asked for.
  EXPECT_EQ(control.pictureRequests.size(), 1u);
  ASSERT_NE(box->findSpeakerEntryOf(1)->image, nullptr);
  const juce::Image painted = box->createComponentSnapshot(box->getLocalBounds(), true, 1.0f);
  // The pixel lies inside the painted picture. Little green tells pure red from a light
  // background, whose red could also be 255.
  EXPECT_EQ(painted.getPixelAt(54, 30).getRed(), 255);
  EXPECT_LT(painted.getPixelAt(54, 30).getGreen(), 20);
  writeSnapshot(*box, "chooser-box-own-picture", "voices");

  // A picture file beyond the size limit is not decoded (and not asked again).
  juce::MemoryBlock huge(3 * 1024 * 1024);
  voicesFolder.getChildFile("kana").getChildFile("kana.png").replaceWithData(huge.getData(), huge.getSize());
  // The rebuild has to drop the red image loaded before, and a file that is present but unusable
  // must not count as missing, which would raise the requests to 2.
  box->updateSpeakerList(speakers, 1);
  EXPECT_EQ(box->findSpeakerEntryOf(1)->image, nullptr);
  EXPECT_EQ(control.pictureRequests.size(), 1u);
}

}  // namespace
}  // namespace loquen::test
