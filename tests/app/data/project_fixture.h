#pragma once

// A small project built node by node with the tree's identifiers: a speech
// track with three sentences and a style waypoint, and an audio track with
// one clip, under the fake processor's root.

#include "data/support/fake_processor_services.h"
#include "data/project_tree.h"

namespace loquen::test {

struct SmallProject {
  FakeProcessorServices processor;
  juce::ValueTree tracks{ids::Tracks};
  juce::ValueTree speech{ids::Track};
  juce::ValueTree audio{ids::AudioTrack};
  juce::ValueTree sentences[3] = {juce::ValueTree(ids::Utterance), juce::ValueTree(ids::Utterance),
                                  juce::ValueTree(ids::Utterance)};
  juce::ValueTree waypoint{ids::Value};
  juce::ValueTree audioClip{ids::AudioClip};

  SmallProject() {
    speech.setProperty(ids::name, "Loqua1", nullptr);
    speech.setProperty(ids::lang, "ja_JP", nullptr);
    juce::ValueTree voice(ids::Voice);
    voice.setProperty(ids::speaker, "kana", nullptr);
    voice.setProperty(ids::name, "kana.voice", nullptr);
    voice.setProperty(ids::version, "1.0", nullptr);
    speech.appendChild(voice, nullptr);
    juce::ValueTree clips(ids::Clips);
    for (juce::ValueTree& sentence : sentences) clips.appendChild(sentence, nullptr);
    sentences[0].setProperty(ids::text, "a", nullptr);
    juce::ValueTree frameStyle(ids::FrameStyle);
    waypoint.setProperty(ids::pos, 0, nullptr);
    waypoint.setProperty(ids::value, "1.000", nullptr);
    frameStyle.appendChild(waypoint, nullptr);
    sentences[0].appendChild(frameStyle, nullptr);
    speech.appendChild(clips, nullptr);
    audio.setProperty(ids::name, "Audio1", nullptr);
    juce::ValueTree audioClips(ids::Clips);
    audioClip.setProperty(ids::path, "/tmp/a.wav", nullptr);
    audioClip.setProperty(ids::start, "1.500", nullptr);
    audioClips.appendChild(audioClip, nullptr);
    audio.appendChild(audioClips, nullptr);
    tracks.appendChild(speech, nullptr);
    tracks.appendChild(audio, nullptr);
    processor.root().appendChild(tracks, nullptr);
  }

  LoquenProcessorServices* owner() { return &processor; }
  juce::CriticalSection* lock() { return &processor.getProjectLock(); }
  // A handle of `tree` (typed by its own type) with the processor and lock.
  DataNode node(const juce::ValueTree& tree) { return DataNode::fromTree(owner(), tree, tree.getType(), lock()); }
};

}  // namespace loquen::test
