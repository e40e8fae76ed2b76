#pragma once

// An editor whose speaker list offers voices with styles, speech tracks on
// them and sentences carrying style waypoints, written straight into the
// tree (no history).

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "data/style_waypoint.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {

class StyleFixture : public EditorFixture {
 protected:
  void TearDown() override {
    EditorFixture::TearDown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  // A voice record of speaker "kana" (or another) with the given styles.
  static VoiceInformation_V2 voiceWith(const juce::String& name, const juce::StringArray& styles,
                                       const juce::StringArray& colours = {}) {
    VoiceInformation_V2 voice;
    voice.voiceId = name.hashCode() & 0xffff;
    voice.fileName = name;
    voice.version = "1.0";
    voice.emotions = styles;
    voice.emotionColours = colours;
    return voice;
  }
  // The speaker list: one speaker per entry of (speaker name, voices).
  void offer(const std::vector<std::pair<juce::String, std::vector<VoiceInformation_V2>>>& speakers) {
    std::vector<SpeakerInformation_V2> list;
    for (const auto& [name, voices] : speakers) {
      SpeakerInformation_V2 speaker;
      speaker.speakerName = name;
      speaker.language = "ja_JP";
      speaker.voices = voices;
      list.push_back(speaker);
    }
    processor->setSpeakers(list);
  }
  // A speech track on a voice with `sentences` sentences.
  SpeechTrack trackOn(const juce::String& speaker, const juce::String& voiceName, int sentences) {
    const SpeechTrack track = addSpeechTrack(sentences);
    juce::ValueTree node = track.getTree();
    node.setProperty(ids::lang, "ja_JP", nullptr);
    juce::ValueTree voice = node.getChildWithName(ids::Voice);
    if (!voice.isValid()) {
      voice = juce::ValueTree(ids::Voice);
      node.addChild(voice, 0, nullptr);
    }
    voice.setProperty(ids::speaker, speaker, nullptr);
    voice.setProperty(ids::name, voiceName, nullptr);
    voice.setProperty(ids::version, "1.0", nullptr);
    return track;
  }
  // Replaces a sentence's waypoints by one per weight list, at positions
  // 0, 1, 2 ...
  static void setWaypoints(const Clip& clip, const std::vector<std::vector<double>>& points) {
    juce::ValueTree sentence = clip.getTree();
    juce::ValueTree frameStyle = sentence.getChildWithName(ids::FrameStyle);
    if (!frameStyle.isValid()) {
      frameStyle = juce::ValueTree(ids::FrameStyle);
      sentence.appendChild(frameStyle, nullptr);
    }
    frameStyle.removeAllChildren(nullptr);
    for (std::size_t i = 0; i < points.size(); ++i) {
      juce::ValueTree point(ids::Value);
      point.setProperty(ids::pos, juce::String(static_cast<double>(i), 3), nullptr);
      point.setProperty(ids::value, formatStyleWeights(points[i]), nullptr);
      frameStyle.appendChild(point, nullptr);
    }
  }
  static StyleWaypoint waypointOf(const Clip& clip, int index) { return clip.asUtterance()->getStyleWaypoint(index); }
  static juce::String storedWeights(const Clip& clip, int index) {
    return clip.getTree().getChildWithName(ids::FrameStyle).getChild(index)[ids::value].toString();
  }

  // Makes the application's look-and-feel the default one in a theme.
  void useLookAndFeel(bool dark) {
    lookAndFeel.setDarkMode(dark);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  }

  LoquenLookAndFeel lookAndFeel;
};

}  // namespace loquen::test
