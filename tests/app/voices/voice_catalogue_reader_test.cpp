#include <gtest/gtest.h>

#include "voices/voice_catalogue_reader.h"

namespace loquen {
namespace {

juce::var parse(const char* json) {
  juce::var value;
  EXPECT_TRUE(juce::JSON::parse(juce::String::fromUTF8(json), value).wasOk()) << json;
  return value;
}

TEST(VoiceCatalogueReader, SpeakersVoicesAndIdsInReadingOrder) {
  const auto speakers = VoiceCatalogue::readCatalogue(parse(R"([
    {"voices": {"name": "Product", "image": "img", "language": {"name": "ja_JP"}, "type": {"id": 2},
       "lower_note_number": 60, "upper_note_number": 48, "lower_bpm": 80,
       "label": ["a", 3, "b"],
       "speaker": {"name": "kana", "name_for_url": "kana-url", "released_at": "2024-01-02T03:04:05Z",
         "speakerinformations": [{"language": {"name": "en_US"}, "name": "Kana", "description": "d"},
                                 {"language": {"name": "ja_JP"}, "name": "x"}]},
       "voicefiles": [
         {"name": "kana.voice", "version": "1.0", "hash": "AB", "emotions": "a;;b", "emotion_colors": "",
          "voicelibraries": [{"name": "lib.dll", "version": "1", "hash": "h1"},
                             {"name": "lib.SO", "version": "2", "hash": "h2"},
                             {"name": "lib.so", "version": "3", "hash": "h3"}],
          "vocoderfiles": [{"name": "v.voc", "version": "2", "label": "L", "vocoderlibraries": {"name": "v.dll", "version": "9", "hash": "vh"}}],
          "special_symbols": [{"name": "s", "symbol_group": {"symbols": "x,y"}}],
          "sub_languages": [{"name": "en_US"}, {"name": 1}]},
         {"name": "kana2.voice", "version": "1.0", "emotions": "a;",
          "voicelibraries": [{"name": "x.so", "version": "1"}]}]}},
    {"voices": {"name": "Other", "speaker": {"name_for_url": "no-name"}, "voicefiles": [{"name": "z", "version": "1"}]}},
    {"voices": {"speaker": {"name": "ren"}, "type": {"id": 2}, "voicefiles": [{"name": "kana.voice", "version": "1.0"}, {}]}},
    {"something": 1}
  ])"), {});
  ASSERT_EQ(speakers.size(), 4u);
  const SpeakerInformation_V2& kana = speakers[0];
  EXPECT_EQ(kana.speakerType, 2);
  EXPECT_EQ(kana.speakerName, "kana");
  EXPECT_EQ(kana.nameForUrl, "kana-url");
  EXPECT_EQ(kana.productName, "Product");
  EXPECT_EQ(kana.language, "ja_JP");
  EXPECT_EQ(kana.noteRange, juce::Range<int>(60, 60));
  EXPECT_TRUE(kana.tempoRange.isEmpty());  // "upper_bpm" missing
  EXPECT_EQ(kana.labels, juce::StringArray({"a", "b"}));
  ASSERT_EQ(kana.localizedInfos.size(), 1u);
  EXPECT_EQ(kana.localizedInfos[0].name, "Kana");
  EXPECT_EQ(kana.releaseTime.toISO8601(false).substring(0, 4), "2024");

  ASSERT_EQ(kana.voices.size(), 2u);
  const VoiceInformation_V2& voice = kana.voices[0];
  EXPECT_EQ(voice.voiceId, 1);
  EXPECT_EQ(kana.voices[1].voiceId, 2);
  EXPECT_EQ(voice.emotions, juce::StringArray({"a", "", "b"}));
  EXPECT_TRUE(voice.emotionColours.isEmpty());
  EXPECT_EQ(kana.voices[1].emotions, juce::StringArray({"a", ""}));
  EXPECT_EQ(voice.libraryFileName, "lib.so");  // not ".dll", not ".SO"
  EXPECT_EQ(voice.libraryVersion, "3");
  EXPECT_EQ(voice.libraryHash, "h3");
  EXPECT_EQ(kana.voices[1].libraryFileName, "");  // the only entry lacks "hash"
  ASSERT_EQ(voice.vocoders.size(), 1u);
  EXPECT_EQ(voice.vocoders[0].label, "L");
  EXPECT_EQ(voice.vocoders[0].libraryFileName, "v.dll");  // one object: taken whatever its extension
  ASSERT_EQ(voice.specialSymbols.size(), 1u);
  EXPECT_EQ(voice.specialSymbols[0].symbols, juce::StringArray({"x", "y"}));
  EXPECT_EQ(voice.subLanguages, juce::StringArray({"en_US"}));

  // A speaker without "name": only the product name, no voices read.
  EXPECT_EQ(speakers[1].productName, "Other");
  EXPECT_TRUE(speakers[1].voices.empty());
  // The same name and version under another speaker share the id; an empty
  // voice has id 0.
  ASSERT_EQ(speakers[2].voices.size(), 2u);
  EXPECT_EQ(speakers[2].voices[0].voiceId, 1);
  EXPECT_EQ(speakers[2].voices[1].voiceId, 0);
  EXPECT_EQ(speakers[3].speakerType, 0);
  EXPECT_TRUE(speakers[3].voices.empty());
}

TEST(VoiceCatalogueReader, FileKeepsSpeakerTypeTwoAndRefusesWhatIsNoCatalogue) {
  const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("catalogue-test");
  folder.deleteRecursively();
  folder.createDirectory();
  const juce::File file = folder.getChildFile("voice_catalogue.json");
  file.replaceWithText(R"([{"voices": {"type": {"id": 2}, "speaker": {"name": "a"}}},
                           {"voices": {"type": {"id": 1}, "speaker": {"name": "b"}}}])");
  const auto speakers = VoiceCatalogue::readCatalogueFile(file, {});
  ASSERT_EQ(speakers.size(), 1u);
  EXPECT_EQ(speakers[0].speakerName, "a");
  // Ids start again at 1 for each catalogue read.
  file.replaceWithText(R"([{"voices": {"type": {"id": 2}, "speaker": {"name": "a"}, "voicefiles": [{"name": "q", "version": "1"}]}}])");
  EXPECT_EQ(VoiceCatalogue::readCatalogueFile(file, {})[0].voices[0].voiceId, 1);

  file.replaceWithText("{not json");
  EXPECT_TRUE(VoiceCatalogue::readCatalogueFile(file, {}).empty());
  EXPECT_TRUE(VoiceCatalogue::readCatalogueFile(folder.getChildFile("absent.json"), {}).empty());
  const juce::File fifo = folder.getChildFile("fifo.json");
  ASSERT_EQ(std::system(("mkfifo '" + fifo.getFullPathName() + "'").toRawUTF8()), 0);
  EXPECT_TRUE(VoiceCatalogue::readCatalogueFile(fifo, {}).empty());  // and returns at once
  folder.deleteRecursively();
}

}  // namespace
}  // namespace loquen
