// The speaking commands of loquen-cli run as a user runs them: "synth" into
// a WAV file sox reads, with its options, and "params" printing the log F0
// of every frame; bad options and missing data give clear refusals.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// Drives the built tool through a shell and checks exit status, message text and the files left in
// a temporary folder that each test gets for itself. Most runs use the synthetic voice, whose
// constant pitch gives an exact expected value, and a short sentence that keeps them quick. The
// refusal tests run tables of cases and look for a fragment of each message, then check that
// nothing was written. The last test goes further and stops the tool with a signal in the middle
// of its work.
const char kSentence[] = "今日は晴れです。";

fs::path Tool() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }

// The synthetic test voice, named explicitly: its flat 200 Hz pitch is what
// these tests check (the commands' default voice is the converted one).
std::string TestVoice() {
  const fs::path dir = BinaryDir() / "test-voice";
  // The blanks at both ends let callers join this directly between a command and its next
  // argument.
  return " --voice " + ShellQuote((dir / "test_voice.voice").string()) + " --key-file " +
         ShellQuote((dir / "voice.key").string()) + " ";
}

// The arguments reach the shell as they are, so callers quote paths themselves; kSentence holds no
// blank or shell character and passes bare as one word. Messages on standard error end up in the
// same output.
CommandResult Cli(const std::string& arguments) {
  return RunCommand(ShellQuote(Tool().string()) + " " + arguments + " 2>&1");
}

// Reads the number at the start of the text and ignores what follows, such as soxi's newline. Text
// that does not start with a number gives 0.0.
double Number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

class LoquenCliSpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Tool()) || !fs::exists(BinaryDir() / "test-voice" / "test_voice.voice") ||
        !fs::exists(BinaryDir() / "language" / "ja_JP.UTF-8" / "sys.dic")) {
      GTEST_SKIP() << "loquen-cli, the test voice or the Japanese language data was not built";
    }
  }
  TempDir dir;
};

TEST_F(LoquenCliSpeechTest, SynthWritesAWavFileWithItsOptions) {
  PLLOQUEN2_REQUIRE_TOOL("soxi");
  const fs::path plain = dir / "plain.wav";
  ASSERT_EQ(Cli("synth" + TestVoice() + "--out " + ShellQuote(plain.string()) + " " + kSentence).exitCode, 0);
  EXPECT_EQ(RunCommand("soxi -r " + ShellQuote(plain.string())).output, "48000\n");
  EXPECT_EQ(RunCommand("soxi -b " + ShellQuote(plain.string())).output, "16\n");
  const double seconds = Number(RunCommand("soxi -D " + ShellQuote(plain.string())).output);
  EXPECT_GT(seconds, 0.5);

  const fs::path changed = dir / "changed.wav";
  const CommandResult result = Cli("synth" + TestVoice() + "--out " + ShellQuote(changed.string()) +
                                   " --speed 2 --pitch 0.5 --volume -0.5 --alpha 0.2 --huskiness 0.3 --rate 44100 " +
                                   kSentence);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(RunCommand("soxi -r " + ShellQuote(changed.string())).output, "44100\n");
  const double faster = Number(RunCommand("soxi -D " + ShellQuote(changed.string())).output);
  // Twice the speed should about halve the duration; the margins leave room for rounding and for
  // parts that do not scale exactly. A plain file of 1.6 s allows 0.64 to 1.04 s. Both values are
  // in seconds, so the different sample rates do not matter.
  EXPECT_LT(faster, 0.65 * seconds);
  EXPECT_GT(faster, 0.4 * seconds);
}

TEST_F(LoquenCliSpeechTest, ParamsPrintsTheVoicesLogF0ForEveryFrame) {
  const CommandResult result = Cli("params" + TestVoice() + kSentence);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::istringstream lines(result.output);
  std::string line;
  size_t frames = 0;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    // Frame numbers must count up from 0 without a gap. As standard error is merged in, a stray
    // message line would fail here too.
    EXPECT_EQ(line.substr(0, space), std::to_string(frames));
    // The natural logarithm of 200 Hz, about 5.298317.
    EXPECT_NEAR(Number(line.substr(space + 1)), std::log(200.0), 1e-6) << line;
    ++frames;
  }
  // The same frames the synthesized file holds.
  PLLOQUEN2_REQUIRE_TOOL("soxi");
  const fs::path wav = dir / "frames.wav";
  ASSERT_EQ(Cli("synth" + TestVoice() + "--out " + ShellQuote(wav.string()) + " " + kSentence).exitCode, 0);
  // Each frame stands for 240 samples, 5 ms at 48 kHz, so 200 frames must give exactly 48000
  // samples. The newline is added because soxi prints one.
  EXPECT_EQ(std::to_string(frames * 240) + "\n", RunCommand("soxi -s " + ShellQuote(wav.string())).output);
}

TEST_F(LoquenCliSpeechTest, BadOptionsAndMissingDataAreRefusedClearly) {
  const std::string out = " --out " + ShellQuote((dir / "x.wav").string()) + " ";
  // Status 2 goes with a command line that is wrong in itself, status 1 with a well-formed one
  // whose data cannot be loaded.
  const struct {
    std::string arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {"synth" + out + "--pitch abc " + kSentence, 2, "--pitch takes a number"},
      {"synth" + out + "--rate 44100.5 " + kSentence, 2, "--rate takes a whole number"},
      {"synth" + out + "--loudness 3 " + kSentence, 2, "unknown or incomplete option --loudness"},
      {std::string("synth ") + kSentence, 2, "usage: loquen-cli synth"},
      {"synth" + out + "--language-data /nonexistent " + kSentence, 1, "the Japanese analyzer could not be loaded"},
      {"synth" + out + "--key-file /nonexistent " + kSentence, 1, "could not be loaded with the key file"},
      {"params --voice /nonexistent " + std::string(kSentence), 1, "the voice /nonexistent could not be loaded"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after one fails; the arguments in the
  // message tell which it was.
  for (const auto& c : cases) {
    const CommandResult result = Cli(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
  }
  EXPECT_FALSE(fs::exists(dir / "x.wav"));
}

// A voice or key that cannot be used: the message names the file and the
// cause, not only a status.
TEST_F(LoquenCliSpeechTest, ADamagedVoiceOrABadKeyIsRefusedWithItsCause) {
  const fs::path voiceDir = BinaryDir() / "test-voice";
  const std::string voice = ReadFileBytes(voiceDir / "test_voice.voice");
  const std::string key = (voiceDir / "voice.key").string();
  // Four bytes end inside the header, while half the file gets past the header and breaks off in
  // the acoustic model. The longer copy reads well to its end and is refused only for what
  // follows.
  WriteFileBytes(dir / "header.voice", voice.substr(0, 4));
  WriteFileBytes(dir / "half.voice", voice.substr(0, voice.size() / 2));
  WriteFileBytes(dir / "longer.voice", voice + "extra");
  WriteFileBytes(dir / "short.key", "12345");
  // 32 bytes is within the accepted 16 to 64, so this key passes the length check and fails only
  // when the voice is read with it.
  WriteFileBytes(dir / "other.key", std::string(32, 'k'));
  const std::string good = (voiceDir / "test_voice.voice").string();
  const struct {
    std::string voice, key, cause;
  } cases[] = {
      {(dir / "missing.voice").string(), key, (dir / "missing.voice").string() + " cannot be opened: No such file"},
      {(dir / "header.voice").string(), key, "its header cannot be read"},
      {(dir / "half.voice").string(), key, "its acoustic model cannot be read (a damaged file or another key)"},
      {(dir / "longer.voice").string(), key, "bytes follow its last part (a damaged file)"},
      {good, (dir / "missing.key").string(), "the key file " + (dir / "missing.key").string() + " cannot be opened"},
      {good, (dir / "short.key").string(), "holds 5 bytes, not 16 to 64"},
      {good, (dir / "other.key").string(), "(a damaged file or another key)"},
  };
  for (const auto& c : cases) {
    const CommandResult result =
        Cli("params --voice " + ShellQuote(c.voice) + " --key-file " + ShellQuote(c.key) + " " + kSentence);
    EXPECT_EQ(result.exitCode, 1) << c.voice << " " << c.key;
    EXPECT_NE(result.output.find(c.cause), std::string::npos) << c.voice << " " << c.key << "\n" << result.output;
  }
}

// --out names a file to write, nothing else: a FIFO, a folder or a device is
// refused before anything is loaded, and stays what it was.
TEST_F(LoquenCliSpeechTest, SynthRefusesAnOutputThatIsNotARegularFile) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(RunCommand("mkfifo " + ShellQuote(fifo.string())).exitCode, 0);
  fs::create_directory(dir / "folder");
  const struct {
    fs::path out;
    const char* message;
  } cases[] = {{fifo, "is a FIFO, not a regular file"},
               {dir / "folder", "is a folder, not a regular file"},
               {"/dev/null", "\"/dev/null\" is a device, not a regular file"}};
  for (const auto& c : cases) {
    const CommandResult result = Cli("synth" + TestVoice() + "--out " + ShellQuote(c.out.string()) + " " + kSentence);
    EXPECT_EQ(result.exitCode, 1) << c.out;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  // symlink_status looks at the path itself, so a FIFO or device replaced by a regular file or a
  // link would be noticed.
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::symlink_status("/dev/null").type(), fs::file_type::character);
  // Just the pipe and the folder: a leftover temporary file would make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
}

// Terminated while it writes, the tool removes its temporary file, keeps
// the old file and ends by the signal.
TEST_F(LoquenCliSpeechTest, SynthInterruptedLeavesNoTemporaryFile) {
  const fs::path out = dir / "speech.wav";
  WriteFileBytes(out.string(), "old");
  std::string text;
  // Sixty repeats, 1200 characters, keep the tool busy long enough for the polling below to catch
  // it at work.
  for (int i = 0; i < 60; ++i) text += "今日は晴れです、明日は雨が降るでしょう。";
  WriteFileBytes((dir / "text.txt").string(), text);
  // The shell starts the tool in the background and polls its folder every 0.02 s, up to 600 times
  // or about 12 s, until a name with "tmp-" appears. Only then does it send the signal, so the
  // tool is stopped during writing and not before it. It prints two lines: the number of temporary
  // files seen and the tool's exit status from wait.
  const std::string command = ShellQuote(Tool().string()) + " synth" + TestVoice() + "--out " +
                              ShellQuote(out.string()) + " < " + ShellQuote((dir / "text.txt").string()) +
                              " >/dev/null 2>&1 & pid=$!; "
                              "for i in $(seq 600); do ls " +
                              ShellQuote(dir.Path().string()) +
                              " | grep -q tmp- && break; sleep 0.02; done; "
                              "ls " +
                              ShellQuote(dir.Path().string()) +
                              " | grep -c tmp-; kill -TERM $pid; wait $pid 2>/dev/null; echo $?";
  const CommandResult result = RunCommand(command);
  EXPECT_EQ(result.output, "1\n143\n");  // the temporary file was seen; 128 + SIGTERM
  // The earlier content survives because the unfinished speech went to the temporary file and not
  // to the output path.
  EXPECT_EQ(ReadFileBytes(out.string()), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);  // speech.wav and text.txt
}

}  // namespace
}  // namespace plloquen2::test
