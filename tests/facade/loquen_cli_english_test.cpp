// loquen-cli speaking English with its default voice, the one the build
// converts from Debian's English HTS voice, as scripts/run.sh runs it: a
// 48 kHz WAV that is not silent (sox) and whose pitch moves (SPTK's pitch);
// a locale without a voice is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace plloquen2::test {
namespace {

namespace fs = std::filesystem;

// Runs the built tool through a shell and judges it from outside, by exit status, merged output
// and the file it leaves. The first test writes one sentence to a WAV file in the fixture's
// temporary folder and hands that file to other programs: soxi for rate and length, sox for
// loudness, SPTK for pitch. Each stage reads what the one before it wrote, so the ASSERT checks
// end the test where later numbers would mean nothing. The second test needs only the refusal
// message and the absence of an output file.
const char kSentence[] = "Hello, the weather is fine today.";
const char kPitch[] = "/usr/libexec/sptk/bin/pitch";

fs::path Tool() { return BinaryDir() / "tools" / "loquen-cli" / "loquen-cli"; }

// Parsing stops at the first character that is not part of a number, so the newline soxi prints
// does no harm: "1.85\n" gives 1.85. Leading blanks are not skipped, and text without a number
// leaves 0.0, which the lower bounds below then reject.
double Number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

class LoquenCliEnglishTest : public ::testing::Test {
 protected:
  // A skip raised here also keeps the test body from running, so the tests may take the tool,
  // voice and language data as present.
  void SetUp() override {
    if (!fs::exists(Tool()) || !fs::exists(RealVoiceDir() / "cmu_us_slt_arctic_hts.voice") ||
        !fs::exists(BinaryDir() / "language" / "en_US")) {
      GTEST_SKIP() << "loquen-cli, the English voice (scripts/setup.sh fetches it) or the English language data "
                      "was not built";
    }
  }
  TempDir dir;
};

TEST_F(LoquenCliEnglishTest, SynthSpeaksEnglishAt48KhzWithAMovingPitch) {
  PLLOQUEN2_REQUIRE_TOOL("sox");
  if (!fs::exists(kPitch)) GTEST_SKIP() << "SPTK's pitch (" << kPitch << ") is not installed; run scripts/setup.sh";
  const fs::path wav = dir / "hello-en.wav";
  // No --voice is passed, which makes the tool pick its voice from the locale. Standard error is
  // folded into the output so that a failed run shows its reason.
  const CommandResult run = RunCommand(ShellQuote(Tool().string()) + " synth --locale en_US --rate 48000 --out " +
                                       ShellQuote(wav.string()) + " " + ShellQuote(kSentence) + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(RunCommand("soxi -r " + ShellQuote(wav.string())).output, "48000\n");
  const double seconds = Number(RunCommand("soxi -D " + ShellQuote(wav.string())).output);
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 5.0);
  // Not silent: sox's RMS amplitude of the whole file.
  const CommandResult stat = RunCommand("sox " + ShellQuote(wav.string()) + " -n stat 2>&1");
  // The run of blanks is part of sox's column layout and must match exactly. The value is cut out
  // after the colon and its padding removed, because Number would read 0 from a leading blank.
  const size_t at = stat.output.find("RMS     amplitude:");
  ASSERT_NE(at, std::string::npos) << stat.output;
  const std::string rms = stat.output.substr(stat.output.find(':', at) + 1);
  EXPECT_GT(Number(rms.substr(rms.find_first_not_of(' '))), 0.01);
  // The F0 SPTK finds in the waveform (SWIPE', 5-ms frames) moves over the
  // voiced frames, within a female speaker's range.
  const fs::path f0 = dir / "f0";
  // pitch reads raw floats, hence the conversion from 16-bit samples. Its -s is in kHz and -p in
  // samples, so 240 samples at 48 kHz make the 5 ms step; both depend on the 48000 Hz checked
  // above.
  ASSERT_EQ(RunCommand("sox " + ShellQuote(wav.string()) + " -t raw -e signed -b 16 - | /usr/libexec/sptk/bin/x2x +sf | " +
                       kPitch + " -a 1 -s 48 -p 240 -L 60 -H 500 -o 1 > " + ShellQuote(f0.string()))
                .exitCode,
            0);
  const std::string bytes = ReadFileBytes(f0);
  std::vector<float> frames(bytes.size() / sizeof(float));
  std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
  std::vector<double> voiced;
  for (float value : frames) {
    // Unvoiced frames come out as 0; counting them would drag the mean down and make even a flat
    // voice look as if it moved.
    if (value > 0.0f) voiced.push_back(value);
  }
  // More than 50 frames is over a quarter of a second of voiced sound. It also guards the
  // divisions and the dereferenced extremes below against an empty list.
  ASSERT_GT(voiced.size(), 50u);
  const double mean = std::accumulate(voiced.begin(), voiced.end(), 0.0) / static_cast<double>(voiced.size());
  double variance = 0.0;
  for (double value : voiced) variance += (value - mean) * (value - mean);
  // Standard deviation in Hz: voiced frames of 180, 200 and 220 give a mean of 200, a variance of
  // 800 / 3 and a spread of about 16.3. A monotone voice would give about 0.
  const double spread = std::sqrt(variance / static_cast<double>(voiced.size()));
  RecordProperty("f0_mean_hz", std::to_string(mean));
  RecordProperty("f0_spread_hz", std::to_string(spread));
  EXPECT_GT(mean, 120.0);
  EXPECT_LT(mean, 300.0);
  EXPECT_GT(spread, 5.0);
  EXPECT_GT(*std::max_element(voiced.begin(), voiced.end()) - *std::min_element(voiced.begin(), voiced.end()), 30.0);
}

TEST_F(LoquenCliEnglishTest, ALocaleWithoutAVoiceIsRefused) {
  const CommandResult run = RunCommand(ShellQuote(Tool().string()) + " synth --locale fr_FR --out " +
                                       ShellQuote((dir / "x.wav").string()) + " Bonjour 2>&1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("--locale takes ja_JP, en_US or en_AU, not fr_FR"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(dir / "x.wav"));
}

}  // namespace
}  // namespace plloquen2::test
