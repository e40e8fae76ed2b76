// What the build puts beside the converted voice, and the voice the
// command-line tool speaks with by default: the committed HTS voice is the
// one its provenance note names, the licence texts, key and plain parts lie
// beside the packed voice, and the default voice speaks at 48 kHz with a
// pitch that moves.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

TEST(RealVoiceFolder, TheCommittedVoiceIsTheOneItsNoteNames) {
  PLLOQUEN2_REQUIRE_TOOL("sha256sum");
  const fs::path voice = HtsVoicePath();
  const std::string note = ReadFileBytes(voice.parent_path() / "README.md");
  const CommandResult sum = RunCommand("sha256sum " + ShellQuote(voice.string()));
  ASSERT_EQ(sum.exitCode, 0);
  const std::string digest = sum.output.substr(0, 64);
  EXPECT_NE(note.find(digest), std::string::npos) << digest;
  EXPECT_NE(note.find("2,154,716 bytes"), std::string::npos);
  EXPECT_EQ(fs::file_size(voice), 2154716u);
  EXPECT_NE(note.find("https://creativecommons.org/licenses/by/4.0/"), std::string::npos);
}

TEST(RealVoiceFolder, TheLicenceTextsKeyAndPartsTravelWithTheVoice) {
  const fs::path dir = RealVoiceDir();
  if (!fs::exists(dir / "tohoku-f01-neutral.voice")) GTEST_SKIP() << "the converted voice was not built";
  EXPECT_EQ(ReadFileBytes(dir / "COPYRIGHT.txt"), ReadFileBytes(HtsVoicePath().parent_path() / "COPYRIGHT.txt"));
  const std::string attribution = ReadFileBytes(dir / "ATTRIBUTION.txt");
  for (const char* text : {"tohoku-f01-neutral",
                           "Copyright (c) 2015 Intelligent Communication Network (Ito-Nose) Laboratory, Tohoku University.",
                           "Creative Commons Attribution 4.0", "https://creativecommons.org/licenses/by/4.0/",
                           "questions are rewritten", "two questions that can never be true are removed",
                           "ONNX networks", "rounded", "phoneme-duration model", "enciphered"}) {
    EXPECT_NE(attribution.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(fs::file_size(dir / "voice.key"), 32u);
  for (const char* part : {"settings.txt", "questions.txt", "FFNN.onnx", "CNN1.onnx", "CNN2.onnx", "hmm.bin"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / "parts" / part)) << part;
  }
}

TEST(RealVoiceFolder, TheToolSpeaksWithTheConvertedVoiceByDefault) {
  PLLOQUEN2_REQUIRE_TOOL("soxi");
  const fs::path cli = BinaryDir() / "tools" / "loquen-cli" / "loquen-cli";
  if (!fs::exists(RealVoiceDir() / "tohoku-f01-neutral.voice") || !fs::exists(cli) ||
      !fs::exists(BinaryDir() / "language" / "ja_JP.UTF-8" / "sys.dic")) {
    GTEST_SKIP() << "the converted voice, loquen-cli or the Japanese language data was not built";
  }
  TempDir dir;
  const fs::path wav = dir / "hello.wav";
  ASSERT_EQ(RunCommand(ShellQuote(cli.string()) + " synth --out " + ShellQuote(wav.string()) + " 今日は晴れです。")
                .exitCode,
            0);
  EXPECT_EQ(RunCommand("soxi -r " + ShellQuote(wav.string())).output, "48000\n");
  const CommandResult params = RunCommand(ShellQuote(cli.string()) + " params 今日は晴れです。");
  ASSERT_EQ(params.exitCode, 0);
  std::istringstream lines(params.output);
  size_t frame = 0;
  double logF0 = 0.0, low = 1e9, high = -1e9;
  while (lines >> frame >> logF0) {
    if (logF0 < -1e9) continue;  // unvoiced
    low = std::min(low, logF0);
    high = std::max(high, logF0);
  }
  ASSERT_LT(low, high);
  // Not the synthetic voice's flat 200 Hz: an intonation of more than two semitones.
  EXPECT_GT(1200.0 / std::log(2.0) * (high - low), 200.0);
  EXPECT_GT(std::fabs(low - std::log(200.0)) + std::fabs(high - std::log(200.0)), 0.01);
}

}  // namespace
}  // namespace plloquen2::test
