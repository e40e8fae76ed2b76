// A voice change of a track with 500 sentences (fake analyser, through the
// undo manager) and 1,000 start changes on one track of 1,000 sentences,
// each beside the same edit at a tenth of the size as the run's reference:
// the ratio shows whether the edit grows linearly.

#include <benchmark/benchmark.h>

#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

// Times two kinds of edit on a project that Track fills with the requested number of placed,
// analysed sentences. The setup passes a null undo manager, so the history receives only what the
// timed loops add. Each iteration starts from the state the previous one left, since the fixture
// is built once per run, and record supplies the two voices the first benchmark switches between.
SpeakerVoice record(int id, const char* language, const char* name) {
  SpeakerVoice voice;
  voice.speaker.speakerName = "kana";
  voice.speaker.language = language;
  voice.voice.voiceId = id;
  voice.voice.fileName = name;
  voice.voice.version = "1.0";
  voice.voice.emotions = juce::StringArray("normal", "happy");
  return voice;
}

struct Track {
  explicit Track(int sentences) {
    project.processor.analyzers["ja_JP"] = &japanese;
    project.processor.analyzers["en_US"] = &english;
    // One timing for the whole project: 20 ends make four phonemes of five states, a million ticks
    // each.
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
    juce::ValueTree clips = project.speech.getChildWithName(ids::Clips);
    clips.removeAllChildren(nullptr);
    for (int i = 0; i < sentences; ++i) clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
    const SpeechTrack track = speech();
    for (int i = 0; i < sentences; ++i)
      track.getUtterance(i).setText("aiueo" + juce::String(i), std::optional<int64_t>(27'000'000LL * i), nullptr,
                                    false, false);
  }
  SpeechTrack speech() { return project.processor.getPluginData().getTrack(0).asSpeechTrack(); }

  SmallProject project;
  FakeTextAnalyzer japanese{"ja_JP"};
  FakeTextAnalyzer english{"en_US"};
};

void VoiceChangeToAnotherLanguage(benchmark::State& state) {
  Track fixture(static_cast<int>(state.range(0)));
  juce::UndoManager& undo = fixture.project.processor.getUndoManager();
  bool english = false;
  for (auto _ : state) {
    // Flipping before use makes the first pass go to English and the next back to Japanese, so no
    // pass sets the voice already in place.
    english = !english;
    undo.beginNewTransaction("Change Voice");
    fixture.speech().setVoice(english ? record(2, "en_US", "english.voice") : record(1, "ja_JP", "kana.voice"),
                              &undo);
  }
}
BENCHMARK(VoiceChangeToAnotherLanguage)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void StartChanges(benchmark::State& state) {
  const int sentences = static_cast<int>(state.range(0));
  Track fixture(sentences);
  juce::UndoManager& undo = fixture.project.processor.getUndoManager();
  const SpeechTrack track = fixture.speech();
  for (auto _ : state) {
    for (int i = 0; i < sentences; ++i) {
      undo.beginNewTransaction("Change Start Time");
      // 7 shares no factor with 100 or 1,000, so one pass hands out distinct starts, a second
      // apart: of 100 sentences, i = 15 gets 105 % 100 = 5 s.
      track.getUtterance(i).setStartTime(27'000'000LL * ((i * 7) % sentences), &undo);
    }
  }
}
BENCHMARK(StartChanges)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test
