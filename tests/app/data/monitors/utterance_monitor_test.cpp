// The sentence monitor against the fake processor services: which tree
// change and which processor notification becomes which call.

#include <gtest/gtest.h>

#include "data/monitors/recording_listeners.h"
#include "data/project_fixture.h"
#include "support/app_test_support.h"

namespace loquen::test {
namespace {

class UtteranceMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.setNode(sentence());
    monitor.addListener(&listener);
  }
  void TearDown() override { monitor.removeListener(&listener); }

  juce::ValueTree& tree() { return project.sentences[0]; }
  Utterance sentence() { return Utterance(project.node(tree())); }
  // The calls delivered since the last look.
  CallLog delivered() {
    pumpFor(30);
    return std::exchange(log, {});
  }

  SmallProject project;
  CallLog log;
  RecordingUtteranceListener listener{log};
  UtteranceMonitor monitor;
};

TEST_F(UtteranceMonitorTest, OwnPropertiesAndTyping) {
  tree().setProperty(ids::text, "abc", nullptr);
  juce::ValueTree data(ids::SynthesisData);
  // Filled before it is appended, so adding it counts as new analysed data; the later write to the
  // property is the second call. ChildrenByTypeAndPlace covers the node without data.
  data.setProperty(ids::data, "<plml/>", nullptr);
  tree().appendChild(data, nullptr);
  data.setProperty(ids::data, "<plml version=\"2\"/>", nullptr);
  tree().setProperty(ids::disable, true, nullptr);
  tree().setProperty(ids::start, "2.000", nullptr);
  tree().setProperty(ids::export_name, "x", nullptr);
  tree().setProperty(ids::comment, "c", nullptr);
  tree().removeProperty(ids::comment, nullptr);  // a removal is a change
  // The comment is absent by now, so even a void value adds the property and counts as a change:
  // set, removal and set again make three calls.
  tree().setProperty(ids::comment, juce::var(), nullptr);
  EXPECT_EQ(delivered(), (CallLog{"utteranceTextChanged", "utteranceAnalysedDataChanged",
                                  "utteranceAnalysedDataChanged", "clipDisableChanged", "clipStartChanged",
                                  "clipExportNameChanged", "clipCommentChanged", "clipCommentChanged",
                                  "clipCommentChanged"}));
}

TEST_F(UtteranceMonitorTest, ChildrenByTypeAndPlace) {
  // One row per child type: the property that matters on it and the line it must cause. Parameters
  // use "value", curves "values".
  struct Case {
    const juce::Identifier* type;
    const char* property;
    const char* call;
  };
  // The two phoneme duration types share kind 2, so a listener cannot tell from the number which
  // of them changed.
  const Case cases[] = {
      {&ids::SpeedRatio, "value", "utteranceGlobalParameterChanged 0"},
      {&ids::LogF0Shift, "value", "utteranceGlobalParameterChanged 1"},
      {&ids::C0Shift, "value", "utteranceGlobalParameterChanged 2"},
      {&ids::AlphaShift, "value", "utteranceGlobalParameterChanged 3"},
      {&ids::HuskyShift, "value", "utteranceGlobalParameterChanged 4"},
      {&ids::LogF0Scale, "value", "utteranceGlobalParameterChanged 6"},
      {&ids::PhonemeDuration, "values", "utteranceTimeseriesChanged 2"},
      {&ids::PhonemeOriginalDuration, "values", "utteranceTimeseriesChanged 2"},
      {&ids::FrameAlpha, "values", "utteranceTimeseriesChanged 5"},
      {&ids::FrameC0, "values", "utteranceTimeseriesChanged 6"},
      {&ids::FrameLogF0, "values", "utteranceTimeseriesChanged 7"},
      {&ids::FrameHusky, "values", "utteranceTimeseriesChanged 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->toString());
    // Adding the child, writing its property and removing it cause the same call, hence three
    // equal lines. The child is new and gone again in each round, so rounds do not affect each
    // other.
    juce::ValueTree child(*c.type);
    tree().appendChild(child, nullptr);
    child.setProperty(c.property, "1", nullptr);
    child.setProperty("other", "1", nullptr);  // another property: nothing
    tree().removeChild(child, nullptr);
    EXPECT_EQ(delivered(), (CallLog{c.call, c.call, c.call}));
  }

  // Deeper down: a parameter under another child posts nothing.
  juce::ValueTree holder("Holder");
  tree().appendChild(holder, nullptr);
  delivered();
  juce::ValueTree deep(ids::LogF0Scale);
  holder.appendChild(deep, nullptr);  // added anywhere below: reported
  deep.setProperty(ids::value, 1.0, nullptr);  // not a direct child: nothing
  EXPECT_EQ(delivered(), (CallLog{"utteranceGlobalParameterChanged 6"}));

  // Analysed data: an empty "data" posts nothing either way.
  juce::ValueTree empty(ids::SynthesisData);
  tree().appendChild(empty, nullptr);
  tree().removeChild(empty, nullptr);
  EXPECT_TRUE(delivered().empty());
}

TEST_F(UtteranceMonitorTest, StyleWaypoints) {
  juce::ValueTree frameStyle = tree().getChildWithName(ids::FrameStyle);
  juce::ValueTree second(ids::Value);
  frameStyle.appendChild(second, nullptr);
  frameStyle.moveChild(0, 1, nullptr);
  second.setProperty(ids::pos, 3, nullptr);  // waypoint's own change: nothing here
  frameStyle.removeChild(second, nullptr);
  EXPECT_EQ(delivered(), (CallLog{"styleWaypointAdded Value", "styleWaypointsReordered", "styleWaypointRemoved"}));

  // A whole "FrameStyle" with its waypoints, added or removed: nothing.
  tree().removeChild(frameStyle, nullptr);
  // The waypoints come and go inside their FrameStyle, so a listener that counts them must not
  // expect a call for each.
  tree().appendChild(frameStyle, nullptr);
  EXPECT_TRUE(delivered().empty());
}

TEST_F(UtteranceMonitorTest, MovesBetweenTracks) {
  juce::ValueTree other(ids::Track);
  other.setProperty(ids::name, "Loqua2", nullptr);
  juce::ValueTree otherClips(ids::Clips);
  other.appendChild(otherClips, nullptr);
  project.tracks.appendChild(other, nullptr);
  delivered();

  // The sentence is in no track between the two steps, and that state is not reported. One move
  // gives one call, with the new track.
  project.speech.getChildWithName(ids::Clips).removeChild(tree(), nullptr);
  otherClips.appendChild(tree(), nullptr);
  EXPECT_EQ(delivered(), (CallLog{"clipTrackChanged Loqua2"}));

  // Removing the whole track: the walk up still finds it.
  project.tracks.removeChild(other, nullptr);
  // The sentence did not move itself; its track left the project. Sentence, Clips and Track still
  // hang together, so the search upwards ends at Loqua2 again.
  EXPECT_EQ(delivered(), (CallLog{"clipTrackChanged Loqua2"}));

  // Out of every track: nothing.
  otherClips.removeChild(tree(), nullptr);
  // A Clips node without a track above it, which shows that the node type alone does not count as
  // being in a track.
  juce::ValueTree loose(ids::Clips);
  loose.appendChild(tree(), nullptr);
  EXPECT_TRUE(delivered().empty());
}

TEST_F(UtteranceMonitorTest, ProcessorNotifications) {
  auto& processor = project.processor;
  // Invalidation fans out: one broadcast becomes five curve calls, kinds 2, 5, 6, 7 and 8, and
  // then one audio call. A cached notification, further down, gives the audio call alone.
  processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipCacheInvalidated, sentence().toClip());
  EXPECT_EQ(delivered(),
            (CallLog{"utteranceTimeseriesChanged 2", "utteranceTimeseriesChanged 5", "utteranceTimeseriesChanged 6",
                     "utteranceTimeseriesChanged 7", "utteranceTimeseriesChanged 8", "clipAudioChanged"}));

  const Clip otherSentence(project.node(project.sentences[1]));
  processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipCacheInvalidated, otherSentence);
  processor.getAudioCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, otherSentence);
  EXPECT_TRUE(delivered().empty());
  processor.getAudioCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, sentence().toClip());
  EXPECT_EQ(delivered(), (CallLog{"clipAudioChanged"}));

  // Every attached sentence monitor hears an analyser rebuild.
  CallLog otherLog;
  RecordingUtteranceListener otherListener(otherLog);
  UtteranceMonitor second;
  second.setNode(Utterance(project.node(project.sentences[2])));
  second.addListener(&otherListener);
  processor.getTextAnalyzerBroadcaster().call(&TextAnalyzerListener::textAnalyzerChanged, juce::String("en_US"));
  EXPECT_EQ(delivered(), (CallLog{"utteranceTextAnalyzerChanged en_US"}));
  // Read without its own delivered(): the pump above ran the shared queue for both monitors.
  EXPECT_EQ(otherLog, (CallLog{"utteranceTextAnalyzerChanged en_US"}));

  // Detached: no face stays registered with the processor.
  second.removeListener(&otherListener);
  // Both monitors have to lose their last listener, since either one still registered would keep
  // the broadcasters from being empty.
  monitor.removeListener(&listener);
  EXPECT_TRUE(processor.getTextAnalyzerBroadcaster().isEmpty());
  EXPECT_TRUE(processor.getClipCacheBroadcaster().isEmpty());
  EXPECT_TRUE(processor.getAudioCacheBroadcaster().isEmpty());
  // Puts the listener back so that TearDown finds the state SetUp left.
  monitor.addListener(&listener);
}

TEST_F(UtteranceMonitorTest, MovedMonitorKeepsFacesRegisteredOnce) {
  std::vector<UtteranceMonitor> monitors;
  monitors.push_back(std::move(monitor));
  // Growing the vector moves the attached monitor again, so its registration has to survive more
  // than the first move.
  for (int i = 0; i < 4; ++i) monitors.emplace_back();
  // A registration doubled by a move would show as a second clipAudioChanged.
  project.processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, sentence().toClip());
  tree().setProperty(ids::text, "moved", nullptr);
  // The cache notification reaches the face first and the listener after a
  // second pass through the queue.
  EXPECT_EQ(delivered(), (CallLog{"utteranceTextChanged", "clipAudioChanged"}));
  monitors.front().removeListener(&listener);
  // The monitor in the vector still owned the registration: taking its last listener off empties
  // the broadcaster.
  EXPECT_TRUE(project.processor.getClipCacheBroadcaster().isEmpty());
  monitor.addListener(&listener);  // moved from: takes no listener
  tree().setProperty(ids::text, "again", nullptr);
  EXPECT_TRUE(delivered().empty());
}

}  // namespace
}  // namespace loquen::test
