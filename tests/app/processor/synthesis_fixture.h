#pragma once

// The synthetic test voice installed as the catalogue would install it, and
// speech tracks on it whose sentences are set through the data model (so
// their analysis and original durations come from the real engine).

#include <juce_cryptography/juce_cryptography.h>

#include <filesystem>

#include "app/support/app_test_support.h"
#include "constants/folder_constants.h"
#include "data/project_tree.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "processor/loquen_processor.h"
#include "support/test_support.h"

namespace loquen::test {

inline juce::File testVoiceFile() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice.voice").string()));
}

inline bool haveSynthesisData() {
  return testVoiceFile().existsAsFile() &&
         getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8").isDirectory();
}

inline constexpr const char* kTestSpeaker = "Tester";
inline constexpr const char* kTestVoiceName = "test_voice.voice";
inline constexpr const char* kTestVoiceVersion = "1.0.0";

// Copies the test voice and its key into the voices folder and gives the
// processor a catalogue with it; `hash` replaces the file's MD5 when set.
inline void installTestVoice(LoquenProcessor& processor, const juce::String& hash = {}) {
  const FolderTable& folders = getFolders();
  const juce::File directory = folders.voicesFolder.getChildFile("test_voice").getChildFile(kTestVoiceVersion);
  directory.createDirectory();
  testVoiceFile().copyFileTo(directory.getChildFile(kTestVoiceName));
  testVoiceFile().getSiblingFile("voice.key").copyFileTo(folders.voicesFolder.getChildFile("voice.key"));
  SpeakerInformation_V2 speaker;
  speaker.speakerType = 2;
  speaker.speakerName = kTestSpeaker;
  speaker.language = "ja_JP";
  // The folders the voice is looked for in, as the catalogue reader sets them.
  VoiceInformation_V2 voice(VoiceFileRecord{juce::File(), folders.voicesFolder, juce::File(), folders.vocoderFolder});
  voice.voiceId = 1;
  voice.fileName = kTestVoiceName;
  voice.version = kTestVoiceVersion;
  voice.hash = hash.isNotEmpty() ? hash : juce::MD5(testVoiceFile()).toHexString();
  voice.emotions = {"normal"};
  speaker.voices.push_back(voice);
  processor.setSpeakers({speaker});
}

inline juce::File installedVoiceFile() {
  return getFolders()
      .voicesFolder.getChildFile("test_voice")
      .getChildFile(kTestVoiceVersion)
      .getChildFile(kTestVoiceName);
}

// Texts written in the source as UTF-8.
inline juce::StringArray utf8Texts(std::initializer_list<const char*> texts) {
  juce::StringArray list;
  for (const char* text : texts) list.add(juce::String::fromUTF8(text));
  return list;
}

// A Japanese track on the test voice, without sentences.
inline juce::ValueTree testVoiceTrack() {
  juce::ValueTree track(ids::Track);
  track.setProperty(ids::lang, "ja_JP", nullptr);
  juce::ValueTree voice(ids::Voice);
  voice.setProperty(ids::speaker, kTestSpeaker, nullptr);
  voice.setProperty(ids::name, kTestVoiceName, nullptr);
  voice.setProperty(ids::version, kTestVoiceVersion, nullptr);
  track.appendChild(voice, nullptr);
  return track;
}

// Appends a speech track on the test voice with one sentence per text,
// placed one after the other from `firstStart` seconds.
inline juce::ValueTree addSpeechTrack(LoquenProcessor& processor, const juce::String& name,
                                      const juce::StringArray& texts, double firstStart = 0.0,
                                      juce::UndoManager* um = nullptr) {
  juce::ValueTree track = testVoiceTrack();
  track.setProperty(ids::name, name, nullptr);
  juce::ValueTree clips(ids::Clips);
  for (int i = 0; i < texts.size(); ++i) clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  track.appendChild(clips, nullptr);
  {
    const juce::ScopedLock held(processor.getProjectLock());
    juce::ValueTree root = processor.getProjectHolder().getChild(0);
    juce::ValueTree tracks = root.getChildWithName(ids::Tracks);
    if (!tracks.isValid()) {
      tracks = juce::ValueTree(ids::Tracks);
      root.appendChild(tracks, nullptr);
    }
    tracks.appendChild(track, nullptr);
  }
  double start = firstStart;
  for (int i = 0; i < texts.size(); ++i) {
    const Utterance sentence(
        DataNode::fromTree(&processor, clips.getChild(i), ids::Utterance, &processor.getProjectLock()));
    sentence.setText(texts[i], secondsToTicks(start), um, false, false);
    start += static_cast<double>(sentence.getDuration()) / 27'000'000.0 + 0.25;
  }
  return track;
}

// The sentence's cached audio once complete; null when it is not complete
// within `ms`.
inline std::shared_ptr<ClipAudioBuffer> waitForAudio(LoquenProcessor& processor, const juce::ValueTree& utterance,
                                                     int ms = 30000) {
  std::shared_ptr<ClipAudioBuffer> complete;
  pumpUntil(
      [&] {
        const juce::ScopedLock held(processor.getAudioCacheManager().getLock());
        const auto source = processor.getAudioCacheManager().getSourceAudio(utterance).first;
        if (source != nullptr && source->samples.getNumSamples() > 0 &&
            source->validEnd == source->samples.getNumSamples())
          complete = std::make_shared<ClipAudioBuffer>(*source);
        return complete != nullptr;
      },
      ms);
  return complete;
}

}  // namespace loquen::test
