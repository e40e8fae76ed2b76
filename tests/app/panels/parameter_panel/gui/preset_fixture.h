#pragma once

// The style fixture with a processor whose loaded voices give canned
// default style weights (one per style name of the track's voice, the
// first style 1, the rest 0) and that synthesises nothing, and a preset file in the test's user data
// folder, removed before each test.

#include "app/panels/parameter_panel/gui/style_fixture.h"
#include "data/speech_track.h"

namespace loquen::test {

class DefaultWeightsProcessor : public EditorTestProcessor {
 public:
  using EditorTestProcessor::EditorTestProcessor;
  // The voices are records only: nothing can be synthesised, and the real
  // processor would take such a voice away from its track after an edit.
  void updateUtteranceSynthesisData(const juce::ValueTree&, juce::UndoManager*) override {}
  std::vector<double> getDefaultStyleWeights(const juce::ValueTree& track) override {
    const SpeechTrack handle(DataNode::fromTree(this, track, ids::Track, &getProjectLock()));
    const auto voice = handle.getVoiceInformation();
    if (!voice) return {};
    std::vector<double> weights(static_cast<std::size_t>(voice->voice.emotions.size()), 0.0);
    if (!weights.empty()) weights[0] = 1.0;
    return weights;
  }
};

class PresetFixture : public StyleFixture {
 protected:
  void SetUp() override {
    processor = std::make_unique<DefaultWeightsProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
    presetFile().deleteFile();
    offer({{"kana", {voiceWith("three.voice", {"normal", "happy", "sad"}),
                     voiceWith("ac.voice", {"A", "C"}), voiceWith("cd.voice", {"C", "D"})}},
           {"ren", {voiceWith("ren.voice", {"normal", "happy", "sad"})}}});
  }
  juce::File presetFile() const { return config.getPresetFile(); }
  // A track on a voice whose sentences each hold one waypoint of the
  // voice's default weights (1, 0, ...), parameters at their defaults.
  SpeechTrack defaultTrack(const juce::String& speaker, const juce::String& voice, int sentences, int styles) {
    const SpeechTrack track = trackOn(speaker, voice, sentences);
    std::vector<double> weights(static_cast<std::size_t>(styles), 0.0);
    weights[0] = 1.0;
    for (int i = 0; i < sentences; ++i) setWaypoints(sentence(track, i), {weights});
    return track;
  }
};

}  // namespace loquen::test
