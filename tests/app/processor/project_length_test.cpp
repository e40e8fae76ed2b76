// The project end and the speech end the processor keeps, after every edit
// of a table of edit sequences, against a walk over every clip of the
// project made here: read right after the edit, recorded by the message
// loop without a read, and walked at once for an edit made off the message
// thread. The end-time listeners hear once per move of the project end.

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "app/processor/processor_fixture.h"
#include "data/audio_clip.h"
#include "data/monitors/processor_listeners.h"
#include "data/ticks.h"
#include "app/support/app_test_support.h"

namespace loquen {
namespace {

// Both ends are in ticks and stay 0 for a project with nothing that counts. The defaulted
// comparison needs both to agree, so a right project end with a wrong speech end still fails a
// check.
struct Ends {
  int64_t project = 0;
  int64_t speech = 0;
  bool operator==(const Ends&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ends& ends) {
  return out << "project " << ends.project << ", speech " << ends.speech;
}

// Every sentence with analysed data and every audio clip of the project,
// through the data model's own handles.
Ends walkEnds(test::TestProcessor& processor) {
  // The lock is held for the whole walk, so an edit made under it on another thread cannot fall
  // between two clips and give a maximum that no state of the project ever had.
  const juce::ScopedLock held(processor.getProjectLock());
  Ends ends;
  const juce::ValueTree tracks = processor.tracks();
  for (int t = 0; t < tracks.getNumChildren(); ++t) {
    const juce::ValueTree clips = tracks.getChild(t).getChildWithName(ids::Clips);
    for (int c = 0; c < clips.getNumChildren(); ++c) {
      const juce::ValueTree clip = clips.getChild(c);
      // The track's type and the clip's type must both fit. A clip in a track of the other kind
      // adds to neither end.
      if (tracks.getChild(t).hasType(ids::Track) && clip.hasType(ids::Utterance)) {
        const Utterance sentence(DataNode::fromTree(&processor, clip, ids::Utterance, &processor.getProjectLock()));
        // A sentence that is not analysed yet adds to neither end, however late it starts.
        if (sentence.getAnalysedData().isEmpty()) continue;
        const int64_t end = sentence.getStartTime() + sentence.getDuration();
        ends.project = std::max(ends.project, end);
        // Only sentences raise the speech end. A sentence ending at 5 s beside an audio clip
        // ending at 15 s gives speech 5 s and project 15 s, in ticks.
        ends.speech = std::max(ends.speech, end);
      } else if (tracks.getChild(t).hasType(ids::AudioTrack) && clip.hasType(ids::AudioClip)) {
        const AudioClip audio(DataNode::fromTree(&processor, clip, ids::AudioClip, &processor.getProjectLock()));
        ends.project = std::max(ends.project, audio.getStartTime() + audio.getDuration());
      }
    }
  }
  return ends;
}

// The times are text in seconds, the durations a comma-separated list. The markup has to be
// non-empty, or the walk would pass the sentence over as not analysed.
juce::ValueTree sentence(const char* start, const char* durations) {
  juce::ValueTree tree(ids::Utterance);
  tree.setProperty(ids::text, "t", nullptr);
  tree.setProperty(ids::start, start, nullptr);
  juce::ValueTree data(ids::SynthesisData);
  data.setProperty(ids::data, "<plml/>", nullptr);
  tree.appendChild(data, nullptr);
  juce::ValueTree original(ids::PhonemeOriginalDuration);
  original.setProperty(ids::values, durations, nullptr);
  tree.appendChild(original, nullptr);
  return tree;
}

juce::ValueTree audioClip(const char* start, const char* duration) {
  juce::ValueTree clip(ids::AudioClip);
  clip.setProperty(ids::start, start, nullptr);
  clip.setProperty(ids::duration, duration, nullptr);
  clip.setProperty(ids::path, "/nonexistent/length-test.wav", nullptr);
  return clip;
}

// The clip list is added even when no clips are given, so Project::clipsOf finds a list to append
// to in an empty track.
juce::ValueTree trackOf(const juce::Identifier& type, std::initializer_list<juce::ValueTree> clips) {
  juce::ValueTree track(type);
  juce::ValueTree list(ids::Clips);
  for (const juce::ValueTree& clip : clips) list.appendChild(clip, nullptr);
  track.appendChild(list, nullptr);
  return track;
}

// Counts the calls and not the values, so a repeated notice for an unchanged end shows up as a
// surplus.
struct EndCounter : EndTimeListener {
  int calls = 0;
  void endTimeChanged() override { ++calls; }
};

// The processor has to stay the first member: the undo manager reference and the tracks handle are
// initialised from it. The handle is taken once, while clip lists are looked up at each use,
// because edits remove tracks and shift their indices.
struct Project {
  test::TestProcessor processor;
  juce::UndoManager& undo = processor.getUndoManager();
  juce::ValueTree tracks = processor.tracks();
  juce::ValueTree clipsOf(int track) { return tracks.getChild(track).getChildWithName(ids::Clips); }
  juce::ValueTree clip(int track, int index) { return clipsOf(track).getChild(index); }
  // Closes the previous transaction, so that one undo takes back one edit and not all the edits
  // since the project was made.
  void step() { undo.beginNewTransaction(); }
};

// Edits made in place from another thread (under the project lock).
void offMessageThread(Project& p, const std::function<void(Project&)>& edit) {
  std::thread worker([&] {
    // The worker takes the lock itself. A caller already holding it would wait in join for a
    // thread that waits for the lock, and neither would go on.
    const juce::ScopedLock held(p.processor.getProjectLock());
    edit(p);
  });
  // The edit is finished before the caller walks the project, so the walk and the kept ends are
  // compared for the same state.
  worker.join();
}

using Edit = std::function<void(Project&)>;

// The edits run in order on one project, and each relies on the indices the earlier ones left
// behind.
struct Sequence {
  const char* name;
  std::vector<Edit> edits;
};

// The lambdas build their trees when they run, not here. A ValueTree node has one parent at most,
// so each project needs nodes of its own.
std::vector<Sequence> sequences() {
  // The later sentence ends at 4 + 1 = 5 s and the audio clip at 2 + 3 = 5 s. With this tie,
  // removing either one alone leaves the project end where it was.
  const Edit twoTracks = [](Project& p) {
    p.tracks.appendChild(trackOf(ids::Track, {sentence("1.000", "0.5,0.25"), sentence("4.000", "1.0")}), &p.undo);
    p.tracks.appendChild(trackOf(ids::AudioTrack, {audioClip("2.000", "3.000")}), &p.undo);
  };
  // In the first sequence the project end goes 5, 9.5, 12, 12.25, 32, 9.5 and 5 s, and the last
  // edit, which only swaps two sentences, leaves it at 5 s. That makes seven listener calls for
  // eight edits.
  return {
      {"insert, move, delete",
       {twoTracks,
        [](Project& p) { p.clipsOf(0).appendChild(sentence("9.000", "0.5"), &p.undo); },
        [](Project& p) { p.clipsOf(0).addChild(sentence("0.000", "12.0"), 0, &p.undo); },
        [](Project& p) { p.clip(0, 0).setProperty(ids::start, "0.250", &p.undo); },
        [](Project& p) { p.clip(0, 0).setProperty(ids::start, "20.000", &p.undo); },
        [](Project& p) { p.clipsOf(0).removeChild(0, &p.undo); },
        [](Project& p) { p.clipsOf(0).removeChild(p.clipsOf(0).getNumChildren() - 1, &p.undo); },
        [](Project& p) { p.clipsOf(0).moveChild(0, 1, &p.undo); }}},
      {"durations and analysis",
       {twoTracks,
        [](Project& p) {
          // The sentence now carries this list beside its original durations. The edits after it
          // change one list at a time, and the walk supplies the length expected of each
          // combination.
          juce::ValueTree edited(ids::PhonemeDuration);
          edited.setProperty(ids::values, "3.0", nullptr);
          p.clip(0, 1).appendChild(edited, &p.undo);
        },
        [](Project& p) { p.clip(0, 1).getChildWithName(ids::PhonemeDuration).setProperty(ids::values, "-1", &p.undo); },
        [](Project& p) { p.clip(0, 1).getChildWithName(ids::PhonemeOriginalDuration).setProperty(ids::values, "0.1", &p.undo); },
        [](Project& p) { p.clip(0, 1).getChildWithName(ids::SynthesisData).setProperty(ids::data, "", &p.undo); },
        [](Project& p) { p.clip(0, 0).removeChild(p.clip(0, 0).getChildWithName(ids::SynthesisData), &p.undo); }}},
      {"undo and redo",
       {twoTracks,
        [](Project& p) { p.clipsOf(0).appendChild(sentence("30.000", "1.0"), &p.undo); },
        [](Project& p) { p.clip(0, 2).setProperty(ids::start, "40.000", &p.undo); },
        [](Project& p) { p.undo.undo(); },
        [](Project& p) { p.undo.undo(); },
        [](Project& p) { p.undo.redo(); },
        [](Project& p) { p.undo.redo(); },
        [](Project& p) { p.clipsOf(0).removeAllChildren(&p.undo); },
        [](Project& p) { p.undo.undo(); }}},
      {"tracks removed",
       {twoTracks,
        [](Project& p) { p.tracks.appendChild(trackOf(ids::Track, {sentence("50.000", "2.0")}), &p.undo); },
        [](Project& p) { p.tracks.removeChild(2, &p.undo); },
        [](Project& p) { p.tracks.removeChild(0, &p.undo); },
        [](Project& p) { p.undo.undo(); },
        [](Project& p) { p.tracks.removeAllChildren(&p.undo); },
        [](Project& p) { p.undo.undo(); }}},
      {"audio clips",
       {twoTracks,
        [](Project& p) { p.clipsOf(1).appendChild(audioClip("10.000", "5.000"), &p.undo); },
        [](Project& p) { p.clip(1, 1).setProperty(ids::start, "1.000", &p.undo); },
        [](Project& p) { p.clip(1, 0).setProperty(ids::path, "/nonexistent/other.wav", &p.undo); },
        [](Project& p) { p.clipsOf(1).removeChild(0, &p.undo); },
        [](Project& p) { p.tracks.removeChild(1, &p.undo); },
        [](Project& p) { p.undo.undo(); }}},
      {"edits off the message thread",
       {twoTracks,
        [](Project& p) {
          // The new sentence puts the end at 71 s. Moving it to 3 s brings the end back to 5 s,
          // and emptying the audio track then moves nothing, as a sentence still ends there. These
          // edits pass no undo manager.
          offMessageThread(p, [](Project& q) { q.clipsOf(0).appendChild(sentence("70.000", "1.0"), nullptr); });
        },
        [](Project& p) { offMessageThread(p, [](Project& q) { q.clip(0, 2).setProperty(ids::start, "3.000", nullptr); }); },
        [](Project& p) { offMessageThread(p, [](Project& q) { q.clipsOf(1).removeAllChildren(nullptr); }); }}},
  };
}

// What each step is checked through.
enum class Reading { readAtOnce, messageLoop };

TEST(ProjectLength, FollowsEveryEditAsAFullWalkDoes) {
  // Each way of checking gets projects of its own. A read brings the kept ends up to date, and
  // would hide an edit that the message loop failed to record.
  for (const Reading reading : {Reading::readAtOnce, Reading::messageLoop}) {
    for (const Sequence& sequence : sequences()) {
      SCOPED_TRACE(sequence.name);
      SCOPED_TRACE(reading == Reading::readAtOnce ? "read at once" : "message loop");
      Project p;
      p.processor.setPlaybackSampleRate(48'000.0);
      EndCounter counter;
      p.processor.getEndTimeBroadcaster().add(&counter);
      // Taken before the first edit, so that the move away from the starting project is counted
      // too.
      Ends previous = walkEnds(p.processor);
      int expectedCalls = 0;
      for (size_t i = 0; i < sequence.edits.size(); ++i) {
        SCOPED_TRACE("edit " + std::to_string(i));
        p.step();
        sequence.edits[i](p);
        const Ends walked = walkEnds(p.processor);
        // Only a move of the project end is expected to be heard; a step that moves the speech end
        // alone adds no call.
        if (walked.project != previous.project) ++expectedCalls;
        previous = walked;
        if (reading == Reading::readAtOnce) {
          // Multiplied before dividing, so that parts of a second survive: 9.5 s becomes 456000
          // samples. The factor must equal the playback rate set above.
          const int64_t samples = (walked.project * 48'000) / kTicksPerSecond;
          // The sample count is read first, so it cannot lean on a refresh made by the two reads
          // below.
          EXPECT_EQ(p.processor.getProjectLengthInSamples(), samples);
          EXPECT_EQ((Ends{p.processor.getProjectLength(), p.processor.getSpeechEnd()}), walked);
        } else {
          // The end as recorded, without the read that would walk it now.
          const auto recorded = [&] {
            // The qualified names reach the base class's functions and pass over the derived
            // processor's own.
            return Ends{p.processor.LoquenProcessorServices::getProjectLength(),
                        p.processor.LoquenProcessorServices::getSpeechEnd()};
          };
          // The recorded ends are fetched again at every check while messages are pumped. The
          // count is tested with >= so that a surplus call ends the wait and fails the exact
          // comparison after the loop, rather than timing out here.
          EXPECT_TRUE(test::pumpUntil([&] { return recorded() == walked && counter.calls >= expectedCalls; }))
              << recorded() << " against " << walked;
        }
      }
      EXPECT_TRUE(test::pumpUntil([&] { return counter.calls >= expectedCalls; }));
      // Gives a surplus call time to arrive before the count is compared exactly.
      test::pumpFor(20);
      EXPECT_EQ(counter.calls, expectedCalls);
      // The counter is destroyed before the project, so it has to leave the broadcaster first.
      p.processor.getEndTimeBroadcaster().remove(&counter);
    }
  }
}

// Reads between the edits of one step see the edits so far (placing a
// sentence after the others reads the speech end); the listeners hear once
// per move of the end, and not for an edit that moves no clip.
TEST(ProjectLength, ReadsInsideOneStepSeeTheEditsSoFar) {
  Project p;
  EndCounter counter;
  p.processor.getEndTimeBroadcaster().add(&counter);
  // The empty track moves no end, so it must not add to the twenty calls expected below.
  p.tracks.appendChild(trackOf(ids::Track, {}), &p.undo);
  for (int i = 0; i < 20; ++i) {
    p.clipsOf(0).appendChild(sentence(juce::String(i * 2.0, 3).toRawUTF8(), "1.5"), &p.undo);
    // No new transaction is begun between the appends. For i = 3 the sentence starts at 6 s and
    // the speech end must read 7.5 s at once, before any message is pumped.
    EXPECT_EQ(p.processor.getSpeechEnd(), secondsToTicks(i * 2.0 + 1.5));
    EXPECT_EQ(p.processor.getProjectLength(), walkEnds(p.processor).project);
  }
  // The end moves with every append, from 1.5 s for the first sentence to 39.5 s for the last,
  // which makes twenty moves.
  EXPECT_TRUE(test::pumpUntil([&] { return counter.calls >= 20; }));
  test::pumpFor(20);
  EXPECT_EQ(counter.calls, 20);
  p.tracks.getChild(0).setProperty(ids::name, "renamed", &p.undo);
  // Reordering keeps every start and duration, so like the renaming it leaves the count at twenty.
  p.clipsOf(0).moveChild(0, 5, &p.undo);
  test::pumpFor(50);
  EXPECT_EQ(counter.calls, 20);
  p.processor.getEndTimeBroadcaster().remove(&counter);
}

}  // namespace
}  // namespace loquen
