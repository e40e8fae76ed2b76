// The export worker writing 100 ten-second sentences from the cache as
// 16-bit WAV files, against sox writing the same samples: "ratio_per_file"
// against one sox run per sentence file (what a user's script does),
// "ratio_one_sox" against a single sox run over all samples (no process
// starts: the bare conversion and writing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "data/utterance.h"
#include "panels/export/utterance_file_exporter.h"
#include "data/project_fixture.h"

namespace loquen::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSentences = 100;
// Ten seconds at 48 kHz. As 32-bit floats that is 1,920,000 bytes for a sentence and 192,000,000
// bytes for all hundred.
constexpr int kSamples = 480'000;

// Hands the same finished buffer to every sentence and reports none as blocked, so no synthesis
// time enters the measured export.
class CachedAudio : public SentenceAudioSource {
 public:
  explicit CachedAudio(std::shared_ptr<const ClipAudioBuffer> entry) : audio(std::move(entry)) {}
  std::shared_ptr<const ClipAudioBuffer> findCompleteAudio(const Utterance&) override { return audio; }
  bool isSynthesisBlocked(const Utterance&) override { return false; }

 private:
  std::shared_ptr<const ClipAudioBuffer> audio;
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ExportHundredTenSecondSentencesVsSox(benchmark::State& state) {
  auto entry = std::make_shared<ClipAudioBuffer>();
  entry->samples.setSize(1, kSamples);
  for (int i = 0; i < kSamples; ++i)
    entry->samples.setSample(0, i, 0.5f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 440.0 *
                                                                       i / 48'000.0)));
  entry->sampleRate = 48'000.0;
  entry->validEnd = kSamples;

  const juce::File root =
      juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("plloquen2-export-benchmark");
  // Clears what a run that ended early left behind. It matters for all.f32, because a
  // FileOutputStream on an existing file starts at its end and would append another hundred
  // sentences.
  root.deleteRecursively();
  const juce::File raw = root.getChildFile("tone.f32");
  const juce::File all = root.getChildFile("all.f32");
  if (!root.createDirectory() ||
      !raw.replaceWithData(entry->samples.getReadPointer(0), sizeof(float) * static_cast<size_t>(kSamples))) {
    state.SkipWithError("the benchmark folder could not be made");
    return;
  }
  {
    // The enclosing block closes the stream, which flushes its buffer to disk before sox reads the
    // file.
    juce::FileOutputStream out(all);
    for (int i = 0; i < kSentences; ++i)
      out.write(entry->samples.getReadPointer(0), sizeof(float) * static_cast<size_t>(kSamples));
  }

  SmallProject project;
  juce::ValueTree clips = project.speech.getChildWithName(ids::Clips);
  // The project's own clips go first, so the hundred sentences added below are the whole list.
  clips.removeAllChildren(nullptr);
  std::vector<Utterance> items;
  std::vector<juce::String> names;
  for (int i = 0; i < kSentences; ++i) {
    juce::ValueTree tree(ids::Utterance);
    tree.setProperty(ids::text, "s", nullptr);
    clips.appendChild(tree, nullptr);
    items.emplace_back(project.node(tree));
    names.push_back("s" + juce::String(i));
  }
  const auto source = std::make_shared<CachedAudio>(entry);
  const juce::String rawPath = raw.getFullPathName().quoted('\'');
  const juce::File soxFolder = root.getChildFile("sox");

  for (auto _ : state) {
    const juce::File folder = root.getChildFile("export");
    // Both output folders are emptied before the clock starts, so no iteration pays for deleting
    // or overwriting the files of the one before. The sox folder is also created here, because sox
    // does not make missing folders.
    folder.deleteRecursively();
    soxFolder.deleteRecursively();
    soxFolder.createDirectory();

    // The clock starts before the exporter is built, so its construction counts towards the export
    // time.
    auto start = Clock::now();
    UtteranceFileExporter exporter(source, items, names, std::vector<bool>(kSentences, true), folder,
                                   UtteranceFileExporter::wavFile, true, 16, "\n");
    exporter.start();
    // A thread that ended with failed rows would look like a fast export, so the number of done
    // rows must match as well.
    if (!exporter.waitForThreadToExit(600'000) || exporter.countDoneRows() != kSentences) {
      state.SkipWithError("the export did not finish");
      return;
    }
    const double exportSeconds = secondsSince(start);

    // The shell counts from 0 to 99. The exit inside the loop passes on a failure of any single
    // sox run; otherwise the loop's status would be that of its last run alone.
    const juce::String loop = "for i in $(seq 0 " + juce::String(kSentences - 1) + "); do sox -t f32 -r 48000 -c 1 " +
                              rawPath + " -b 16 -e signed-integer " +
                              soxFolder.getFullPathName().quoted('\'') + "/s$i.wav || exit 1; done";
    start = Clock::now();
    const int loopStatus = std::system(loop.toRawUTF8());
    const double perFileSeconds = secondsSince(start);

    const juce::String one = "sox -t f32 -r 48000 -c 1 " + all.getFullPathName().quoted('\'') +
                             " -b 16 -e signed-integer " + root.getChildFile("all.wav").getFullPathName().quoted('\'');
    start = Clock::now();
    const int oneStatus = std::system(one.toRawUTF8());
    const double oneSeconds = secondsSince(start);
    if (loopStatus != 0 || oneStatus != 0) {
      state.SkipWithError("sox failed (is it installed?)");
      return;
    }
    // Just the export is reported as the benchmark's time; the sox runs show up in the counters. A
    // ratio below 1 means the export was faster: 0.5 s against 2 s gives 0.25. The counters are
    // assigned and not summed, so they hold the values of the last iteration.
    state.SetIterationTime(exportSeconds);
    state.counters["export_s"] = exportSeconds;
    state.counters["sox_per_file_s"] = perFileSeconds;
    state.counters["sox_one_s"] = oneSeconds;
    state.counters["ratio_per_file"] = exportSeconds / perFileSeconds;
    state.counters["ratio_one_sox"] = exportSeconds / oneSeconds;
  }
  root.deleteRecursively();
}
// UseManualTime makes the benchmark take the time passed to SetIterationTime, which leaves both
// sox runs out of it. The iteration count is fixed because each round writes the hundred sentences
// three times.
BENCHMARK(BM_ExportHundredTenSecondSentencesVsSox)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test
