/*
 * Drives a processor through its whole life: construction, background work, loading, state blocks,
 * broadcasts and destruction. The processor hands work to a scheduler thread and a loader thread,
 * and what they produce comes back through the message queue. The tests therefore pump that queue:
 * they wait for a condition where something must happen, and for a fixed time where nothing may
 * happen. Projects are built as value trees in memory and loaded directly, so the order is build
 * the tree, load it, pump, then look at the processor's own tree.
 */
#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "app/processor/processor_fixture.h"
#include "crash/sentry_wrapper.h"
#include "settings/loquen_config.h"

namespace loquen {
namespace {

using test::TestProcessor;

TEST(ProcessorLifecycle, BothBackgroundThreadsRunAndServeJobs) {
  auto processor = std::make_unique<TestProcessor>();
  EXPECT_EQ(processor->getName(), "Kavenor Loqua");
  EXPECT_EQ(processor->getBusCount(false), 1);
  EXPECT_EQ(processor->getBusCount(true), 0);
  auto& scheduler = processor->getSchedulerThread();
  // Both threads carry the same name, so a name cannot tell them apart. The checks below use the
  // thread id and isSchedulerThread() instead.
  auto& loader = processor->getLoaderThread();
  EXPECT_EQ(scheduler.getThreadName(), "BackgroundSynthesisThread");
  EXPECT_EQ(loader.getThreadName(), "BackgroundSynthesisThread");
  // A started thread needs a moment before it reports itself as running, so the flags are polled.
  // The assertion ends the test here if either never runs, before a job is handed to the
  // scheduler.
  ASSERT_TRUE(test::pumpUntil([&] { return scheduler.isThreadRunning() && loader.isThreadRunning(); }));

  juce::Thread::ThreadID ranOn = nullptr;
  bool onScheduler = false;
  // The job writes to locals of this test by reference. That works because the call comes back
  // after the job has run, so the values can be read on the next lines without a lock.
  scheduler.runJobAndWait([&] {
    ranOn = juce::Thread::getCurrentThreadId();
    onScheduler = processor->isSchedulerThread();
  });
  EXPECT_EQ(ranOn, scheduler.getThreadId());
  EXPECT_TRUE(onScheduler);
  processor.reset();  // stops both threads without a time limit; must return
}

TEST(ProcessorLifecycle, AnalyserSlotsPerThreadKindAndLanguage) {
  TestProcessor processor;
  TextAnalyzer* english = processor.getTextAnalyzer("en_US");
  // A request for French is answered by the Japanese analyser, and a later request for "ja_JP"
  // gives back the same object. The two requests therefore add one entry to madeAnalyzers, not
  // two.
  TextAnalyzer* french = processor.getTextAnalyzer("fr_FR");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->getLanguage(), "ja_JP");
  EXPECT_EQ(processor.getTextAnalyzer("ja_JP"), french);
  TextAnalyzer* schedulerEnglish = nullptr;
  // The same language asked for on the scheduler thread gives a different object, one made without
  // the user dictionary. An analyser is thus kept per kind of thread as well as per language.
  processor.getSchedulerThread().runJobAndWait([&] { schedulerEnglish = processor.getTextAnalyzer("en_US"); });
  EXPECT_NE(schedulerEnglish, english);
  // The list is in order of creation: English and Japanese for this thread, then the plain English
  // one for the scheduler. The repeated "ja_JP" request left no trace.
  EXPECT_EQ(processor.madeAnalyzers, juce::StringArray({"en_US/user", "ja_JP/user", "en_US/plain"}));
  // Reloading the dictionary and asking again brings exactly one more analyser, from 3 to 4;
  // without the reload the request would be met by the existing one.
  processor.reloadUserDictionary("en_US");
  processor.getTextAnalyzer("en_US");
  EXPECT_EQ(processor.madeAnalyzers.size(), 4);
}

TEST(ProcessorLifecycle, LengthsFromAnalysedSentencesAndAudioClips) {
  TestProcessor processor;
  EXPECT_EQ(processor.getProjectLengthInSamples(), 0);  // no rate before preparation
  juce::ValueTree tracks = test::makeTracks();
  // The root is built by a lambda called on the spot, so the temporary tree goes straight into the
  // load.
  processor.loadProjectTree([&] {
    juce::ValueTree root(ids::PLLoquen);
    root.setProperty(ids::format_version, 7, nullptr);
    root.appendChild(tracks, nullptr);
    return root;
  }());
  // The sentence has no analysed data; the audio clip ends at 5 s.
  EXPECT_EQ(processor.getProjectLength(), 5 * 27'000'000LL);
  // The end of the sentences is counted apart from the project's length, so it stays 0 although
  // the audio clip gives the project 5 s.
  EXPECT_EQ(processor.getUtteranceEnd(), 0);
  processor.prepareToPlay(48000.0, 512);
  // Once a rate is known the length converts to samples: 5 s at 48000 Hz is 5 * 48000 = 240000.
  EXPECT_EQ(processor.getProjectLengthInSamples(), 240000);
}

TEST(ProcessorLifecycle, StateBlockRoundTripsAndBadBlocksChangeNothing) {
  TestProcessor source;
  // A value tree can have one parent at a time, and this track already belongs to the tree from
  // makeTracks(). The copy has none and can be appended.
  source.tracks().appendChild(test::makeTracks().getChild(0).createCopy(), nullptr);
  juce::MemoryBlock state;
  source.getStateInformation(state);

  TestProcessor target;
  // An audio track marks the target's starting content. The source holds a speech track, so the
  // type of the first child later tells whether the load took place.
  target.tracks().appendChild(juce::ValueTree(ids::AudioTrack), nullptr);
  // The content is kept as text because a ValueTree variable is a reference to shared data: a tree
  // kept here would follow a later change and always compare equal.
  const juce::String before = target.root().toXmlString();

  // The copy takes the higher version number, so the source keeps its own and can still serve for
  // the comparison at the end.
  juce::ValueTree newer = source.root().createCopy();
  newer.setProperty(ids::format_version, 8, nullptr);
  const juce::MemoryBlock newerBytes = test::streamOf(newer);
  const char garbage[] = "not a tree at all";
  // Leaving out the last 3 bytes gives a block that starts like a good one and breaks off at its
  // end.
  const juce::MemoryBlock truncated(state.getData(), state.getSize() - 3);
  for (const juce::MemoryBlock* bad : {&newerBytes, &truncated}) target.setStateInformation(bad->getData(), (int)bad->getSize());
  // sizeof counts the terminating zero too, so 18 bytes are passed for 17 characters.
  target.setStateInformation(garbage, sizeof garbage);
  // A load is posted, not done inside setStateInformation(). Comparing at once would pass even for
  // a block that was accepted, so the queue gets time to run first.
  test::pumpFor(50);
  EXPECT_EQ(target.root().toXmlString(), before);

  target.setStateInformation(state.getData(), (int)state.getSize());
  ASSERT_TRUE(test::pumpUntil([&] { return target.tracks().getChild(0).hasType(ids::Track); }));
  // One child means the loaded tracks took the place of the audio track and were not added after
  // it.
  EXPECT_EQ(target.tracks().getNumChildren(), 1);
  EXPECT_TRUE(target.tracks().getChild(0).isEquivalentTo(source.tracks().getChild(0)));
  // A project restored from a state block counts as unchanged, as one opened from a file does.
  EXPECT_FALSE(target.hasUnsavedChanges());
}

TEST(ProcessorLifecycle, AStateLoadPostedForAProcessorDestroyedMeanwhileIsDropped) {
  TestProcessor source;
  source.tracks().appendChild(juce::ValueTree(ids::Track), nullptr);
  juce::MemoryBlock state;
  source.getStateInformation(state);
  {
    // The inner scope ends the target's life before the queue is pumped, so its load is still
    // waiting when the destructor runs.
    TestProcessor target;
    target.setStateInformation(state.getData(), (int)state.getSize());
  }
  // The posted load runs now, for a processor that is gone (the address
  // sanitizer build reports a use after free without the guard).
  test::pumpFor(50);
  // There is no value to compare: getting here after the pump is the result.
  SUCCEED();
}

// The processor builds its crash reporter only while "send_report" is on;
// off, nothing is written, not even the requested log file. The
// installation's reporter folder holds no reporting library, so the reporter
// is not loaded and only its log shows it ran.
TEST(ProcessorLifecycle, TheCrashReporterFollowsTheSendReportSetting) {
  // The configuration is declared before the processors that receive its address, so it outlives
  // them both.
  LoquenConfig config;
  // The log file is asked for in both halves of the test. Its absence in the first half is then
  // due to the reporting setting alone.
  ASSERT_TRUE(config.getStore().setBool("generate_log_file", true));
  const juce::File log = config.getDocumentsFolder().getChildFile("log.txt");
  // A log left by an earlier run would make the exists() check below fail for the wrong reason.
  log.deleteFile();
  ASSERT_TRUE(config.setSendReport(false));
  {
    // The processor lives in its own block so that it is destroyed, and has had its chance to
    // write, before the log is looked at.
    LoquenProcessor processor(&config, nullptr);
    EXPECT_EQ(processor.getCrashReporter(), nullptr);
  }
  EXPECT_FALSE(log.exists());

  ASSERT_TRUE(config.setSendReport(true));
  {
    LoquenProcessor processor(&config, nullptr);
    // An assertion, not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(processor.getCrashReporter(), nullptr);
    EXPECT_FALSE(processor.getCrashReporter()->isLoaded());
  }
  const juce::String text = log.loadFileAsString();
  EXPECT_TRUE(text.contains("App Start")) << text;
  EXPECT_TRUE(text.contains("locale : ")) << text;
  EXPECT_TRUE(text.contains("cpu : ")) << text;
  EXPECT_TRUE(text.contains("memory : ")) << text;
  log.deleteFile();
}

TEST(ProcessorLifecycle, WindowTitleShowsNameAndUnsavedMark) {
  TestProcessor processor;
  EXPECT_EQ(processor.getWindowTitle(), "(New Project) - Kavenor Loqua Editor");
  // This gives the project a name without writing anything. The title shows the name without its
  // folder and extension.
  processor.setProjectFile(juce::File("/tmp/story.plqprj"));
  processor.getUndoManager().beginNewTransaction();
  // The edit goes through the undo manager because the unsaved mark follows the undo position. The
  // asterisk comes straight after the name: "story" becomes "story*".
  processor.tracks().appendChild(juce::ValueTree(ids::Track), &processor.getUndoManager());
  EXPECT_EQ(processor.getWindowTitle(), "story* - Kavenor Loqua Editor");
}

}  // namespace
}  // namespace loquen

namespace loquen {
namespace {

TEST(ProcessorLifecycle, LoaderThreadDecodesAudioClipsOfTheProject) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
  const juce::File wav = test::testHome().getChildFile("loader.wav");
  // Two seconds of mono sound at 48000 Hz give the 96000 samples expected from the cache below.
  ASSERT_EQ(std::system(("sox -n -r 48000 -c 1 '" + wav.getFullPathName() + "' synth 2 sine 440").toRawUTF8()), 0);
  test::TestProcessor processor;
  juce::ValueTree tracks = test::makeTracks();
  // The path down the tree is the second track, which holds audio, then its list of clips, then
  // the first clip.
  juce::ValueTree clip = tracks.getChild(1).getChild(0).getChild(0);
  clip.setProperty(ids::path, wav.getFullPathName(), nullptr);
  clip.setProperty(ids::duration, "1.000", nullptr);  // stored before the file grew
  // Copied after the path and duration were set, so both must be dealt with: the path is replaced
  // and the duration removed, which leaves this clip no length of its own.
  juce::ValueTree missing = clip.createCopy();
  missing.setProperty(ids::path, "/nonexistent/none.wav", nullptr);
  missing.removeProperty(ids::duration, nullptr);
  tracks.getChild(1).getChild(0).appendChild(missing, nullptr);
  juce::ValueTree root(ids::PLLoquen);
  root.setProperty(ids::format_version, 7, nullptr);
  root.appendChild(tracks, nullptr);
  processor.loadProjectTree(root);

  auto& cache = processor.getAudioCacheManager();
  const juce::ValueTree loaded = processor.tracks().getChild(1).getChild(0).getChild(0);
  // The loader works in the background, so the entry is awaited. The assertion also guards the
  // next line, which dereferences the entry.
  ASSERT_TRUE(test::pumpUntil([&] { return cache.hasEntry(loaded); }));
  EXPECT_EQ(cache.findSourceAudio(loaded)->samples.getNumSamples(), 96000);
  // The decoded length (2 s from a start of 2 s) replaced the stored one.
  EXPECT_TRUE(test::pumpUntil([&] { return processor.getProjectLength() == 4 * 27'000'000LL; }));
  // The clip whose file gives nothing gets no entry and is not retried.
  test::pumpFor(300);
  EXPECT_FALSE(cache.hasEntry(processor.tracks().getChild(1).getChild(0).getChild(1)));
}

// One object listens to three broadcasters and writes each call as a line of text into a single
// list, so a test can look for a call by its text. The list needs no lock, since calls arrive on
// the thread that pumps the messages.
struct RecordingListener : ClipCacheListener, TextAnalyzerListener, EndTimeListener {
  juce::StringArray calls;
  // The clip's path serves as its label, so clips that must be told apart need different paths.
  void clipAudioCached(const Clip& clip) override { calls.add("audio " + clip.getTree()[ids::path].toString()); }
  void textAnalyzerChanged(const juce::String& locale) override { calls.add("analyser " + locale); }
  void endTimeChanged() override { calls.add("end"); }
};

TEST(ProcessorLifecycle, BroadcastersPostToTheMessageThread) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
  const juce::File wav = test::testHome().getChildFile("announced.wav");
  ASSERT_EQ(std::system(("sox -n -r 48000 -c 1 '" + wav.getFullPathName() + "' synth 1 sine 440").toRawUTF8()), 0);
  test::TestProcessor processor;
  RecordingListener listener;
  // Registered before the load, so that no announcement caused by it can be missed.
  processor.getAudioCacheBroadcaster().add(&listener);
  processor.getTextAnalyzerBroadcaster().add(&listener);
  processor.getEndTimeBroadcaster().add(&listener);

  // The project end moves: one end-time call, delivered later on the
  // message thread.
  juce::ValueTree tracks = test::makeTracks();
  juce::ValueTree clip = tracks.getChild(1).getChild(0).getChild(0);
  clip.setProperty(ids::path, wav.getFullPathName(), nullptr);
  clip.setProperty(ids::duration, "1.000", nullptr);
  juce::ValueTree root(ids::PLLoquen);
  root.setProperty(ids::format_version, 7, nullptr);
  root.appendChild(tracks, nullptr);
  processor.loadProjectTree(root);
  // Still empty straight after the load: announcements are posted and wait for the queue to be
  // pumped, not made from inside the call that causes them.
  EXPECT_TRUE(listener.calls.isEmpty());
  // The loader decodes the clip and tells the listeners.
  ASSERT_TRUE(test::pumpUntil([&] { return listener.calls.contains("audio " + wav.getFullPathName()); }));
  EXPECT_TRUE(listener.calls.contains("end"));
  processor.updateProjectLength();  // the end stays: no call
  // Marks where the list stands now, so that the checks at the end see new calls only.
  const int before = listener.calls.size();

  // A copied entry is announced for a clip of the project only.
  const juce::ValueTree loaded = processor.tracks().getChild(1).getChild(0).getChild(0);
  juce::ValueTree copy = loaded.createCopy();
  copy.setProperty(ids::path, "copy", nullptr);
  processor.tracks().getChild(1).getChild(0).appendChild(copy, nullptr);
  // A copied tree has no parent. This one is never appended, so it belongs to no project, while
  // "copy" was added to the project's clips.
  juce::ValueTree outside = copy.createCopy();
  outside.setProperty(ids::path, "outside", nullptr);
  // Both copies return a value above 0. The difference between the two clips shows in the
  // announcements alone.
  EXPECT_GT(processor.getAudioCacheManager().copyEntry(copy, loaded), 0);
  EXPECT_GT(processor.getAudioCacheManager().copyEntry(outside, loaded), 0);
  processor.reloadUserDictionary("en_US");
  test::pumpFor(200);
  // Built from the part of the list after the mark: with before = 2 and 5 calls in all, it holds
  // the last 3.
  const juce::StringArray later(listener.calls.begin() + before, listener.calls.size() - before);
  EXPECT_TRUE(later.contains("audio copy"));
  EXPECT_FALSE(later.contains("audio outside"));
  EXPECT_TRUE(later.contains("analyser en_US"));
  // The listener is declared after the processor and is destroyed first. Taking it off the
  // broadcasters here keeps them from holding a pointer to an object that is gone.
  processor.getAudioCacheBroadcaster().remove(&listener);
  processor.getTextAnalyzerBroadcaster().remove(&listener);
  processor.getEndTimeBroadcaster().remove(&listener);
}

}  // namespace
}  // namespace loquen
