#pragma once

// The standalone processor with its REST part on a free loopback port, its
// settings and voice catalogue in the test's home folder, and curl as the
// client. The Japanese analyser is the engine's real one when the language
// data is built; the synthesis scheduler's work is done by the test, which
// stores a sentence's audio in the cache itself: the processor's own
// scheduler is stopped once the processor is made, so no other thread takes
// part in the queue steps a test drives.

#include "app/server/support/server_test_support.h"
#include "app/support/app_test_support.h"

#include "constants/folder_constants.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "processor/loquen_text_analyzer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace loquen::test {

inline juce::File languageRoot() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "language").string()));
}

inline bool haveJapanese() { return languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile(); }
inline bool haveEnglish() { return languageRoot().getChildFile("en_US").isDirectory(); }

// A voice catalogue entry for a speaker with one voice file.
inline juce::String catalogueSpeaker(const juce::String& speaker, const juce::String& language,
                                     const juce::String& file, const juce::String& version,
                                     const juce::String& hash = "0") {
  return R"({"voices": {"language": {"name": ")" + language + R"("}, "type": {"id": 2}, "speaker": {"name": ")" +
         speaker + R"("}, "voicefiles": [{"name": ")" + file + R"(", "version": ")" + version +
         R"(", "hash": ")" + hash + R"(", "emotions": "normal"}]}})";
}

// Writes the catalogue into the user data folder and installs every voice
// file it names with the given content (a placeholder unless a real voice is
// given).
inline void installCatalogue(const juce::StringArray& speakers) {
  const FolderTable& folders = getFolders();
  folders.userDataFolder.createDirectory();
  ASSERT_TRUE(folders.userDataFolder.getChildFile("voice_catalogue.json")
                  .replaceWithText("[" + speakers.joinIntoString(",") + "]"));
}

inline void installVoiceFile(const juce::String& file, const juce::String& version, const juce::File& content = {}) {
  const juce::File folder =
      getFolders().voicesFolder.getChildFile(file.upToLastOccurrenceOf(".", false, false)).getChildFile(version);
  ASSERT_TRUE(folder.createDirectory());
  const juce::File target = folder.getChildFile(file);
  if (content.existsAsFile())
    ASSERT_TRUE(content.copyFileTo(target));
  else
    ASSERT_TRUE(target.replaceWithText("placeholder"));
}

class RestTestProcessor : public LoquenStandaloneProcessor {
 public:
  RestTestProcessor(LoquenConfig* settings, juce::AudioDeviceManager* devices = nullptr)
      : LoquenStandaloneProcessor(settings, nullptr, devices) {}

  std::atomic<bool> voiceFails{false};
  bool hasUtteranceSynthesisFailed(const juce::ValueTree&) override { return voiceFails; }
  using LoquenProcessor::stopSynthesisScheduler;

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    if (locale == "en_US") return haveEnglish() ? std::make_unique<EnTextAnalyzer>(false, languageRoot()) : nullptr;
    if (!haveJapanese()) return nullptr;
    return std::make_unique<JaTextAnalyzer>(false, languageRoot());
  }
};

class RestProcessorTest : public ::testing::Test {
 protected:
  static constexpr const char* mail = "user@example.org";
  static constexpr const char* password = "s3cret-pass";

  void SetUp() override {
    ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
    // Every case starts from an empty home (settings, catalogue, voices and
    // output files), also when cases are repeated or shuffled in one run.
    for (const auto& child : testHome().findChildFiles(juce::File::findFilesAndDirectories, false))
      ASSERT_TRUE(child.deleteRecursively()) << child.getFullPathName();
    config = std::make_unique<LoquenConfig>();
    port = freeLoopbackPort();
    config->setMail(mail);
    ASSERT_TRUE(config->setApiPassword(password));
    config->setApiEnabled(true);
    config->setApiListenPort(port);
    outputFolder = testHome().getChildFile("api-output");
    ASSERT_TRUE(outputFolder.createDirectory());
    ASSERT_TRUE(config->getStore().setString("http_server_output_dir", outputFolder.getFullPathName()));
  }

  void TearDown() override {
    // As the application does: the server thread ends before the processor
    // begins to be taken apart.
    if (processor) processor->stopServer();
    processor.reset();
    config.reset();
  }

  // Makes the processor; it starts the server from the message loop.
  void startProcessor(bool waitForServer = true) {
    processor = std::make_unique<RestTestProcessor>(config.get());
    processor->stopSynthesisScheduler();
    if (waitForServer) {
      ASSERT_TRUE(pumpUntil([this] { return processor->getServerState() == HttpServer::running; }))
          << "the server did not start";
    }
  }

  struct Answer {
    int status = 0;
    std::string body;
  };

  // One request with curl; the body of the answer and its status.
  Answer call(const std::string& method, const std::string& path, const std::string& body = {},
              const std::string& outputFile = {}) {
    std::string command = "curl -s -u '" + std::string(mail) + ":" + password + "' -X " + method;
    if (!body.empty()) {
      const juce::File bodyFile = testHome().getChildFile("body.json");
      bodyFile.replaceWithText(juce::String::fromUTF8(body.c_str()));
      command += " -H 'Content-Type: application/json' --data-binary @'" + bodyFile.getFullPathName().toStdString() + "'";
    }
    const juce::File out = outputFile.empty() ? testHome().getChildFile("answer.bin") : juce::File(outputFile);
    command += " -o '" + out.getFullPathName().toStdString() + "' -w '%{http_code}' 'http://127.0.0.1:" +
               std::to_string(port) + "/api/loqua/v1/" + path + "'";
    const auto result = runCommand(command);
    Answer answer;
    answer.status = std::atoi(result.output.c_str());
    juce::MemoryBlock bytes;
    out.loadFileAsData(bytes);
    answer.body = bytes.toString().toStdString();
    return answer;
  }

  juce::var json(const std::string& text) { return juce::JSON::parse(juce::String::fromUTF8(text.c_str())); }

  // Posts a speech synthesis; its id.
  std::string postSynthesis(const std::string& body) {
    const auto answer = call("POST", "speech-syntheses", body);
    EXPECT_EQ(answer.status, 201) << answer.body;
    return json(answer.body)["uuid"].toString().toStdString();
  }

  juce::var getSynthesis(const std::string& id) {
    const auto answer = call("GET", "speech-syntheses/" + id);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return json(answer.body);
  }

  // The reason a failed speech synthesis gives; empty when it gives none.
  std::string failureOf(const std::string& id) {
    return getSynthesis(id)["failure_reason"].toString().toStdString();
  }

  juce::String stateOf(const std::string& id) { return getSynthesis(id)["state"].toString(); }

  // What the synthesis scheduler does for the REST sentence: asks for it,
  // stores complete audio of `samples` samples for it, asks again (which
  // delivers the request).
  bool synthesizePending(int samples = 4800) {
    const juce::ScopedLock held(processor->getProjectLock());
    const Utterance sentence = processor->LoquenProcessorImpl::HttpServerImplCore::getPendingApiUtterance();
    if (!sentence.isValid()) return false;
    auto audio = std::make_shared<ClipAudioBuffer>();
    audio->samples.setSize(1, samples);
    for (int i = 0; i < samples; ++i) audio->samples.setSample(0, i, 0.25f * std::sin(0.03f * static_cast<float>(i)));
    audio->sampleRate = 48000.0;
    audio->validStart = 0;
    audio->validEnd = samples;
    processor->getAudioCacheManager().setAudio(sentence.getTree(), audio, 0);
    return !processor->LoquenProcessorImpl::HttpServerImplCore::getPendingApiUtterance().isValid();
  }

  std::vector<juce::String> apiTrackVoices() {
    std::vector<juce::String> voices;
    const PluginData& project = processor->getApiProject();
    const juce::ScopedLock held(processor->getProjectLock());
    for (int i = 0; i < project.getNumTracks(); ++i) {
      const auto voice = SpeechTrack::fromTrack(project.getTrack(i)).getVoiceInformation();
      voices.push_back(voice ? voice->speaker.speakerName : juce::String("-"));
    }
    return voices;
  }

  std::unique_ptr<LoquenConfig> config;
  std::unique_ptr<RestTestProcessor> processor;
  unsigned short port = 0;
  juce::File outputFolder;
};

}  // namespace loquen::test
