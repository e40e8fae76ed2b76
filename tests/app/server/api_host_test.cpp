// The REST test host (tools/loquen-api-host) run as its own process with a
// fresh HOME: its password is stored with --set-password, it serves the API
// from the settings it finds there, answers clients and quits on SIGTERM.

#include "app/server/support/server_test_support.h"
#include "app/support/app_test_support.h"

#include "settings/loquen_config.h"

#include <juce_cryptography/juce_cryptography.h>
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace loquen::test {
namespace {

// Runs the host program through the shell and talks to it with curl, so the tests see what a
// separate client sees: HTTP answers, output and exit status. ApiHost lays out a HOME with
// settings, one catalogued speaker and linked language data, but starts nothing; its tests do that
// themselves. ApiHostSynthesis goes further in SetUp: it installs voices through installVoices(),
// stores the password and starts the host, and ApiHostNaturalVoices changes just the voices.
// Settings, voices and catalogue are written before start(). Synthesis and analysis requests
// answer with a uuid, which the tests poll until the record reaches its final state.
const juce::File hostProgram{PLLOQUEN2_API_HOST};

juce::File languageRoot() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "language").string()));
}

// Single quotes keep spaces and $ in a path literal for sh. An apostrophe inside the path would
// end the quoting early, so paths passed here must not contain one.
std::string quoted(const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

// One host process: its HOME, its output, its pid and exit status.
class Host {
 public:
  // The parameter hides the member and has been moved from by the time files is set, hence
  // this->home. It also relies on home being declared before files, since members are initialised
  // in declaration order.
  explicit Host(juce::File home) : home(std::move(home)), files(this->home.getChildFile("host")) {
    files.createDirectory();
  }
  ~Host() { stop(); }

  // The host's user data folder below its HOME.
  juce::File userDataFolder() const { return home.getChildFile(".config/Pellaris/Kavenor Loqua/Loquen"); }

  // The password goes in as one line on standard input, and the exit code is that of the host, the
  // last command of the pipe. It stands between single quotes, so it must not contain one itself.
  int setPassword(const std::string& password) {
    return runCommand("printf '%s\\n' '" + password + "' | HOME=" + quoted(home) + " " + quoted(hostProgram) +
                      " --set-password")
        .exitCode;
  }

  // Starts the host; true once it says it listens.
  bool start(const std::string& arguments) {
    // The exec replaces the subshell with the host, so $! is the host's own pid and the SIGTERM
    // from stop() reaches it rather than a shell in between. The outer shell stays behind to wait
    // and writes the exit status to rc, which makes the presence of rc the sign that the host has
    // ended.
    const std::string script = "(HOME=" + quoted(home) + " exec " + quoted(hostProgram) + " " + arguments + " >" +
                               quoted(files.getChildFile("out")) + " 2>" + quoted(files.getChildFile("err")) +
                               ") & echo $! >" + quoted(files.getChildFile("pid")) + "; wait $!; echo $? >" +
                               quoted(files.getChildFile("rc"));
    // The script already contains quoted paths; kept in a file, it leaves a single path to quote
    // on the command line below. The trailing & there lets std::system return while the host runs
    // on.
    const juce::File scriptFile = files.getChildFile("run.sh");
    scriptFile.replaceWithText(juce::String::fromUTF8(script.c_str()));
    std::system(("sh " + quoted(scriptFile) + " &").c_str());
    // Set before the wait, so that stop() collects the exit status even when start() returns
    // false.
    running = true;
    // Waiting for rc as well ends the wait at once when the host quits early, instead of after the
    // full 20 seconds. The second look at the output then tells the two outcomes apart. Call
    // start() once per Host: an rc left by an earlier run would end the wait too soon.
    return waitFor([&] {
      return output().contains("listening on port") || files.getChildFile("rc").existsAsFile();
    }) && output().contains("listening on port");
  }

  // Sends SIGTERM and waits for the exit; the exit status, -1 on timeout.
  int stop() {
    // Makes repeated calls harmless: a test may stop the host and the destructor calls this again,
    // which just returns the stored status. That is -1 if the host was never started or did not
    // end in time.
    if (!running) return exitStatus;
    running = false;
    const juce::String pid = files.getChildFile("pid").loadFileAsString().trim();
    // The host may have ended by itself, as it does without a password. kill then fails quietly
    // and the status is still read from rc.
    if (pid.isNotEmpty()) std::system(("kill -TERM " + pid.toStdString() + " 2>/dev/null").c_str());
    // The shell creates rc before echo fills it, so the test is for content, not for existence. An
    // empty file would otherwise be read as status 0.
    if (!waitFor([&] { return files.getChildFile("rc").loadFileAsString().trim().isNotEmpty(); })) return -1;
    // The shell reports death by a signal as 128 plus its number. A host that did not handle
    // SIGTERM (15) would give 143 here, so a 0 shows that it shut down in an orderly way.
    exitStatus = files.getChildFile("rc").loadFileAsString().trim().getIntValue();
    return exitStatus;
  }

  juce::String output() const { return files.getChildFile("out").loadFileAsString(); }
  juce::String errors() const { return files.getChildFile("err").loadFileAsString(); }

 private:
  template <typename Condition>
  static bool waitFor(Condition condition, int timeoutMs = 20000) {
    // The steady clock keeps the limit correct when the system time is changed during a test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check after the deadline, for a condition that became true during the final sleep.
    return condition();
  }

  juce::File home;
  // Holds run.sh, out, err, pid and rc. It lies inside the HOME, so clearing the HOME removes the
  // traces of an earlier run too.
  juce::File files;
  bool running = false;
  int exitStatus = -1;
};

class ApiHost : public ::testing::Test {
 protected:
  // Leaves the API enabled but without a password. RefusesToServeWithoutAPassword depends on that,
  // and the tests that want answers must call setPassword() first.
  void SetUp() override {
    ASSERT_TRUE(hostProgram.existsAsFile()) << hostProgram.getFullPathName();
    ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
    hostHome = testHome().getChildFile("host-home");
    // Has to come before the Host is made, because its constructor creates a folder below this
    // one.
    hostHome.deleteRecursively();
    ASSERT_TRUE(hostHome.createDirectory());
    host = std::make_unique<Host>(hostHome);
    port = freeLoopbackPort();
    LoquenConfig settings(host->userDataFolder(), {});
    settings.setMail("user@example.org");
    settings.setApiEnabled(true);
    // The host learns its port from these settings, not from its command line; url() uses the same
    // value.
    settings.setApiListenPort(port);
    // One installed speaker: the server starts only with one.
    const juce::File voices = hostHome.getChildFile(".config/Pellaris/Kavenor Loqua/voices/Loquen");
    // The folder names are the speaker and version given in the catalogue below. The file's
    // content and the hash "0" are fillers that do for tests without synthesis; tests that speak
    // replace both.
    ASSERT_TRUE(voices.getChildFile("alice/1.0").createDirectory());
    ASSERT_TRUE(voices.getChildFile("alice/1.0/alice.voice").replaceWithText("placeholder"));
    ASSERT_TRUE(host->userDataFolder().getChildFile("voice_catalogue.json").replaceWithText(
        R"([{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "alice"},
             "voicefiles": [{"name": "alice.voice", "version": "1.0", "hash": "0"}]}}])"));
    // The program's data folder: dic/Loquen is the built language data.
    installation = testHome().getChildFile("installation");
    ASSERT_TRUE(installation.getChildFile("dic").createDirectory());
    // The link needs its parent folder dic to exist. Unlike hostHome, installation is not cleared
    // first, so true lets the link replace one left by an earlier setup.
    ASSERT_TRUE(languageRoot().createSymbolicLink(installation.getChildFile("dic/Loquen"), true));
  }

  // Signs in with the fixed password "pass-word", so a test has to store exactly that one. With -s
  // the output holds just the body or what -w asks for, and can be compared directly.
  std::string curl(const std::string& arguments) {
    return runCommand("curl -s -u user@example.org:pass-word " + arguments).output;
  }
  std::string url(const std::string& path) {
    return "'http://127.0.0.1:" + std::to_string(port) + "/api/loqua/v1/" + path + "'";
  }

  juce::File hostHome, installation;
  std::unique_ptr<Host> host;
  unsigned short port = 0;
};

TEST_F(ApiHost, RefusesToServeWithoutAPassword) {
  // The host exits by itself here, so start() returns false as soon as rc appears, and stop()
  // reads the status 1 that the host chose.
  EXPECT_FALSE(host->start("--installation-folder " + quoted(installation)));
  EXPECT_EQ(host->stop(), 1);
  EXPECT_TRUE(host->errors().contains("password")) << host->errors();
}

TEST_F(ApiHost, ServesTheApiWithTheStoredPasswordAndQuitsOnSigterm) {
  ASSERT_EQ(host->setPassword("pass-word"), 0);
  // The empty password must be refused and must also leave the stored one in place: the request
  // with "pass-word" below still expects 200.
  EXPECT_NE(host->setPassword(""), 0);
  ASSERT_TRUE(host->start("--installation-folder " + quoted(installation))) << host->errors();
  EXPECT_TRUE(host->output().contains("listening on port " + juce::String(port)));

  EXPECT_EQ(curl("-o /dev/null -w '%{http_code}' " + url("languages")), "200");
  // Calls curl directly because the curl() helper would add the right password.
  EXPECT_EQ(runCommand("curl -s -o /dev/null -w '%{http_code}' -u user@example.org:wrong " + url("languages")).output,
            "401");
  // Without a device record the default device is unknown.
  EXPECT_NE(curl(url("audio-devices/default")).find("No audio device is selected."), std::string::npos);

  // Text analysis needs the built dictionary. Without it this part is left out, while the checks
  // around it still run.
  if (languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile()) {
    const auto created = juce::JSON::parse(juce::String(
        curl("-H 'Content-Type: application/json' -d '{\"language\":\"ja_JP\",\"text\":\"晴れです。\"}' " +
             url("text-analyses"))));
    const auto id = created["uuid"].toString().toStdString();
    ASSERT_FALSE(id.empty());
    juce::var record;
    // The empty record has no state, so the loop runs at least once. It allows 200 polls 25 ms
    // apart, about 5 seconds plus the requests; a failed analysis uses them up and is then
    // reported by the check on the state.
    for (int i = 0; i < 200 && record["state"].toString() != "succeeded"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      record = juce::JSON::parse(juce::String::fromUTF8(curl(url("text-analyses/" + id)).c_str()));
    }
    EXPECT_EQ(record["state"].toString(), "succeeded");
    EXPECT_TRUE(record["analyzed_text"].toString().startsWith("<plml>"));
  }
  EXPECT_EQ(host->stop(), 0);
  // The port is free again.
  EXPECT_NE(runCommand("curl -s -o /dev/null -w '%{http_code}' " + url("languages")).output, "200");
}

// The host with the test voice installed and the test output device: real
// synthesis end to end.
class ApiHostSynthesis : public ApiHost {
 protected:
  void SetUp() override {
    ApiHost::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the setup would carry on with a half-made HOME.
    if (HasFatalFailure()) return;
    const juce::File voices = hostHome.getChildFile(".config/Pellaris/Kavenor Loqua/voices/Loquen");
    const juce::String missing = installVoices(voices);
    // Skipping in SetUp also keeps the test body from running, so voices that were not built do
    // not count as a failure.
    if (missing.isNotEmpty()) GTEST_SKIP() << missing;
    if (HasFatalFailure()) return;
    outputFolder = hostHome.getChildFile("api-output");
    ASSERT_TRUE(outputFolder.createDirectory());
    // The output folder setting has to be stored before the host starts; the file destination test
    // writes below this folder.
    LoquenConfig settings(host->userDataFolder(), {});
    ASSERT_TRUE(settings.getStore().setString("http_server_output_dir", outputFolder.getFullPathName()));
    ASSERT_EQ(host->setPassword("pass-word"), 0);
    ASSERT_TRUE(host->start("--installation-folder " + quoted(installation) + " --test-audio-device"))
        << host->errors();
  }

  // Installs the voices the host speaks with into its voice folder and
  // names them in its catalogue; what is missing for that, or empty.
  virtual juce::String installVoices(const juce::File& voices) {
    testVoice = juce::File(juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice.voice").string()));
    if (!testVoice.existsAsFile() || !languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile())
      return "the test voice or the Japanese language data was not built";
    EXPECT_TRUE(voices.getChildFile("test_voice/1.0.0").createDirectory());
    EXPECT_TRUE(testVoice.copyFileTo(voices.getChildFile("test_voice/1.0.0/test_voice.voice")));
    // The key file goes into the voice root, beside the speaker folders and not into one of them.
    EXPECT_TRUE(testVoice.getSiblingFile("voice.key").copyFileTo(voices.getChildFile("voice.key")));
    // Replaces the whole catalogue, so the placeholder speaker from the base fixture is no longer
    // listed. The hash is the MD5 of the source file, which the copy shares. Speaker and language
    // together give the voice name the API uses, here Tester_ja_JP.
    EXPECT_TRUE(host->userDataFolder().getChildFile("voice_catalogue.json").replaceWithText(
        R"([{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "Tester"},
             "voicefiles": [{"name": "test_voice.voice", "version": "1.0.0", "emotions": "normal", "hash": ")" +
        juce::MD5(testVoice).toHexString() + R"("}]}}])"));
    return {};
  }

  // Decodes as UTF-8 because answers may hold Japanese text. Text that is not JSON gives a void
  // value, whose fields read as empty strings or 0.
  juce::var json(const std::string& text) { return juce::JSON::parse(juce::String::fromUTF8(text.c_str())); }

  // Sends the body from a file, so quotes and Japanese text in it never pass through the shell.
  // Returns the uuid, or an empty string when the answer has none. Callers join their text into
  // the JSON unescaped, so it must not contain double quotes or backslashes.
  std::string post(const std::string& body) {
    const juce::File file = testHome().getChildFile("post.json");
    file.replaceWithText(juce::String::fromUTF8(body.c_str()));
    return json(curl("-H 'Content-Type: application/json' --data-binary @" + quoted(file) + " " +
                     url("speech-syntheses")))["uuid"]
        .toString()
        .toStdString();
  }

  // Polls the request until it has ended; the last record, with the
  // progress values seen while it ran.
  juce::var waitForEnd(const std::string& id, std::vector<int>* progress = nullptr) {
    juce::var record;
    // Gives up after 1200 polls 25 ms apart, about 30 seconds plus the requests, and returns the
    // last record whatever its state. Callers therefore have to check the state themselves.
    for (int i = 0; i < 1200; ++i) {
      record = json(curl(url("speech-syntheses/" + id)));
      const auto state = record["state"].toString();
      if (state == "succeeded" || state == "failed") break;
      // Values are taken in the running state alone, so the final 100 of an ended request never
      // enters the list.
      if (progress != nullptr && state == "running") progress->push_back(static_cast<int>(record["progress_percentage"]));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return record;
  }

  // Gives channels, sample rate, bits per sample and sample count, each followed by a space. Two
  // seconds of mono sound at 48 kHz read "1 48000 16 96000 ".
  std::string soxi(const juce::File& file) {
    std::string fields;
    for (const char* option : {"-c", "-r", "-b", "-s"})
      fields += runCommand(std::string("soxi ") + option + " " + quoted(file) + " 2>/dev/null | tr '\\n' ' '").output;
    return fields;
  }

  juce::File testVoice, outputFolder;
};

TEST_F(ApiHostSynthesis, MemoryFileAndDeviceDestinations) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  const std::string text = "今日は晴れです。";

  // Memory: the WAV of the whole sentence, the same bytes twice.
  const auto memory = post(R"({"language": "ja_JP", "text": ")" + text + R"(", "destination": "memory"})");
  const auto record = waitForEnd(memory);
  ASSERT_EQ(record["state"].toString(), "succeeded") << juce::JSON::toString(record);
  const juce::File wav = testHome().getChildFile("memory.wav");
  EXPECT_EQ(curl("-o " + quoted(wav) + " -w '%{content_type}' " + url("speech-syntheses/" + memory + "/wav")),
            "audio/wav");
  const auto samples = static_cast<double>(record["duration"]) * 48000.0;
  const auto fields = soxi(wav);
  // Cuts off the sample count. In "1 48000 16 96000 " the search starts before the trailing space
  // and finds the one at index 10, so the first 11 characters, "1 48000 16 ", remain.
  EXPECT_EQ(fields.substr(0, fields.rfind(' ', fields.size() - 2) + 1), "1 48000 16 ");
  // From the same space on, " 96000 " is left, and stod skips the blank in front. With a duration
  // of 2.0 the expected value is 2.0 * 48000 = 96000, give or take one sample.
  EXPECT_NEAR(std::stod(fields.substr(fields.rfind(' ', fields.size() - 2))), samples, 1.0) << fields;
  const juce::File again = testHome().getChildFile("again.wav");
  curl("-o " + quoted(again) + " " + url("speech-syntheses/" + memory + "/wav"));
  EXPECT_TRUE(wav.hasIdenticalContentTo(again));
  const auto* phonemes = record["phonemes"].getArray();
  ASSERT_NE(phonemes, nullptr);
  EXPECT_EQ(phonemes->getFirst().toString(), "sil");
  EXPECT_EQ(phonemes->getLast().toString(), "sil");
  EXPECT_GE(record["global_parameters"].getDynamicObject()->getProperties().size(), 6);

  // An independent client runs the same flow.
  const auto flow = runClient("synthesis_flow.py", std::to_string(port) + " user@example.org pass-word '晴れ'");
  EXPECT_EQ(flow.exitCode, 0) << flow.output;

  // File: written whole inside the output folder, no temporary left.
  const juce::File target = outputFolder.getChildFile("out.wav");
  const auto file = post(R"({"language": "ja_JP", "text": ")" + text + R"(", "destination": "file", "output_file_path": ")" +
                         target.getFullPathName().toStdString() + R"("})");
  EXPECT_EQ(waitForEnd(file)["state"].toString(), "succeeded");
  EXPECT_EQ(soxi(target).substr(0, 11), "1 48000 16 ");
  EXPECT_EQ(outputFolder.findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0);

  // The audio device: progress below 100 while playing, then 100.
  const auto device = json(curl(url("audio-devices/default")));
  EXPECT_EQ(device["device_type"].toString(), "Test Output");
  EXPECT_EQ(device["device_name"].toString(), "Test Output Device");
  std::vector<int> progress;
  const auto played = post(R"({"language": "ja_JP", "text": ")" + text + R"(", "destination": "audio_device"})");
  const auto end = waitForEnd(played, &progress);
  EXPECT_EQ(end["state"].toString(), "succeeded");
  EXPECT_EQ(static_cast<int>(end["progress_percentage"]), 100);
  // Every value seen while running is below 100 (a loaded machine may see
  // none between two polls of a short sentence).
  for (const int value : progress) EXPECT_LE(value, 99);
  // Progress may stand still but not go back: 10, 10, 45 passes and 45, 10 does not. An empty list
  // counts as sorted.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // The voice: its default style weights, loaded from the checked file.
  const auto voice = json(curl(url("voices/Tester_ja_JP/1.0.0")));
  EXPECT_NE(voice["default_style_weights"].getArray(), nullptr) << juce::JSON::toString(voice);
  EXPECT_EQ(host->stop(), 0);
}

TEST_F(ApiHost, PlaysASpeechSynthesisOnTheTestOutputDevice) {
  const juce::File testVoice(juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice.voice").string()));
  if (!testVoice.existsAsFile() || !languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile())
    GTEST_SKIP() << "the test voice or the Japanese language data was not built";
  // The speaker's voice is the synthetic test voice, with its digest.
  const juce::File voices = hostHome.getChildFile(".config/Pellaris/Kavenor Loqua/voices/Loquen");
  // Overwrites the placeholder under the same name, so the catalogue below differs from the base
  // one in its hash alone.
  ASSERT_TRUE(testVoice.copyFileTo(voices.getChildFile("alice/1.0/alice.voice")));
  ASSERT_TRUE(testVoice.getSiblingFile("voice.key").copyFileTo(voices.getChildFile("voice.key")));
  // md5sum prints the digest, then blanks and the path. The length check that follows catches a
  // failed command, whose output would not be 32 characters long.
  const juce::String digest = juce::String(runCommand("md5sum " + quoted(testVoice)).output).upToFirstOccurrenceOf(" ", false, false);
  ASSERT_EQ(digest.length(), 32);
  ASSERT_TRUE(host->userDataFolder().getChildFile("voice_catalogue.json").replaceWithText(
      R"([{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "alice"},
           "voicefiles": [{"name": "alice.voice", "version": "1.0", "hash": ")" + digest + R"("}]}}])"));
  ASSERT_EQ(host->setPassword("pass-word"), 0);
  ASSERT_TRUE(host->start("--test-audio-device --installation-folder " + quoted(installation))) << host->errors();

  const auto created = juce::JSON::parse(juce::String(curl(
      "-H 'Content-Type: application/json' -d '{\"language\":\"ja_JP\",\"text\":\"今日は晴れです。\","
      "\"destination\":\"audio_device\"}' " + url("speech-syntheses"))));
  const auto id = created["uuid"].toString().toStdString();
  ASSERT_FALSE(id.empty()) << host->errors();
  // Synthesised, then played at real-time pace: the progress passes through
  // values between 0 and 100 before the request succeeds.
  juce::var record;
  // Needs at least one poll to fall within the playback. The polls are 25 ms apart, far less than
  // a spoken sentence lasts.
  bool sawPlaybackProgress = false;
  for (int i = 0; i < 800 && record["state"].toString() != "succeeded"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    record = juce::JSON::parse(juce::String::fromUTF8(curl(url("speech-syntheses/" + id)).c_str()));
    // A missing field converts to 0 and so does not count as playback progress.
    const int progress = static_cast<int>(record["progress_percentage"]);
    if (progress > 0 && progress < 100) sawPlaybackProgress = true;
  }
  EXPECT_EQ(record["state"].toString(), "succeeded") << juce::JSON::toString(record);
  EXPECT_EQ(static_cast<int>(record["progress_percentage"]), 100);
  EXPECT_TRUE(sawPlaybackProgress);
  EXPECT_EQ(host->stop(), 0);
}

// The host with the two natural voices the build converts installed as
// scripts/run_editor.sh installs them: each sentence spoken through the REST
// API into memory lasts as long as loquen-cli's WAV of it with the same voice.
class ApiHostNaturalVoices : public ApiHostSynthesis {
 protected:
  // Returns at the first voice that was not built, before the catalogue is written; SetUp then
  // skips the test, so the partly filled folder is not used.
  juce::String installVoices(const juce::File& voices) override {
    const juce::File real(juce::String(plloquen2::test::RealVoiceDir().string()));
    juce::StringArray entries;
    for (const auto& [speaker, language] : kVoices) {
      const juce::File file = real.getChildFile(juce::String(speaker) + ".voice");
      if (!file.existsAsFile()) return file.getFullPathName() + " was not built";
      EXPECT_TRUE(voices.getChildFile(juce::String(speaker) + "/1.0").createDirectory());
      EXPECT_TRUE(file.copyFileTo(voices.getChildFile(juce::String(speaker) + "/1.0/" + speaker + ".voice")));
      // One catalogue object per voice. They are joined with commas inside a single pair of
      // brackets below, so both voices end up in one array.
      entries.add(juce::String(R"({"voices": {"language": {"name": ")") + language +
                  R"("}, "type": {"id": 2}, "speaker": {"name": ")" + speaker +
                  R"("}, "voicefiles": [{"name": ")" + speaker + R"(.voice", "version": "1.0", "hash": ")" +
                  juce::MD5(file).toHexString() + R"("}]}})");
    }
    if (!languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile() ||
        !languageRoot().getChildFile("en_US").isDirectory())
      return "the Japanese or the English language data was not built";
    EXPECT_TRUE(real.getChildFile("voice.key").copyFileTo(voices.getChildFile("voice.key")));
    EXPECT_TRUE(host->userDataFolder().getChildFile("voice_catalogue.json").replaceWithText(
        "[" + entries.joinIntoString(",") + "]"));
    return {};
  }

  // The first name serves as file name, folder and catalogue speaker at once. Joined with the
  // language it is the name used in requests, such as cmu_us_slt_arctic_hts_en_US, so a change
  // here must be carried over to the test's cases.
  static constexpr std::pair<const char*, const char*> kVoices[] = {{"tohoku-f01-neutral", "ja_JP"},
                                                                    {"cmu_us_slt_arctic_hts", "en_US"}};
};

TEST_F(ApiHostNaturalVoices, EachSentenceLastsAsLongAsTheToolsWavOfIt) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  const juce::File cli(juce::String((plloquen2::test::BinaryDir() / "tools" / "loquen-cli" / "loquen-cli").string()));
  ASSERT_TRUE(cli.existsAsFile());
  const struct {
    const char* language;
    const char* voice;
    const char* text;
  } cases[] = {
      {"ja_JP", "", "今日は晴れです。"},  // the only Japanese voice, chosen without a name
      {"en_US", "cmu_us_slt_arctic_hts_en_US", "Hello, the weather is fine today."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // An empty voice leaves the whole field out rather than sending an empty name. Otherwise this
    // is the text , "voice_name": "cmu_us_slt_arctic_hts_en_US", with its leading comma, ready to
    // follow the text field.
    const std::string name = *c.voice != 0 ? std::string(R"(, "voice_name": ")") + c.voice + "\"" : "";
    const auto id = post(std::string(R"({"language": ")") + c.language + R"(", "text": ")" + c.text + "\"" + name +
                         R"(, "destination": "memory"})");
    ASSERT_FALSE(id.empty()) << host->errors();
    const auto record = waitForEnd(id);
    ASSERT_EQ(record["state"].toString(), "succeeded") << juce::JSON::toString(record);
    const juce::File rest = testHome().getChildFile(juce::String(c.language) + "-rest.wav");
    EXPECT_EQ(curl("-o " + quoted(rest) + " -w '%{content_type}' " + url("speech-syntheses/" + id + "/wav")),
              "audio/wav");
    const juce::File tool = testHome().getChildFile(juce::String(c.language) + "-cli.wav");
    // The sentence stands between single quotes on the command line, so the texts in cases must
    // not contain an apostrophe. Error output is merged in for the failure message.
    const auto spoken = runCommand(quoted(cli) + " synth --locale " + c.language + " --out " + quoted(tool) + " '" +
                                   c.text + "' 2>&1");
    ASSERT_EQ(spoken.exitCode, 0) << spoken.output;
    const auto seconds = [](const juce::File& file) {
      return std::stod(runCommand("soxi -D " + quoted(file)).output);
    };
    EXPECT_EQ(soxi(rest).substr(0, 11), "1 48000 16 ");
    // Compares the ratio, so the tolerance of 1% grows with the sentence: against 2.50 s, 2.52 s
    // passes (1.008) and 2.55 s fails (1.02).
    EXPECT_NEAR(seconds(rest) / seconds(tool), 1.0, 0.01) << seconds(rest) << " s against " << seconds(tool) << " s";
  }
  EXPECT_EQ(host->stop(), 0);
}

}  // namespace
}  // namespace loquen::test
