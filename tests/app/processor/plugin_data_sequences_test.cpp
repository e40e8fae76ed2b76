// What a project-root monitor reports, in order, while the real processor
// opens files, starts new projects and restores its state: a listener that
// applies the calls to its own track list ends with the project's tracks.

#include <gtest/gtest.h>

#include "app/processor/processor_fixture.h"
#include "app/support/app_test_support.h"
#include "constants/folder_constants.h"
#include "data/monitors/plugin_data_monitor.h"
#include "data/track.h"

namespace loquen {
namespace {

// Logs each call as text and also applies additions and removals to its own list. Comparing that
// list with the project's shows whether the calls and their order are enough for a listener to
// stay in step.
struct Recorder : PluginDataListener {
  juce::StringArray calls;
  // The listener's own copy of the track list, kept by the calls alone.
  std::vector<juce::String> tracks;

  void trackAdded(const PluginData&, const Track& track) override {
    const juce::String type = track.getTree().getType().toString();
    calls.add("added " + type);
    const juce::ValueTree list = track.getTree().getParent();
    // The index is read from the tree when the call arrives, and a track that has no parent by
    // then goes to the end. The insertion point is clamped, so -1 becomes 0 and 5 in a list of two
    // becomes 2.
    const int index = list.isValid() ? list.indexOf(track.getTree()) : static_cast<int>(tracks.size());
    tracks.insert(tracks.begin() + std::min<size_t>(static_cast<size_t>(std::max(index, 0)), tracks.size()), type);
  }
  void trackRemoved(const PluginData&, int64_t index) override {
    calls.add("removed " + juce::String(index));
    // An index outside the list is still logged but removes nothing, so a wrong call shows up in a
    // comparison instead of erasing out of bounds.
    if (index >= 0 && static_cast<size_t>(index) < tracks.size()) tracks.erase(tracks.begin() + index);
  }
  void tracksReordered(const PluginData&, int64_t from, int64_t to) override {
    calls.add("reordered " + juce::String(from) + " " + juce::String(to));
  }
  void pluginDataReplaced(const PluginData&) override { calls.add("replaced"); }

  juce::StringArray take() {
    // Calls are posted, not made at once, so they get 50 ms to arrive. The log is then emptied,
    // and the next take returns only what came later.
    test::pumpFor(50);
    auto taken = calls;
    calls.clear();
    return taken;
  }
};

// Builds a project root whose tracks have the given types in the given order, each with an empty
// clip list. A type may be repeated.
juce::ValueTree projectWith(std::initializer_list<const juce::Identifier*> types) {
  juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
  juce::ValueTree tracks(ids::Tracks);
  for (const auto* type : types) {
    juce::ValueTree track(*type);
    track.appendChild(juce::ValueTree(ids::Clips), nullptr);
    tracks.appendChild(track, nullptr);
  }
  root.appendChild(tracks, nullptr);
  return root;
}

std::vector<juce::String> typesOf(test::TestProcessor& processor) {
  std::vector<juce::String> types;
  for (const auto& track : processor.tracks()) types.push_back(track.getType().toString());
  return types;
}

// Sets up one speaker whose catalogue entry matches the folder on disk in name, version and file
// name. The voice file holds only placeholder text, enough for a new project to get its two
// default tracks but not a voice to synthesise with.
void installSpeaker() {
  const FolderTable& folders = getFolders();
  ASSERT_TRUE(folders.voicesFolder.getChildFile("alice/1.0").createDirectory());
  ASSERT_TRUE(folders.voicesFolder.getChildFile("alice/1.0/alice.voice").replaceWithText("placeholder"));
  ASSERT_TRUE(folders.userDataFolder.createDirectory());
  ASSERT_TRUE(folders.userDataFolder.getChildFile("voice_catalogue.json").replaceWithText(
      R"([{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "alice"},
           "voicefiles": [{"name": "alice.voice", "version": "1.0", "hash": "0"}]}}])"));
}

class PluginDataSequences : public ::testing::Test {
 protected:
  // The catalogue has to be in its wanted state before this runs. Calls caused by attaching the
  // monitor are dropped, and the recorder's list is then filled from the project, so both start
  // out equal.
  void start() {
    processor = std::make_unique<test::TestProcessor>();
    monitor = std::make_unique<PluginDataMonitor>();
    monitor->setNode(processor->getPluginData());
    monitor->addListener(&recorder);
    recorder.take();
    for (const auto& track : processor->tracks()) recorder.tracks.push_back(track.getType().toString());
  }
  void TearDown() override {
    // The monitor holds the processor's lock: it goes first.
    if (monitor) monitor->removeListener(&recorder);
    monitor.reset();
    processor.reset();
  }
  // Writes the file through a separate processor, so that saving adds no calls to the recorder.
  // The file name is fixed, and a second call in the same home folder writes to the same file.
  juce::File saved(std::initializer_list<const juce::Identifier*> types) {
    const juce::File file = test::testHome().getChildFile("two.plqprj");
    test::TestProcessor writer;
    writer.loadProjectTree(projectWith(types));
    EXPECT_TRUE(writer.saveProject(file));
    return file;
  }

  std::unique_ptr<test::TestProcessor> processor;
  Recorder recorder;
  std::unique_ptr<PluginDataMonitor> monitor;
};

TEST_F(PluginDataSequences, OpeningAFileOverThreeTracksWithSpeakers) {
  installSpeaker();
  start();
  processor->loadProjectTree(projectWith({&ids::Track, &ids::Track, &ids::AudioTrack}));
  recorder.take();
  // The calls of the load were dropped just above; copying the types again gives the next
  // comparison a known start.
  recorder.tracks = typesOf(*processor);
  const juce::File file = saved({&ids::AudioTrack, &ids::Track});
  ASSERT_TRUE(processor->openProject(file));
  // Opening goes through a new project: the three old tracks go, last first, the two default
  // tracks come and go again, and then the file's tracks arrive in file order. Removing from the
  // end keeps the remaining indices valid.
  EXPECT_EQ(recorder.take(), juce::StringArray({"removed 2", "removed 1", "removed 0", "added Track", "added AudioTrack",
                                                "removed 1", "removed 0", "added AudioTrack", "added Track"}));
  EXPECT_EQ(recorder.tracks, typesOf(*processor));

  // New Project: every removal, last first, then the speech and audio track.
  processor->newProject();
  EXPECT_EQ(recorder.take(), juce::StringArray({"removed 1", "removed 0", "added Track", "added AudioTrack"}));
  EXPECT_EQ(recorder.tracks, typesOf(*processor));

  // A file that does not open posts nothing; one that is no project posts
  // only the new project's calls.
  EXPECT_FALSE(processor->openProject(test::testHome().getChildFile("missing.plqprj")));
  EXPECT_TRUE(recorder.take().isEmpty());
  const juce::File text = test::testHome().getChildFile("text.plqprj");
  text.replaceWithText("not a project");
  EXPECT_FALSE(processor->openProject(text));
  EXPECT_EQ(recorder.take(), juce::StringArray({"removed 1", "removed 0", "added Track", "added AudioTrack"}));
  EXPECT_EQ(recorder.tracks, typesOf(*processor));
}

TEST_F(PluginDataSequences, WithoutSpeakersOnlyTheRemovalsAndTheFilesTracks) {
  // Without a catalogue there is no speaker, and the new project in the middle of opening a file
  // gets no default tracks.
  getFolders().userDataFolder.getChildFile("voice_catalogue.json").deleteFile();
  start();
  processor->loadProjectTree(projectWith({&ids::Track, &ids::AudioTrack}));
  recorder.take();
  recorder.tracks = typesOf(*processor);
  ASSERT_TRUE(processor->openProject(saved({&ids::Track})));
  // Two removals and the file's single track are left; the add and remove pairs for default tracks
  // seen with a speaker are absent.
  EXPECT_EQ(recorder.take(), juce::StringArray({"removed 1", "removed 0", "added Track"}));

  // Restoring the state: every removal, then the state's tracks in order.
  juce::MemoryBlock state;
  // The state comes from a second processor with three tracks, while the one under test holds one,
  // so a single removal and three additions are expected.
  test::TestProcessor other;
  other.loadProjectTree(projectWith({&ids::AudioTrack, &ids::Track, &ids::Track}));
  other.getStateInformation(state);
  processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
  test::pumpFor(100);
  EXPECT_EQ(recorder.take(), juce::StringArray({"removed 0", "added AudioTrack", "added Track", "added Track"}));
  EXPECT_EQ(recorder.tracks, typesOf(*processor));
}

}  // namespace
}  // namespace loquen
