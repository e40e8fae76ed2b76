/*
 * Gives tests a real processor with its two outward effects replaced, plus ready-made project
 * data. Errors and analyser requests end up in public lists that a test can read after the call it
 * makes. The helpers below build a small project by hand and turn a tree into the byte stream that
 * JUCE reads back.
 */
#pragma once

// A processor for tests: errors go to a list instead of a box, and the text
// analysers are recorded instead of being made from the engine.

#include <memory>

#include "app/support/silent_analyzer.h"
#include "data/project_tree.h"
#include "data/text_analyzer.h"
#include "facade/pl_analyzed_text.h"
#include "processor/loquen_processor.h"

namespace loquen::test {

class TestProcessor : public LoquenProcessor {
 public:
  TestProcessor() : LoquenProcessor(nullptr, nullptr) {}
  juce::StringArray errors;
  juce::StringArray madeAnalyzers;  // locale + "/" + whether user dictionaries load

  void showProjectError(const juce::String& text) override { errors.add(text); }

  juce::ValueTree root() { return getProjectHolder().getChild(0); }
  // This changes the project when it has no track list: an empty one is added without undo. The
  // returned handle refers to the project's own data, so edits through it take effect there.
  juce::ValueTree tracks() {
    juce::ValueTree list = root().getChildWithName(ids::Tracks);
    if (!list.isValid()) {
      list = juce::ValueTree(ids::Tracks);
      root().appendChild(list, nullptr);
    }
    return list;
  }

 protected:
  // Overrides the processor's factory, so each request is logged, for example as "ja_JP/user", and
  // answered with a silent analyser for that locale.
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool userDictionary) override {
    madeAnalyzers.add(locale + "/" + (userDictionary ? "user" : "plain"));
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

// A speech track with one sentence and an audio track with one clip.
inline juce::ValueTree makeTracks() {
  juce::ValueTree tracks(ids::Tracks);
  juce::ValueTree speech(ids::Track);
  speech.setProperty(ids::name, "Loqua1", nullptr);
  speech.setProperty(ids::pan, "0.250", nullptr);
  juce::ValueTree clips(ids::Clips);
  juce::ValueTree sentence(ids::Utterance);
  sentence.setProperty(ids::text, "hello", nullptr);
  sentence.setProperty(ids::start, "0.500", nullptr);
  juce::ValueTree style(ids::FrameStyle);
  // Two style points, at 0 and 1.5, carry the same pair of weights.
  for (const char* pos : {"0", "1.5"}) {
    juce::ValueTree value(ids::Value);
    value.setProperty(ids::pos, pos, nullptr);
    value.setProperty(ids::value, "0.2,0.8", nullptr);
    style.appendChild(value, nullptr);
  }
  sentence.appendChild(style, nullptr);
  clips.appendChild(sentence, nullptr);
  speech.appendChild(clips, nullptr);
  juce::ValueTree audio(ids::AudioTrack);
  juce::ValueTree audioClips(ids::Clips);
  juce::ValueTree clip(ids::AudioClip);
  clip.setProperty(ids::start, "2.000", nullptr);
  clip.setProperty(ids::duration, "3.000", nullptr);
  clip.setProperty(ids::path, "/tmp/sound.wav", nullptr);
  audioClips.appendChild(clip, nullptr);
  audio.appendChild(audioClips, nullptr);
  tracks.appendChild(speech, nullptr);
  tracks.appendChild(audio, nullptr);
  // The tree has no parent and is built anew on each call, so it can be appended to a project
  // directly; a ValueTree can have only one parent.
  return tracks;
}

inline juce::MemoryBlock streamOf(const juce::ValueTree& tree) {
  juce::MemoryOutputStream out;
  tree.writeToStream(out);
  // The block is a copy, so it stays valid after the local stream is gone.
  return out.getMemoryBlock();
}

}  // namespace loquen::test
