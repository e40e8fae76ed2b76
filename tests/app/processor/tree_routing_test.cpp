#include <gtest/gtest.h>

#include "app/processor/processor_fixture.h"

namespace loquen {
namespace {

// Records what the routing asks for, by node name.
class RoutingProcessor : public test::TestProcessor {
 public:
  juce::StringArray calls;

  void invalidateUtteranceCache(const juce::ValueTree& u) override { calls.add("invalidate " + u[ids::text].toString()); }
  void resetUtteranceResults(const juce::ValueTree& u) override { calls.add("reset " + u[ids::text].toString()); }
  void releaseEngineHolders(const juce::ValueTree& t) override {
    calls.add(juce::String(isSchedulerThread() ? "release@scheduler " : "release ") + t[ids::name].toString());
  }
  void removeClipAudio(const juce::ValueTree& c) override {
    calls.add("audio " + (c.hasType(ids::Utterance) ? c[ids::text].toString() : c[ids::path].toString()));
  }
  void updateProjectLength() override {
    calls.add("length");
    LoquenProcessor::updateProjectLength();
  }
};

struct Project {
  RoutingProcessor processor;
  juce::ValueTree track, sentence, audioTrack, audioClip;
  Project() {
    processor.loadProjectTree([] {
      juce::ValueTree root(ids::PLLoquen);
      root.setProperty(ids::format_version, 7, nullptr);
      root.appendChild(test::makeTracks(), nullptr);
      return root;
    }());
    track = processor.tracks().getChild(0);
    track.appendChild(juce::ValueTree(ids::Voice), nullptr);
    sentence = track.getChildWithName(ids::Clips).getChild(0);
    for (const juce::Identifier* type : {&ids::SynthesisData, &ids::SpeedRatio, &ids::LogF0Scale, &ids::FrameC0})
      sentence.appendChild(juce::ValueTree(*type), nullptr);
    audioTrack = processor.tracks().getChild(1);
    audioClip = audioTrack.getChildWithName(ids::Clips).getChild(0);
    processor.calls.clear();
  }
};

TEST(TreeRouting, EachEditDropsWhatItMakesStale) {
  struct Case {
    const char* name;
    std::function<void(Project&)> edit;
    juce::StringArray expected;
  };
  const Case cases[] = {
      {"text alone", [](Project& p) { p.sentence.setProperty(ids::text, "other", nullptr); }, {}},
      {"analysed data",
       [](Project& p) { p.sentence.getChildWithName(ids::SynthesisData).setProperty(ids::data, "<plml/>", nullptr); },
       {"invalidate hello", "length"}},
      {"speed", [](Project& p) { p.sentence.getChildWithName(ids::SpeedRatio).setProperty(ids::value, 1.5, nullptr); },
       {"invalidate hello", "length"}},
      {"pitch scale keeps the timing",
       [](Project& p) { p.sentence.getChildWithName(ids::LogF0Scale).setProperty(ids::value, 1.5, nullptr); },
       {"reset hello"}},
      {"frame curve", [](Project& p) { p.sentence.getChildWithName(ids::FrameC0).setProperty(ids::values, "1", nullptr); },
       {"reset hello"}},
      {"style waypoint value",
       [](Project& p) {
         p.sentence.getChildWithName(ids::FrameStyle).getChild(0).setProperty(ids::value, "0.5,0.5", nullptr);
       },
       {"invalidate hello", "length"}},
      {"style waypoint added",
       [](Project& p) { p.sentence.getChildWithName(ids::FrameStyle).appendChild(juce::ValueTree(ids::Value), nullptr); },
       {"invalidate hello"}},
      {"a Value elsewhere", [](Project& p) {
         juce::ValueTree loose(ids::Value);
         p.track.appendChild(loose, nullptr);
         p.processor.calls.clear();
         loose.setProperty(ids::value, 1, nullptr);
       }, {}},
      {"voice", [](Project& p) { p.track.getChildWithName(ids::Voice).setProperty(ids::name, "other", nullptr); },
       {"release Loqua1", "release@scheduler Loqua1", "invalidate hello"}},
      {"vocoder drops audio only",
       [](Project& p) { p.track.getChildWithName(ids::Voice).setProperty(ids::vocoder, "v", nullptr); },
       {"release Loqua1", "release@scheduler Loqua1", "audio hello"}},
      {"sentence start", [](Project& p) { p.sentence.setProperty(ids::start, "1.0", nullptr); }, {"length"}},
      {"audio path", [](Project& p) { p.audioClip.setProperty(ids::path, "/tmp/b.wav", nullptr); },
       {"audio /tmp/b.wav", "length"}},
      {"audio track removed", [](Project& p) { p.processor.tracks().removeChild(p.audioTrack, nullptr); },
       {"audio /tmp/sound.wav", "length"}},
      {"speech track removed", [](Project& p) { p.processor.tracks().removeChild(p.track, nullptr); },
       {"release Loqua1", "release@scheduler Loqua1", "invalidate hello", "length"}},
      {"sentence removed", [](Project& p) { p.sentence.getParent().removeChild(p.sentence, nullptr); },
       {"invalidate hello", "length"}},
      {"sentence added", [](Project& p) { p.sentence.getParent().appendChild(juce::ValueTree(ids::Utterance), nullptr); },
       {"length"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project project;
    c.edit(project);
    EXPECT_EQ(project.processor.calls, c.expected) << project.processor.calls.joinIntoString(" | ");
  }
}

}  // namespace
}  // namespace loquen
