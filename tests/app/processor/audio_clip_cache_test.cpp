/*
 * Runs AudioClipCacheManager against files made by sox and against buffers filled by hand. The sox
 * tests write a sweep, load it for a clip tree, and compare lengths or samples with what soxi and
 * sox's own resampler report. The other tests cover entries without audio, entries shared between
 * trees, partly filled buffers and removal. The manager's constructor takes the playback rate
 * first and the project rate second, and lengths are in ticks of 27,000,000 per second. A
 * conversion carries state from one playback request to the next, so the order of requests within
 * a test matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <numeric>

#include "app/support/app_test_support.h"
#include "processor/audio_clip_cache_manager.h"

namespace loquen {
namespace {

using LoquenProcessorImpl::AudioClipCacheManager;

// The shell's status is 0 when both programs are found. The sox tests are skipped otherwise, while
// the tests on hand-made buffers still run.
bool haveSox() { return std::system("command -v sox >/dev/null 2>&1 && command -v soxi >/dev/null 2>&1") == 0; }

// Gives the trimmed output, or an empty string when the process can't start. Trimming drops the
// line end, so soxi's count can be read as a number directly.
juce::String run(const juce::String& command) {
  juce::ChildProcess process;
  if (!process.start(command)) return {};
  const juce::String out = process.readAllProcessOutput();
  // The output has been read to its end by now, so this waits at most 30 s for the exit itself.
  process.waitForProcessToFinish(30000);
  return out.trim();
}

juce::File folder() {
  juce::File dir = test::testHome().getChildFile("clip-cache");
  dir.createDirectory();
  return dir;
}

// A 0.3 s sine sweep made by sox.
juce::File makeFile(const juce::String& name, int rate) {
  const juce::File file = folder().getChildFile(name);
  // The command is split at white space without a shell, so the name and the folder's path must
  // hold none. At 48,000 Hz the 0.3 s give 14,400 frames in two channels.
  run("sox -n -r " + juce::String(rate) + " -c 2 " + file.getFullPathName() + " synth 0.3 sine 200-2000 gain -6");
  return file;
}

// Copies the samples, so the result stays usable after the buffer is gone, and vectors can be
// compared with one EXPECT_EQ.
std::vector<float> channel0(const juce::AudioBuffer<float>& buffer) {
  return std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + buffer.getNumSamples());
}

// Compares over the shorter length and divides by both energies, so a copy at half the level still
// scores 1. Silent input gives 0/0, a NaN, which std::max(best, ...) passes over.
double correlation(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

TEST(AudioClipCache, DecodedLengthsMatchSoxi) {
  if (!haveSox()) GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
  AudioClipCacheManager cache(48000.0, 48000.0);
  for (const char* name : {"a.wav", "a.flac", "a.ogg", "a.aiff"}) {
    SCOPED_TRACE(name);
    const juce::File file = makeFile(name, 44100);
    const juce::int64 n = run("soxi -s " + file.getFullPathName()).getLargeIntValue();
    ASSERT_GT(n, 0);
    juce::ValueTree clip("AudioClip");
    // The length counts the file's own frames, although the cache runs at 48,000 Hz. For example,
    // 13,230 frames give 13,230 × 27,000,000 / 44,100 = 8,100,000 ticks; the product needs 64
    // bits, and multiplying first keeps the division exact to a tick.
    EXPECT_EQ(cache.loadAudioFile(clip, file.getFullPathName(), 0), n * 27'000'000 / 44100);
  }
}

TEST(AudioClipCache, PlaybackConversionIsContinuousAndRestartsOnAJump) {
  if (!haveSox()) GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
  const juce::File source = makeFile("sweep.wav", 48000);
  const juce::File reference = folder().getChildFile("sweep44.wav");
  run("sox " + source.getFullPathName() + " " + reference.getFullPathName() + " rate 44100");

  AudioClipCacheManager cache(44100.0, 48000.0);
  juce::ValueTree clip("AudioClip");
  ASSERT_GT(cache.loadAudioFile(clip, source.getFullPathName(), 0), 0);
  // The project rate serves the source itself.
  EXPECT_EQ(cache.findSourceAudio(clip)->samples.getNumSamples(), 14400);
  // An empty range still yields a value, a buffer of no samples, unlike a range that isn't
  // available.
  EXPECT_TRUE(cache.getAudioAtProjectRate(clip, 100, 100)->getNumSamples() == 0);

  auto first = cache.getAudioAtPlaybackRate(clip, 0, 512);
  // Starts exactly where the first request ended, so the conversion goes on instead of restarting.
  // The end of a range is exclusive.
  auto second = cache.getAudioAtPlaybackRate(clip, 512, 1024);
  ASSERT_TRUE(first && second);
  std::vector<float> blocks = channel0(*first);
  const auto tail = channel0(*second);
  blocks.insert(blocks.end(), tail.begin(), tail.end());

  // A second cache has no conversion state from the two requests above, so its single request is
  // an independent reference.
  AudioClipCacheManager whole(44100.0, 48000.0);
  juce::ValueTree other("AudioClip");
  whole.loadAudioFile(other, source.getFullPathName(), 0);
  auto once = whole.getAudioAtPlaybackRate(other, 0, 1024);
  ASSERT_TRUE(once);
  EXPECT_EQ(blocks, channel0(*once));  // block by block equals one conversion

  juce::AudioFormatManager formats;
  formats.registerBasicFormats();
  std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(reference));
  ASSERT_NE(reader, nullptr);
  juce::AudioBuffer<float> expected(2, 3000);
  reader->read(&expected, 0, 3000, 0, true, true);
  auto longer = whole.getAudioAtPlaybackRate(other, 1024, 3000);
  ASSERT_TRUE(longer);
  std::vector<float> ours = channel0(*once);
  const auto more = channel0(*longer);
  ours.insert(ours.end(), more.begin(), more.end());
  // The resamplers' delays differ: compare at the best small lag.
  const std::vector<float> theirs = channel0(expected);
  double best = 0;
  // With i from 200 to 2799 and a lag of up to 64 either way, the index into theirs runs from 136
  // to 2863, inside the 3000 samples read.
  for (int lag = -64; lag <= 64; ++lag) {
    std::vector<float> a, b;
    for (int i = 200; i < 2800; ++i) {
      a.push_back(ours[static_cast<size_t>(i)]);
      b.push_back(theirs[static_cast<size_t>(i + lag)]);
    }
    best = std::max(best, correlation(a, b));
  }
  EXPECT_GT(best, 0.99);

  // A jump converts from floor(start × 48000 / 44100) of the source: the
  // same samples as a fresh conversion asked for that range.
  auto jumped = cache.getAudioAtPlaybackRate(clip, 10000, 10512);
  AudioClipCacheManager fresh(44100.0, 48000.0);
  juce::ValueTree third("AudioClip");
  fresh.loadAudioFile(third, source.getFullPathName(), 0);
  auto direct = fresh.getAudioAtPlaybackRate(third, 10000, 10512);
  ASSERT_TRUE(jumped && direct);
  EXPECT_EQ(channel0(*jumped), channel0(*direct));

  // Back to 48,000 Hz the entry serves its source.
  cache.setPlaybackSampleRate(48000.0);
  auto direct48 = cache.getAudioAtPlaybackRate(clip, 0, 10);
  ASSERT_TRUE(direct48);
  EXPECT_EQ(direct48->getSample(0, 5), cache.findSourceAudio(clip)->samples.getSample(0, 5));
}

TEST(AudioClipCache, SharingSilentEntriesAndRefusedFiles) {
  AudioClipCacheManager cache(48000.0, 48000.0);
  const juce::File fifo = folder().getChildFile("pipe.wav");
  // mkfifo fails when the path exists, so a pipe left by an earlier run has to go first.
  fifo.deleteFile();
  ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
  juce::ValueTree a("AudioClip"), b("AudioClip"), c("AudioClip");
  // Opening a pipe that has no writer normally blocks, so the time taken is checked along with the
  // result of 0.
  const auto started = juce::Time::getMillisecondCounterHiRes();
  EXPECT_EQ(cache.loadAudioFile(a, fifo.getFullPathName(), 0), 0);  // refused without blocking
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
  // A missing file with a stored duration becomes a silent entry of it.
  EXPECT_EQ(cache.loadAudioFile(b, "/nonexistent/x.wav", 2700), 2700);
  EXPECT_EQ(cache.findSourceAudio(b), nullptr);
  EXPECT_FALSE(cache.getAudioAtProjectRate(b, 0, 10).has_value());
  // The same path shares the entry; removing one pair keeps the other.
  EXPECT_EQ(cache.loadAudioFile(c, "/nonexistent/x.wav", 0), 2700);
  cache.removeEntry(b);
  // The first argument receives the entry. Clip a had been refused, and now gets the length
  // through c, which shows the entry outlived b's removal.
  EXPECT_EQ(cache.copyEntry(a, c), 2700);

  // Synthesized audio arrives in pieces.
  juce::ValueTree sentence("Utterance");
  auto buffer = std::make_shared<ClipAudioBuffer>();
  buffer->samples.setSize(1, 9600);
  buffer->samples.clear();
  buffer->sampleRate = 48000.0;
  // Samples before validEnd are ready. The length below still counts all 9600 samples, 5,400,000
  // ticks, while a range reaching past 3000 gets no value rather than a shortened buffer.
  buffer->validEnd = 3000;
  EXPECT_EQ(cache.setAudio(sentence, buffer, 4), 9600 * 27'000'000LL / 48000);
  EXPECT_FALSE(cache.getAudioAtProjectRate(sentence, 0, 4800).has_value());
  EXPECT_EQ(cache.getAudioAtProjectRate(sentence, 0, 3000)->getNumSamples(), 3000);
  // The cache holds this same buffer, so raising validEnd is enough to open the longer range;
  // setAudio isn't called again.
  buffer->validEnd = 4800;
  EXPECT_EQ(cache.getAudioAtProjectRate(sentence, 0, 4800)->getNumSamples(), 4800);
  EXPECT_EQ(cache.getSourceAudio(sentence).second, 4);
}

TEST(AudioClipCache, FullAudioEntryInfoAndRemovalOfSharers) {
  AudioClipCacheManager cache(44100.0, 48000.0);
  // A valid count below size makes a partly synthesized buffer.
  const auto buffer = [](double rate, int size, int valid) {
    auto audio = std::make_shared<ClipAudioBuffer>();
    audio->samples.setSize(1, size);
    for (int i = 0; i < size; ++i) audio->samples.setSample(0, i, static_cast<float>(std::sin(0.01 * i)));
    audio->sampleRate = rate;
    audio->validEnd = valid;
    return audio;
  };
  juce::ValueTree at48("Utterance"), at44("AudioClip"), partial("Utterance"), none("Utterance");
  const auto source48 = buffer(48000.0, 4800, 4800);
  cache.setAudio(at48, source48, 1);
  cache.setAudio(at44, buffer(44100.0, 44100, 44100), 0);
  cache.setAudio(partial, buffer(48000.0, 4800, 2400), 1);

  // At the project rate the stored buffer itself; another rate converted
  // whole for the call; a partial or missing entry gives nothing.
  EXPECT_EQ(cache.getFullAudio(at48), source48);
  const auto converted = cache.getFullAudio(at44);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->sampleRate, 48000.0);
  EXPECT_NEAR(converted->samples.getNumSamples(), 48000, 48);
  EXPECT_EQ(converted->validEnd, converted->samples.getNumSamples());
  // The first result is still held here, so a different pointer proves a new buffer and not a
  // reused address.
  EXPECT_NE(cache.getFullAudio(at44), converted);  // not kept
  EXPECT_EQ(cache.getFullAudio(partial), nullptr);
  EXPECT_EQ(cache.getFullAudio(none), nullptr);

  // Ready: the playback rate's audio exists (44,100 Hz here), or no audio.
  EXPECT_TRUE(cache.getEntryInfo(at44)->ready);
  // The whole source is there at 48,000 Hz, but nothing exists yet at the playback rate of 44,100
  // Hz.
  EXPECT_FALSE(cache.getEntryInfo(at48)->ready);
  EXPECT_EQ(cache.getEntryInfo(at48)->length, 2'700'000);
  EXPECT_FALSE(cache.getEntryInfo(none));
  EXPECT_EQ(*cache.getSourceLength(at44), 27'000'000);
  EXPECT_FALSE(cache.getSourceLength(none));

  juce::ValueTree sharer("AudioClip");
  cache.copyEntry(sharer, at48);
  // Removal through one sharer also takes at48, where removeEntry above dropped a single pair. The
  // two unrelated entries must stay.
  cache.removeEntryAndSharers(sharer);
  EXPECT_FALSE(cache.hasEntry(at48));
  EXPECT_FALSE(cache.hasEntry(sharer));
  EXPECT_TRUE(cache.hasEntry(at44));
  EXPECT_TRUE(cache.hasEntry(partial));
}

}  // namespace
}  // namespace loquen
