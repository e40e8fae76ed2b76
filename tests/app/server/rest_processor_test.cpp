// The REST part of the standalone processor against curl: the API tracks
// through start and stop, the request queue, the API sentence built for a
// request, and delivery of its audio to memory and to a file.

#include "app/server/support/rest_processor_fixture.h"

#include <cmath>

namespace loquen::test {
namespace {

std::string soxiFields(const juce::File& file) {
  std::string fields;
  for (const char* option : {"-c", "-r", "-b", "-s"})
    fields += runCommand(std::string("soxi ") + option + " '" + file.getFullPathName().toStdString() +
                         "' 2>/dev/null | tr '\\n' ' '")
                  .output;
  return fields;
}

class RestProcessor : public RestProcessorTest {
 protected:
  void SetUp() override {
    RestProcessorTest::SetUp();
    installCatalogue({catalogueSpeaker("alice", "ja_JP", "alice.voice", "1.0"),
                      catalogueSpeaker("bob", "ja_JP", "bob.voice", "2.0"),
                      catalogueSpeaker("carol", "en_US", "carol.voice", "1.0")});
    installVoiceFile("alice.voice", "1.0");
    installVoiceFile("bob.voice", "2.0");
    installVoiceFile("carol.voice", "1.0");
  }
};

TEST_F(RestProcessor, ApiTracksExistExactlyWhileTheServerRuns) {
  config->setApiEnabled(false);
  startProcessor(false);
  pumpFor(100);
  EXPECT_EQ(processor->getServerState(), HttpServer::stopped);
  EXPECT_FALSE(processor->startServer());
  EXPECT_EQ(processor->getApiProject().getNumTracks(), 0);

  config->setApiEnabled(true);
  ASSERT_TRUE(processor->startServer());
  ASSERT_EQ(processor->getApiProject().getNumTracks(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SpeechTrack::fromTrack(processor->getApiProject().getTrack(i)).getName(), "API");
  // Nothing of the API project enters the user's project or its history.
  EXPECT_FALSE(processor->getUndoManager().canUndo());

  const auto id = postSynthesis(R"({"language": "ja_JP", "text": "a", "destination": "memory"})");
  processor->stopServer();
  EXPECT_EQ(processor->getApiProject().getNumTracks(), 0);
  ASSERT_TRUE(processor->startServer());
  EXPECT_EQ(call("GET", "speech-syntheses/" + id).status, 404);  // dropped at the stop
  processor->stopServer();
}

TEST_F(RestProcessor, NoServerWithoutPasswordOrSpeakers) {
  config->clearApiPassword();
  startProcessor(false);
  pumpFor(200);
  EXPECT_EQ(processor->getServerState(), HttpServer::stopped);
  EXPECT_TRUE(processor->pendingStartupMessages.empty());
}

TEST_F(RestProcessor, StartFailureOnATakenPortIsReported) {
  // Another server holds the port on both addresses.
  MemoryApiSettings other;
  TestApiServer holder(other);
  holder.start("::1", port, "127.0.0.1");
  ASSERT_EQ(holder.status(), HttpServer::running);
  startProcessor(false);
  ASSERT_TRUE(pumpUntil([this] { return !processor->pendingStartupMessages.empty(); }));
  EXPECT_EQ(processor->pendingStartupMessages.front().first, 1);
  EXPECT_EQ(processor->pendingStartupMessages.front().second, "Failed to start REST API server.");
  EXPECT_EQ(processor->getApiProject().getNumTracks(), 0);
}

TEST_F(RestProcessor, NewestQueuedFirstAndTracksKeepTheVoicesUsedLast) {
  // The test drives the queue: the message loop is not run (so neither the
  // timer nor the queue updates of new requests fire) and the scheduler is
  // stopped.
  startProcessor();
  const std::string memory = R"(, "destination": "memory"})";
  const auto first = postSynthesis(R"({"language": "ja_JP", "text": "あ")" + memory);
  const auto second = postSynthesis(R"({"language": "ja_JP", "text": "い")" + memory);
  const auto english = postSynthesis(R"({"language": "en_US", "text": "hello")" + memory);

  // The tracks got the first installed voice at the start.
  EXPECT_EQ(apiTrackVoices(), (std::vector<juce::String>{"alice", "alice", "alice"}));

  // The newest queued request is started first: English moves the last
  // track, given carol, to the front.
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(english), "running");
  EXPECT_EQ(stateOf(first), "queued");
  EXPECT_EQ(apiTrackVoices(), (std::vector<juce::String>{"carol", "alice", "alice"}));
  EXPECT_EQ(getSynthesis(english)["voice_name"].toString(), "carol_en_US");
  // Still served: the queue waits.
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(second), "queued");

  ASSERT_TRUE(synthesizePending());
  EXPECT_EQ(stateOf(english), "succeeded");
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(second), "running");
  // Japanese without a voice name: the first fitting track, moved to the front.
  EXPECT_EQ(apiTrackVoices(), (std::vector<juce::String>{"alice", "carol", "alice"}));
  EXPECT_EQ(getSynthesis(second)["voice_name"].toString(), "alice_ja_JP");

  // A named voice that no track has goes to the last track.
  ASSERT_TRUE(synthesizePending());
  const auto named =
      postSynthesis(R"({"language": "ja_JP", "text": "う", "voice_name": "bob_ja_JP", "voice_version": "2.0")" + memory);
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(named), "running");
  EXPECT_EQ(apiTrackVoices(), (std::vector<juce::String>{"bob", "alice", "carol"}));
  ASSERT_TRUE(synthesizePending());
  // And the English track is reused when English comes again, from the back.
  const auto again = postSynthesis(R"({"language": "en_US", "text": "again")" + memory);
  processor->processRequestQueue();
  EXPECT_EQ(apiTrackVoices(), (std::vector<juce::String>{"carol", "bob", "alice"}));
  ASSERT_TRUE(synthesizePending());
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(first), "running");
  EXPECT_EQ(stateOf(again), "succeeded");
  // Only the served sentence is on the API tracks.
  int sentences = 0;
  for (int i = 0; i < 3; ++i) sentences += SpeechTrack::fromTrack(processor->getApiProject().getTrack(i)).getNumClips();
  EXPECT_EQ(sentences, 1);
}

TEST_F(RestProcessor, MemoryDestinationGivesTheSentencesWavOnceComplete) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  startProcessor();
  const auto id = postSynthesis(
      R"({"language": "ja_JP", "text": "こんにちは", "destination": "memory",
          "global_parameters": {"pitch": 600, "volume": -8}, "phoneme_durations": [-1, 0.5]})");
  ASSERT_TRUE(pumpUntil([&] { return stateOf(id) == "running"; }));
  auto record = getSynthesis(id);
  EXPECT_EQ(static_cast<int>(record["progress_percentage"]), 0);
  EXPECT_EQ(call("GET", "speech-syntheses/" + id + "/wav").status, 409);

  // All six parameters are reported once the sentence is built, in API units.
  const auto parameters = record["global_parameters"];
  // The sentence keeps parameters to six decimals (its file form), so the
  // values read back are within a thousandth of a cent and of a decibel.
  EXPECT_NEAR(static_cast<double>(parameters["pitch"]), 600.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(parameters["volume"]), -8.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(parameters["speed"]), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(parameters["intonation"]), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(parameters["alp"]), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(parameters["huskiness"]), 0.0, 1e-12);
  EXPECT_EQ(record["requested_phoneme_durations"].size(), 2);
  if (haveJapanese()) {
    const auto* phonemes = record["phonemes"].getArray();
    ASSERT_NE(phonemes, nullptr);
    ASSERT_GE(phonemes->size(), 3);
    EXPECT_EQ(phonemes->getFirst().toString(), "sil");
    EXPECT_EQ(phonemes->getLast().toString(), "sil");
    EXPECT_TRUE(record["analyzed_text"].toString().startsWith("<plml>"));
  }
  {
    // The sentence carries the converted parameters.
    const juce::ScopedLock held(processor->getProjectLock());
    const Utterance sentence = processor->getSentencePlaybackUtterance();
    ASSERT_TRUE(sentence.isValid());
    EXPECT_NEAR(sentence.getGlobalParameter(GlobalParameter::kLogF0Shift), 0.34657359027997264, 5e-7);
    EXPECT_NEAR(sentence.getGlobalParameter(GlobalParameter::kC0Shift), -0.9210340371976183, 5e-7);
  }

  ASSERT_TRUE(synthesizePending(4801));
  record = getSynthesis(id);
  EXPECT_EQ(record["state"].toString(), "succeeded");
  EXPECT_EQ(static_cast<int>(record["progress_percentage"]), 100);
  const juce::File wav = testHome().getChildFile("memory.wav");
  const auto answer = call("GET", "speech-syntheses/" + id + "/wav", {}, wav.getFullPathName().toStdString());
  ASSERT_EQ(answer.status, 200);
  EXPECT_EQ(soxiFields(wav), "1 48000 16 4801 ");
  const juce::File again = testHome().getChildFile("again.wav");
  call("GET", "speech-syntheses/" + id + "/wav", {}, again.getFullPathName().toStdString());
  EXPECT_TRUE(wav.hasIdenticalContentTo(again));

  // A WAV image that cannot be made (no writer for 12 bits) fails the
  // request instead of giving empty data.
  config->setDefaultWavBitDepth(12);
  const auto unwritable = postSynthesis(R"({"language": "ja_JP", "text": "あ", "destination": "memory"})");
  ASSERT_TRUE(pumpUntil([&] { return stateOf(unwritable) == "running"; }));
  ASSERT_TRUE(synthesizePending());
  EXPECT_EQ(stateOf(unwritable), "failed");
  EXPECT_EQ(failureOf(unwritable), "The WAV data could not be made");
  EXPECT_EQ(call("GET", "speech-syntheses/" + unwritable + "/wav").status, 409);
}

TEST_F(RestProcessor, FileDestinationWritesInsideTheOutputFolderOnly) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  startProcessor();
  processor->stopServer();
  ASSERT_TRUE(processor->startServer());
  config->setDefaultWavBitDepth(24);
  const juce::File target = outputFolder.getChildFile("out.wav");
  const auto id = postSynthesis(R"({"language": "ja_JP", "text": "あ", "destination": "file", "output_file_path": ")" +
                                target.getFullPathName().toStdString() + R"("})");
  processor->processRequestQueue();
  EXPECT_FALSE(target.exists());  // nothing before the audio is complete
  ASSERT_TRUE(synthesizePending(2400));
  EXPECT_EQ(stateOf(id), "succeeded");
  EXPECT_EQ(soxiFields(target), "1 48000 24 2400 ");
  EXPECT_EQ(outputFolder.findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0);

  // A file made by someone else after the POST, overwriting not allowed: the
  // request fails and the file stays as it was.
  const juce::File later = outputFolder.getChildFile("later.wav");
  const auto refused = postSynthesis(R"({"language": "ja_JP", "text": "い", "destination": "file", "output_file_path": ")" +
                                     later.getFullPathName().toStdString() + R"("})");
  processor->processRequestQueue();
  ASSERT_TRUE(later.replaceWithText("someone else's"));
  ASSERT_TRUE(synthesizePending());
  EXPECT_EQ(stateOf(refused), "failed");
  EXPECT_EQ(failureOf(refused), "The file exists and can_overwrite_file is false");
  EXPECT_EQ(later.loadFileAsString(), "someone else's");
  EXPECT_EQ(outputFolder.findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0);
}

TEST_F(RestProcessor, TheOutputFolderOfAFreshHomeIsMadeOnFirstUse) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  startProcessor();
  processor->stopServer();
  ASSERT_TRUE(processor->startServer());
  config->setDefaultWavBitDepth(16);
  const juce::File fresh = outputFolder.getChildFile("not made yet");
  ASSERT_TRUE(config->getStore().setString("http_server_output_dir", fresh.getFullPathName()));
  ASSERT_FALSE(fresh.exists());
  const juce::File target = fresh.getChildFile("first.wav");
  const auto id = postSynthesis(R"({"language": "ja_JP", "text": "あ", "destination": "file", "output_file_path": ")" +
                                target.getFullPathName().toStdString() + R"("})");
  processor->processRequestQueue();
  ASSERT_TRUE(synthesizePending(2400));
  EXPECT_EQ(stateOf(id), "succeeded");
  EXPECT_EQ(soxiFields(target), "1 48000 16 2400 ");
}

TEST_F(RestProcessor, AudioDeviceRequestsNeedADeviceAndFinishWithPlayback) {
  startProcessor();
  processor->stopServer();
  ASSERT_TRUE(processor->startServer());
  const std::string body = R"({"language": "ja_JP", "text": "あ", "destination": "audio_device"})";
  // No device record: nothing would ever play it.
  const auto early = postSynthesis(body);
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(early), "failed");
  EXPECT_EQ(failureOf(early), "No audio device is selected");

  processor->setAudioDeviceInfo("Virtual", "Test Output");
  const auto played = postSynthesis(body);
  const auto next = postSynthesis(R"({"language": "ja_JP", "text": "い", "destination": "memory"})");
  // The memory request is newer and starts first.
  processor->processRequestQueue();
  ASSERT_TRUE(synthesizePending());
  processor->processRequestQueue();
  EXPECT_EQ(stateOf(played), "running");
  {
    const juce::ScopedLock held(processor->getProjectLock());
    const Utterance sentence = processor->getSentencePlaybackUtterance();
    ASSERT_TRUE(sentence.isValid());
    // Complete audio does not finish it: the player does.
    synthesizePending();
    EXPECT_EQ(stateOf(played), "running");
    processor->setUtteranceRequestProgress(sentence, 140);  // clamped
    processor->setUtteranceRequestProgress(sentence, 42);
    // Read under the lock: the synthesis scheduler asks for the pending
    // sentence between blocks and finishes a request it finds complete.
    EXPECT_EQ(static_cast<int>(getSynthesis(played)["progress_percentage"]), 42);
  }
  {
    const juce::ScopedLock held(processor->getProjectLock());
    processor->setUtteranceRequestProgress(processor->getSentencePlaybackUtterance(), 100);
  }
  EXPECT_EQ(stateOf(played), "succeeded");
  EXPECT_EQ(stateOf(next), "succeeded");
}

TEST_F(RestProcessor, DeletingOrFailingTheServedRequestStartsTheNext) {
  startProcessor();
  const std::string body = R"({"language": "ja_JP", "text": "あ", "destination": "memory"})";
  const auto older = postSynthesis(body);
  const auto served = postSynthesis(body);
  ASSERT_TRUE(pumpUntil([&] { return stateOf(served) == "running"; }));
  const auto started = juce::Time::getMillisecondCounter();
  EXPECT_EQ(call("DELETE", "speech-syntheses/" + served).status, 204);
  ASSERT_TRUE(pumpUntil([&] { return stateOf(older) == "running"; }, 2000));
  EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);

  // A voice that cannot be made ready fails its request at the next tick.
  const auto newest = postSynthesis(body);
  processor->voiceFails = true;
  ASSERT_TRUE(pumpUntil([&] { return stateOf(older) == "failed"; }));
  ASSERT_TRUE(pumpUntil([&] { return stateOf(newest) == "failed"; }));
  for (const auto& id : {older, newest})
    EXPECT_EQ(failureOf(id), "The voice could not be loaded or did not pass its check");
  // The list tells it too; a request that did not fail gives no reason.
  const auto list = json(call("GET", "speech-syntheses").body)["items"];
  ASSERT_TRUE(list.isArray());
  for (const auto& item : *list.getArray())
    EXPECT_EQ(item.hasProperty("failure_reason"), item["state"].toString() == "failed") << juce::JSON::toString(item);
}

TEST_F(RestProcessor, TextAnalysesCompleteInOneTick) {
  startProcessor();
  const auto post = [&](const std::string& body) {
    const auto answer = call("POST", "text-analyses", body);
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json(answer.body)["uuid"].toString().toStdString();
  };
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data was not built";
  // Markup that the analyser refuses gives nothing to speak.
  const auto refused = post(R"({"language": "ja_JP", "text": "< "})");
  ASSERT_TRUE(pumpUntil([&] { return json(call("GET", "text-analyses/" + refused).body)["state"] == "failed"; }));
  EXPECT_EQ(json(call("GET", "text-analyses/" + refused).body)["failure_reason"].toString(),
            "The text analysis gave nothing");
  const auto japanese = post(R"({"language": "ja_JP", "text": "今日は晴れです。"})");
  juce::var record;
  ASSERT_TRUE(pumpUntil([&] {
    record = json(call("GET", "text-analyses/" + japanese).body);
    return record["state"] == "succeeded";
  }));
  const juce::File markup = testHome().getChildFile("markup.xml");
  markup.replaceWithText(record["analyzed_text"].toString());
  if (haveProgram("xmllint")) {
    EXPECT_EQ(runCommand("xmllint --noout '" + markup.getFullPathName().toStdString() + "'").exitCode, 0);
  }
}

}  // namespace
}  // namespace loquen::test
