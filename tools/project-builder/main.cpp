// loquen-project-builder: writes a project file of one speech track with a
// given number of sentences, three seconds apart (texts only, no analysis).
//
//   loquen-project-builder OUT.plqprj COUNT

#include <juce_events/juce_events.h>

#include <iostream>

#include "data/project_tree.h"
#include "data/speech_track.h"
#include "common/tick_time.h"
#include "data/ticks.h"
#include "data/utterance.h"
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
  // One sentence every three seconds, each made as the editor makes a new
  // one; the source is UTF-8.
  const juce::String text = juce::String::fromUTF8("今日は晴れです。");
  const int64_t spacing = 3 * loquen::kTicksPerSecond;
  for (int i = 0; i < count; ++i) {
    const loquen::Utterance sentence = track.insertNewUtteranceAtTime(i * spacing, nullptr);
    juce::ValueTree node = sentence.getTree();  // shares the sentence's node
    node.setProperty(loquen::ids::start, loquen::formatTicksAsSeconds(i * spacing), nullptr);
    node.setProperty(loquen::ids::text, text + juce::String(i + 1), nullptr);
  }
  if (!processor.saveProject(out)) {
    std::cerr << "loquen-project-builder: cannot write " << out.getFullPathName() << "\n";
    return 1;
  }
  return 0;
}
