// loquen-project-builder: writes a project file of one speech track with a
// given number of sentences (texts only, no analysis).
//
//   loquen-project-builder OUT.plqprj COUNT

#include <juce_events/juce_events.h>

#include <iostream>

#include "data/project_tree.h"
#include "data/speech_track.h"
#include "processor/loquen_processor.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: loquen-project-builder OUT.plqprj COUNT\n";
    return 2;
  }
  const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
  const int count = juce::String(argv[2]).getIntValue();
  if (count < 0) {
    std::cerr << "loquen-project-builder: COUNT must not be negative\n";
    return 2;
  }
  juce::ScopedJuceInitialiser_GUI juce;
  loquen::LoquenProcessor processor(nullptr, nullptr);
  const loquen::SpeechTrack track = processor.getPluginData().appendSpeechTrack(nullptr, "Sentences").asSpeechTrack();
  juce::ValueTree clips = track.getTree().getChildWithName(loquen::ids::Clips);
  clips.removeAllChildren(nullptr);
  for (int i = 0; i < count; ++i) {
    juce::ValueTree sentence(loquen::ids::Utterance);
    sentence.setProperty(loquen::ids::text, "今日は晴れです。" + juce::String(i + 1), nullptr);
    clips.appendChild(sentence, nullptr);
  }
  if (!processor.saveProject(out)) {
    std::cerr << "loquen-project-builder: cannot write " << out.getFullPathName() << "\n";
    return 1;
  }
  return 0;
}
