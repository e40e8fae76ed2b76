// WAV data of an API sentence, read back by sox's soxi: mono at the
// buffer's rate in 16, 24 or float 32 bits, in memory and as a file written
// through a temporary sibling that never stays behind.

#include "app/server/support/server_test_support.h"
#include "app/support/app_test_support.h"

#include "server/wav_delivery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace loquen::test {
namespace {

using LoquenProcessorImpl::writeWavToFile;
using LoquenProcessorImpl::writeWavToMemory;

ClipAudioBuffer sine(int samples, int channels = 2) {
  ClipAudioBuffer audio;
  audio.sampleRate = 48000.0;
  audio.samples.setSize(channels, samples);
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < samples; ++i)
      audio.samples.setSample(c, i, static_cast<float>((c == 0 ? 0.5 : -0.9) * std::sin(i * 0.05)));
  audio.validEnd = samples;
  return audio;
}

// Channels, rate, bits, samples and encoding as soxi reports them.
std::string soxi(const juce::File& file) {
  // One soxi run for each option. tr turns each newline into a space, which is why the expected
  // strings end in one. Errors are dropped, so a file soxi cannot read yields an empty string and
  // fails the comparison.
  std::string fields;
  for (const char* option : {"-c", "-r", "-b", "-s", "-e"})
    fields += runCommand(std::string("soxi ") + option + " '" + file.getFullPathName().toStdString() +
                         "' 2>/dev/null | tr '\\n' ' '")
                  .output;
  return fields;
}

TEST(WavDelivery, MemoryWavIsMonoAtTheBufferRateInTheAskedDepth) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  // An odd sample count makes the 24-bit data 4801 * 3 = 14403 bytes, an odd size, for which RIFF
  // asks for a pad byte.
  const auto audio = sine(4801);
  const std::vector<std::pair<int, std::string>> table = {
      {16, "1 48000 16 4801 Signed Integer PCM "},
      {24, "1 48000 24 4801 Signed Integer PCM "},
      {32, "1 48000 32 4801 Floating Point PCM "},
  };
  for (const auto& [bits, expected] : table) {
    const auto bytes = writeWavToMemory(audio, bits);
    ASSERT_FALSE(bytes.empty()) << bits;
    // Each depth gets its own file name, so one result cannot stand in for another.
    const auto file = testHome().getChildFile("memory-" + juce::String(bits) + ".wav");
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    EXPECT_EQ(soxi(file), expected) << bits;
  }
  // The first channel is the one written.
  const auto bytes = writeWavToMemory(audio, 32);
  float first[8];
  // Counts back from the end, so the header size need not be known: 4801 floats fill the last
  // 19204 bytes, and sample 20 starts 80 bytes into them. This holds only while nothing follows
  // the sample data.
  std::memcpy(first, bytes.data() + bytes.size() - 4 * 4801 + 4 * 20, sizeof first);
  EXPECT_FLOAT_EQ(first[0], audio.samples.getSample(0, 20));
  EXPECT_TRUE(writeWavToMemory(audio, 13).empty()) << "no WAV of 13 bits";
}

TEST(WavDelivery, FilesAreWrittenWholeInsideTheOutputFolderAndNothingElseIsTouched) {
  ASSERT_TRUE(haveProgram("soxi")) << "sox is missing: run scripts/setup.sh";
  const auto out = testHome().getChildFile("out");
  const auto elsewhere = testHome().getChildFile("elsewhere");
  ASSERT_TRUE(out.createDirectory() && elsewhere.createDirectory());
  const auto audio = sine(960, 1);
  const auto path = [&out](const juce::String& name) { return out.getChildFile(name).getFullPathName().toStdString(); };

  ASSERT_TRUE(writeWavToFile(path("new.wav"), audio, 16, false, out));
  EXPECT_EQ(soxi(out.getChildFile("new.wav")), "1 48000 16 960 Signed Integer PCM ");
  // The 10 samples differ from the 960 already there, so a write that happened in spite of the
  // false result would change what soxi reports next.
  EXPECT_FALSE(writeWavToFile(path("new.wav"), sine(10, 1), 16, false, out)) << "created meanwhile, no overwrite";
  EXPECT_EQ(soxi(out.getChildFile("new.wav")), "1 48000 16 960 Signed Integer PCM ");
  // With overwriting allowed, an existing WAV is replaced whole: both depth and length change.
  ASSERT_TRUE(writeWavToFile(path("new.wav"), sine(480, 1), 24, true, out));
  EXPECT_EQ(soxi(out.getChildFile("new.wav")), "1 48000 24 480 Signed Integer PCM ");

  // Text under a .wav name: the overwrite permission must not extend to a file that is not a WAV.
  ASSERT_TRUE(out.getChildFile("notes.wav").replaceWithText("keep me"));
  // The link lies inside the output folder but leads out of it.
  ASSERT_TRUE(elsewhere.createSymbolicLink(out.getChildFile("away"), true));
  // This link points to a proper WAV inside the folder, so only its being a link can be the reason
  // to refuse it.
  ASSERT_TRUE(out.getChildFile("new.wav").createSymbolicLink(out.getChildFile("link.wav"), true));
  // Besides the three prepared above: a wrong extension, an absolute path outside the folder, a
  // climb out with "..", a parent folder that does not exist, and a relative path.
  const std::vector<std::string> refused = {path("notes.wav"), path("away/x.wav"), path("link.wav"), path("x.txt"),
                                            elsewhere.getChildFile("x.wav").getFullPathName().toStdString(),
                                            path("../elsewhere/x.wav"), path("missing/x.wav"), "relative.wav"};
  // Overwriting is allowed here, so no refusal can come from that flag.
  for (const auto& target : refused) EXPECT_FALSE(writeWavToFile(target, audio, 16, true, out)) << target;
  EXPECT_EQ(out.getChildFile("notes.wav").loadFileAsString(), "keep me");
  // Covers the three targets that lead here: through the link, by absolute path and through "..".
  EXPECT_EQ(elsewhere.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
  EXPECT_EQ(out.findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0) << "no temporary file stays";
}

}  // namespace
}  // namespace loquen::test
