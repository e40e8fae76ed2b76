// The style-waypoint, audio-clip and project-root monitors.

#include <gtest/gtest.h>

#include "data/monitors/recording_listeners.h"
#include "data/project_fixture.h"
#include "support/app_test_support.h"

namespace loquen::test {
namespace {

// Lets queued calls arrive, then hands back the log and leaves an empty one in its place. Each
// expectation therefore covers just the changes made since the previous delivered(), and a call
// whose result is ignored throws away what set-up steps caused.
CallLog delivered(CallLog& log) {
  pumpFor(30);
  return std::exchange(log, {});
}

TEST(StyleWaypointMonitorTest, PositionValuesAndParent) {
  SmallProject project;
  project.processor.stateEnds = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  juce::ValueTree data(ids::SynthesisData);
  data.setProperty(ids::data, "<plml/>", nullptr);
  project.sentences[0].appendChild(data, nullptr);

  CallLog log;
  RecordingStyleWaypointListener listener(log);
  StyleWaypointMonitor monitor;
  monitor.setNode(StyleWaypoint(project.node(project.waypoint)));
  monitor.addListener(&listener);
  const StyleWaypoint handle(project.node(project.waypoint));

  // Each move carries the time of its own position.
  project.waypoint.setProperty(ids::pos, 0.5, nullptr);
  // The handle follows the tree, so the time has to be read between the two writes. Read after
  // both, it would give the second position's time twice.
  const int64_t first = handle.getTime();
  project.waypoint.setProperty(ids::pos, 1.0, nullptr);
  const int64_t second = handle.getTime();
  ASSERT_NE(first, second);
  project.waypoint.setProperty(ids::value, "0.5", nullptr);
  project.waypoint.setProperty(ids::value, "0.5", nullptr);  // unchanged
  project.waypoint.setProperty("other", 1, nullptr);
  juce::ValueTree sibling(ids::Value);
  project.waypoint.getParent().appendChild(sibling, nullptr);
  sibling.setProperty(ids::pos, 2.0, nullptr);
  // Two moves made before one delivery stay two lines; they are not merged into the last position.
  // The second write of "0.5" adds no line because a ValueTree reports a property only when its
  // value differs.
  EXPECT_EQ(delivered(log), (CallLog{"styleWaypointMoved " + std::to_string(first),
                                     "styleWaypointMoved " + std::to_string(second), "styleWaypointValuesChanged"}));

  // Removing the sentence that holds it: one parent call.
  project.speech.getChildWithName(ids::Clips).removeChild(project.sentences[0], nullptr);
  // The waypoint's direct parent never changed; an ancestor left the track. JUCE passes a parent
  // change down to the whole subtree, and the monitor turns it into a single call.
  EXPECT_EQ(delivered(log), (CallLog{"styleWaypointParentChanged"}));
  monitor.removeListener(&listener);
}

TEST(AudioClipMonitorTest, PropertiesCacheTrackAndRetargeting) {
  SmallProject project;
  CallLog log;
  RecordingAudioClipListener listener(log);
  AudioClipMonitor monitor;
  monitor.setAudioClip(AudioClip(project.node(project.audioClip)));
  monitor.addListener(&listener);
  juce::ValueTree& clip = project.audioClip;

  clip.setProperty(ids::path, "/tmp/b.wav", nullptr);
  clip.setProperty(ids::duration, "1.000", nullptr);
  clip.setProperty(ids::disable, true, nullptr);
  clip.setProperty(ids::start, "2.000", nullptr);
  clip.setProperty(ids::export_name, "e", nullptr);
  clip.setProperty(ids::comment, "c", nullptr);
  clip.removeProperty(ids::comment, nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"audioClipPathChanged", "audioClipDurationChanged", "clipDisableChanged",
                                     "clipStartChanged", "clipExportNameChanged", "clipCommentChanged",
                                     "clipCommentChanged"}));

  // One cache notification of this clip, whichever: one call; another clip's: none.
  auto& processor = project.processor;
  // Cache news comes from two broadcasters that share one listener interface. The cached call from
  // the first and the invalidated call from the second both end as clipAudioChanged; the third
  // call names a sentence and is dropped, so three broadcasts give two lines.
  const Clip own(project.node(clip));
  processor.getAudioCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, own);
  processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipCacheInvalidated, own);
  processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipAudioCached,
                                           Clip(project.node(project.sentences[0])));
  EXPECT_EQ(delivered(log), (CallLog{"clipAudioChanged", "clipAudioChanged"}));

  // Into another audio track: reported; out of every track: nothing.
  juce::ValueTree other(ids::AudioTrack);
  other.setProperty(ids::name, "Audio2", nullptr);
  juce::ValueTree otherClips(ids::Clips);
  other.appendChild(otherClips, nullptr);
  project.tracks.appendChild(other, nullptr);
  // The clip leaves its old parent before it joins the new one. The moment in between, with no
  // track above it, adds no line, so the move reads as one call with the name of the new track.
  project.audio.getChildWithName(ids::Clips).removeChild(clip, nullptr);
  otherClips.appendChild(clip, nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"clipTrackChanged Audio2"}));

  // A call posted before re-targeting carries the clip it was posted for.
  struct PathReader : AudioClipListener {
    std::vector<juce::String> paths;
    void clipStartChanged(const Clip& c) override { paths.push_back(c.getTree()[ids::path].toString()); }
  } reader;
  monitor.addListener(&reader);
  clip.setProperty(ids::start, "3.000", nullptr);
  juce::ValueTree next(ids::AudioClip);
  next.setProperty(ids::path, "/tmp/next.wav", nullptr);
  otherClips.appendChild(next, nullptr);
  // Re-targeting comes before the queue runs, so the start change is still waiting while the
  // monitor already points at the next clip. A clip looked up at delivery would give
  // /tmp/next.wav.
  monitor.setAudioClip(AudioClip(project.node(next)));
  pumpFor(30);
  EXPECT_EQ(reader.paths, (std::vector<juce::String>{"/tmp/b.wav"}));
  monitor.removeListener(&reader);

  // setClip with a sentence: watching nothing, no face left with the processor.
  log.clear();
  monitor.setClip(Clip(project.node(project.sentences[0])));
  project.sentences[0].setProperty(ids::start, "1.000", nullptr);
  next.setProperty(ids::start, "1.000", nullptr);
  EXPECT_TRUE(delivered(log).empty());
  // The recording listener is still attached, so the empty broadcaster comes from having no audio
  // clip to watch, not from having no listeners.
  EXPECT_TRUE(processor.getClipCacheBroadcaster().isEmpty());
  monitor.removeListener(&listener);
}

class PluginDataMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.setNode(project.processor.getPluginData());
    monitor.addListener(&listener);
  }
  void TearDown() override { monitor.removeListener(&listener); }

  // Replaces the tracks the way the processor does: the old ones removed
  // last first, then the new ones appended.
  void replaceTracks(const std::vector<juce::Identifier>& types) {
    const juce::ScopedLock held(project.processor.getProjectLock());
    // Counting down keeps the remaining indices valid and reports a list of two as 1, 0. Removing
    // the first one each time would report 0, 0.
    for (int i = project.tracks.getNumChildren(); --i >= 0;)
      project.tracks.removeChild(i, &project.processor.getUndoManager());
    for (const juce::Identifier& type : types)
      project.tracks.appendChild(juce::ValueTree(type), &project.processor.getUndoManager());
  }

  SmallProject project;
  CallLog log;
  RecordingPluginDataListener listener{log};
  PluginDataMonitor monitor;
};

TEST_F(PluginDataMonitorTest, TracksAddedRemovedAndMoved) {
  auto& undo = project.processor.getUndoManager();
  project.tracks.appendChild(juce::ValueTree(ids::Track), &undo);
  // Splits the append from the removal, so undo() brings back just the audio track at index 1. In
  // one transaction it would also take the new track away again.
  undo.beginNewTransaction();
  project.tracks.removeChild(1, &undo);
  undo.undo();
  project.tracks.moveChild(0, 1, nullptr);
  project.tracks.appendChild(juce::ValueTree("Other"), nullptr);  // not a track
  project.speech.setProperty(ids::name, "x", nullptr);            // inside a track
  project.speech.getChildWithName(ids::Clips).removeChild(0, nullptr);
  EXPECT_EQ(delivered(log),
            (CallLog{"trackAdded Track", "trackRemoved 1", "trackAdded AudioTrack", "tracksReordered 0 1"}));
}

TEST_F(PluginDataMonitorTest, OpeningAProjectOverThreeTracks) {
  project.tracks.appendChild(juce::ValueTree(ids::Track), nullptr);
  delivered(log);
  // No delivery happens between the two replacements, yet the first pair of tracks is still
  // reported as added and then removed. Three tracks go as 2, 1, 0 and the next two as 1, 0.
  replaceTracks({ids::Track, ids::AudioTrack});  // the new project
  replaceTracks({ids::Track, ids::AudioTrack});  // the file's two tracks
  EXPECT_EQ(delivered(log), (CallLog{"trackRemoved 2", "trackRemoved 1", "trackRemoved 0", "trackAdded Track",
                                     "trackAdded AudioTrack", "trackRemoved 1", "trackRemoved 0", "trackAdded Track",
                                     "trackAdded AudioTrack"}));
}

TEST_F(PluginDataMonitorTest, RootLeavingItsParentRetargets) {
  // A root of its own, in a holder of its own, taken out of it.
  juce::ValueTree holder(ids::ValueTree);
  juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
  holder.appendChild(root, nullptr);
  monitor.setNode(PluginData::fromTree(&project.processor, root, &project.processor.getProjectLock()));
  holder.removeChild(root, nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"pluginDataReplaced"}));
  EXPECT_TRUE(monitor.getNode() == project.processor.getPluginData());
  // A matching handle alone would not prove that the monitor listens again; a track added to the
  // processor's own project has to be reported as well.
  project.tracks.appendChild(juce::ValueTree(ids::Track), nullptr);
  EXPECT_EQ(delivered(log), (CallLog{"trackAdded Track"}));
}

}  // namespace
}  // namespace loquen::test
