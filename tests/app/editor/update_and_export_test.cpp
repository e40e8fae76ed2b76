// The update check's decisions and the installer download's progress (a
// fake task), and quick export against a fake exporter.

#include "app/support/app_test_support.h"
#include "editor/quick_export.h"
#include "editor/update_check.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::LoquenProcessorEditorImpl;

// Exercises the update check, the installer download and the quick export, each of which is handed
// its outside work as a callable. Lambdas and fakes take the place of the network and the
// exporter, so a test sets an outcome and reads the decision made from it. The update check has
// two stages: comparing versions gives a result, and that result, the automatic flag and the
// ignored version give the prompt. A download is started and then polled, and a quick export turns
// down unusable input before it asks for a job.
TEST(UpdateCheck, CheckerComparesWithTheOwnVersion) {
  const struct {
    bool succeeds;
    const char* reported;
    UpdateQueryResult expected;
  } cases[] = {
      {false, "9.9.9.9", UpdateQueryResult::failed},  // a failure never offers anything
      {true, "", UpdateQueryResult::current},         // an empty version is never newer
      {true, "1.3.10.0", UpdateQueryResult::current},
      {true, "1.3.9.99", UpdateQueryResult::current},
      {true, "1.3.11.0", UpdateQueryResult::newer},
      {true, "1.10.0.0", UpdateQueryResult::newer},
  };
  for (const auto& c : cases) {
    int calls = 0;
    auto checker = makeUpdateChecker(
        [&](juce::String& latest) {
          ++calls;
          latest = c.reported;
          return c.succeeds;
        },
        "1.3.10.0");
    // Filled beforehand so that a failed query has to clear it. The caller must not be left with
    // an old version, nor with the one reported by the failed call.
    juce::String latest = "stale";
    EXPECT_EQ(checker(latest), c.expected) << c.reported;
    EXPECT_EQ(calls, 1);
    if (!c.succeeds) {
      EXPECT_EQ(latest, "");
    }
  }
  juce::String latest;
  // Without a query function the checker answers failed and does not try to call it.
  EXPECT_EQ(makeUpdateChecker({}, "1.3.10.0")(latest), UpdateQueryResult::failed);
}

TEST(UpdateCheck, Prompts) {
  using R = UpdateQueryResult;
  using P = UpdatePrompt;
  const struct {
    R result;
    const char* latest;
    bool automatic;
    const char* ignored;
    P expected;
  } cases[] = {
      {R::newer, "1.4.0.0", true, "1.4.0.0", P::none},  // Ignore honoured
      {R::newer, "1.4.0.0", true, "1.5.0.0", P::none},
      {R::newer, "1.4.0.0", false, "1.4.0.0", P::offer},  // a manual check asks anyway, without Ignore
      {R::newer, "1.5.0.0", true, "1.4.0.0", P::offerWithIgnore},
      {R::newer, "1.4.0.0", true, "", P::offerWithIgnore},
      {R::current, "1.3.10.0", false, "", P::upToDate},
      {R::current, "1.3.10.0", true, "", P::none},
      {R::failed, "", false, "", P::networkFailure},
      {R::failed, "", true, "", P::none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decideUpdatePrompt(c.result, c.latest, c.automatic, c.ignored), c.expected)
        << c.latest << " automatic " << c.automatic << " ignored " << c.ignored;
}

// A download task whose progress the test sets.
struct FakeTask : juce::URL::DownloadTask {
  // These fields belong to the JUCE base class, whose getters report them. Nothing changes by
  // itself, so each poll sees exactly what the test set last.
  FakeTask(juce::int64 total, const juce::File& target) {
    contentLength = total;
    targetLocation = target;
  }
  void setDownloaded(juce::int64 bytes) { downloaded = bytes; }
  // An error also counts as finished; the two flags together tell a failed end from a good one.
  void finish(bool withError) {
    finished = true;
    error = withError;
  }
};

TEST(InstallerDownload, ProgressThenTheFileStaysUnrun) {
  const juce::File folder = test::testHome().getChildFile("Documents/Kavenor/Kavenor Loqua");
  ASSERT_TRUE(folder.createDirectory());
  const juce::File target = folder.getChildFile("installer.sh");
  const juce::File marker = folder.getChildFile("ran");
  FakeTask* fake = nullptr;
  juce::File askedFolder;
  InstallerDownloader downloader = [&](const juce::File& into) {
    askedFolder = into;
    auto task = std::make_unique<FakeTask>(200, target);
    // Ownership passes to the download, so this pointer is only borrowed. It is not used again
    // after the poll that ends the task.
    fake = task.get();
    return std::unique_ptr<juce::URL::DownloadTask>(std::move(task));
  };

  InstallerDownload download;
  ASSERT_TRUE(download.start(downloader, folder));
  EXPECT_EQ(askedFolder, folder);
  EXPECT_EQ(download.getTotalLength(), 200);

  fake->setDownloaded(50);
  auto progress = download.poll();
  EXPECT_FALSE(progress.finished);
  EXPECT_EQ(progress.downloaded, 50);
  // 50 of 200 bytes.
  EXPECT_DOUBLE_EQ(progress.fraction, 0.25);

  // The "installer" would leave a marker if anything ran it.
  ASSERT_TRUE(target.replaceWithText("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n"));
  // Made executable so that a missing marker means nobody ran the script, and not that it could
  // not be run.
  target.setExecutePermission(true);
  fake->finish(false);
  progress = download.poll();
  EXPECT_TRUE(progress.finished);
  EXPECT_TRUE(progress.succeeded);
  EXPECT_EQ(progress.file, target);
  EXPECT_FALSE(download.isRunning());
  // Leaves time for a started process to write its marker before the check.
  test::pumpFor(200);
  EXPECT_TRUE(target.existsAsFile());
  EXPECT_FALSE(marker.exists());

  // Polling without a task reports it finished and nothing else.
  progress = download.poll();
  EXPECT_TRUE(progress.finished);
  EXPECT_FALSE(progress.succeeded);
}

TEST(InstallerDownload, FailuresShowNothingAndLeaveNoFile) {
  const juce::File folder = test::testHome().getChildFile("dl");
  ASSERT_TRUE(folder.createDirectory());
  InstallerDownload download;
  // Start refuses an empty downloader, and below one that returns no task. It answers false in
  // both cases, so the caller has no progress to show.
  EXPECT_FALSE(download.start({}, folder));
  EXPECT_FALSE(download.start([](const juce::File&) { return std::unique_ptr<juce::URL::DownloadTask>(); }, folder));
  // An unknown length (-1) or 0 shows no progress.
  for (juce::int64 total : {juce::int64(-1), juce::int64(0)})
    EXPECT_FALSE(download.start([&](const juce::File&) {
      return std::unique_ptr<juce::URL::DownloadTask>(std::make_unique<FakeTask>(total, folder.getChildFile("x")));
    }, folder));

  // A download that ends in an error removes what it wrote.
  const juce::File partial = folder.getChildFile("partial.bin");
  FakeTask* fake = nullptr;
  // The same object is started again after the refusals above, so a failed start must not leave it
  // blocked.
  ASSERT_TRUE(download.start([&](const juce::File&) {
    auto task = std::make_unique<FakeTask>(10, partial);
    fake = task.get();
    return std::unique_ptr<juce::URL::DownloadTask>(std::move(task));
  }, folder));
  // The half-written file has to exist before the error is reported; only then does its absence
  // after the poll show that it was removed.
  ASSERT_TRUE(partial.replaceWithText("half"));
  fake->finish(true);
  const auto progress = download.poll();
  EXPECT_TRUE(progress.finished);
  EXPECT_FALSE(progress.succeeded);
  EXPECT_FALSE(partial.exists());

  EXPECT_EQ(downloadInstaller(juce::URL(), folder), nullptr);
}

// Records what it was started with and reports the states it is given.
struct FakeExport : SentenceExportJob {
  void startExport() override { ++starts; }
  // Returns at once, however long the caller is willing to wait, and notes the time asked for.
  // `ends` chooses between an export that finished in time and one still running.
  bool waitForExportEnd(int milliseconds) override {
    waitedMs = milliseconds;
    return ends;
  }
  std::vector<int> getRowStates() const override { return states; }
  int starts = 0, waitedMs = 0;
  bool ends = true;
  std::vector<int> states;
};

struct QuickExportFixture : ::testing::Test {
  void SetUp() override {
    folder = test::testHome().getChildFile("quick");
    ASSERT_TRUE(folder.createDirectory());
    settings.folder = folder;
    // The file types are bit flags: 1 is WAV, 2 is Text and 4 is Lab, so 1 | 2 arrives in the
    // request as 3.
    settings.fileTypes = 1 | 2;
    settings.overwrite = true;
    settings.wavBitDepth = 24;
    settings.textEol = "lf";
  }
  // The maker copies the request before it hands over the job. `requests` therefore stays empty
  // whenever the quick export stops before it wants a job.
  QuickExportOutcome run(const std::vector<QuickExportCandidate>& candidates) {
    return runQuickExport(candidates, settings, [&](const SentenceExportRequest& request) {
      requests.push_back(request);
      return job;
    });
  }
  juce::File folder;
  QuickExportSettings settings;
  std::vector<SentenceExportRequest> requests;
  // Shared, so a test can set the states before a run and afterwards check that the outcome
  // carries this very job.
  std::shared_ptr<FakeExport> job = std::make_shared<FakeExport>();
};

TEST_F(QuickExportFixture, SingularAndPluralMessages) {
  job->states = {ExportRowState::done};
  auto outcome = run({{{}, false, "one"}});
  EXPECT_EQ(outcome.step, QuickExportOutcome::Step::done);
  EXPECT_EQ(outcome.message, "Exported 1 sentence (WAV/Text, " + folder.getFullPathName() + ")");
  EXPECT_EQ(job->starts, 1);
  EXPECT_EQ(job->waitedMs, 1000);
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.names, juce::StringArray("one"));
  EXPECT_EQ(request.rowMask, std::vector<bool>{true});
  EXPECT_EQ(request.folder, folder);
  EXPECT_EQ(request.fileTypes, 3);
  EXPECT_TRUE(request.overwrite);
  EXPECT_EQ(request.wavBitDepth, 24);
  EXPECT_EQ(request.lineEnding, "\n");

  // Disabled sentences are left out; two done rows read in the plural.
  settings.fileTypes = 1 | 2 | 4;
  settings.textEol = "crlf";
  job->states = {ExportRowState::done, ExportRowState::done, ExportRowState::canceled};
  // Of four candidates the disabled "b" is dropped, which leaves three names and a mask of three.
  // The message counts the rows that ended as done, 2 here, and not the rows requested.
  outcome = run({{{}, false, "a"}, {{}, true, "b"}, {{}, false, "c"}, {{}, false, ""}});
  EXPECT_EQ(outcome.message, "Exported 2 sentences (WAV/Text/Lab, " + folder.getFullPathName() + ")");
  EXPECT_EQ(requests.back().names, juce::StringArray({"a", "c", ""}));
  EXPECT_EQ(requests.back().rowMask, std::vector<bool>(3, true));
  EXPECT_EQ(requests.back().lineEnding, "\r\n");
}

TEST_F(QuickExportFixture, EqualNamesExportNothing) {
  for (const auto& names : {juce::StringArray({"same", "same"}), juce::StringArray({"sub/x", "sub//x"}),
                            juce::StringArray({"a", "./a"}), juce::StringArray({"Same", "sAME"}),
                            juce::StringArray({"a?b", "ab"}), juce::StringArray({"d/x", "d\\x"})}) {
    // Names are compared by the file they would produce. A doubled slash, "./", a difference in
    // case, a character that file names may not hold, or a backslash in place of a slash does not
    // make two names different.
    const auto outcome = run({{{}, false, names[0]}, {{}, false, names[1]}});
    EXPECT_EQ(outcome.step, QuickExportOutcome::Step::nameCollision) << names.joinIntoString(",");
    EXPECT_EQ(outcome.message, "Some sentences share a file name, so nothing was exported.");
  }
  EXPECT_TRUE(requests.empty());
  // Empty names and a disabled twin do not collide.
  job->states = {ExportRowState::done, ExportRowState::done};
  // Empty names are exempt from the comparison, as are names left empty once their illegal
  // characters are dropped, like "?" and ":". A disabled sentence writes no file and so cannot
  // collide.
  EXPECT_EQ(run({{{}, false, ""}, {{}, false, ""}}).step, QuickExportOutcome::Step::done);
  EXPECT_EQ(run({{{}, false, "?"}, {{}, false, ":"}}).step, QuickExportOutcome::Step::done) << "legal forms empty";
  EXPECT_EQ(run({{{}, false, "x"}, {{}, true, "x"}}).step, QuickExportOutcome::Step::done);
}

TEST_F(QuickExportFixture, FallsBackToTheDialog) {
  // No sentences at all and only disabled ones are told apart: the first has nothing to export,
  // the second opens the dialog.
  EXPECT_EQ(run({}).step, QuickExportOutcome::Step::nothingToExport);
  EXPECT_EQ(run({{{}, true, "a"}, {{}, true, "b"}}).step, QuickExportOutcome::Step::openDialog);
  settings.fileTypes = 0;
  EXPECT_EQ(run({{{}, false, "a"}}).step, QuickExportOutcome::Step::openDialog);
  // The file types are put right again before the folder is broken, so each step tests one
  // unusable setting: no types, a folder that does not exist, then no folder.
  settings.fileTypes = 1;
  settings.folder = folder.getChildFile("missing");
  EXPECT_EQ(run({{{}, false, "a"}}).step, QuickExportOutcome::Step::openDialog);
  settings.folder = juce::File();
  EXPECT_EQ(run({{{}, false, "a"}}).step, QuickExportOutcome::Step::openDialog);
  EXPECT_TRUE(requests.empty());
}

TEST_F(QuickExportFixture, RunningOrFailedExportsShowTheProgressDialog) {
  job->ends = false;
  auto outcome = run({{{}, false, "a"}});
  EXPECT_EQ(outcome.step, QuickExportOutcome::Step::showProgress);
  // The running job is handed on with the outcome, so whoever shows the progress can follow the
  // same export and need not start another.
  EXPECT_EQ(outcome.job, job);
  job->ends = true;
  // One failed row is enough to make the whole outcome failed, even beside a finished one.
  job->states = {ExportRowState::done, ExportRowState::failed};
  outcome = run({{{}, false, "a"}, {{}, false, "b"}});
  EXPECT_EQ(outcome.step, QuickExportOutcome::Step::failed);
  EXPECT_EQ(outcome.job, job);
}

TEST(ExportHelpers, FileTypeNames) {
  EXPECT_EQ(fileTypesToDisplayText(0), "");
  EXPECT_EQ(fileTypesToDisplayText(1), "WAV");
  // The order of the names is fixed and does not follow how the flags are written: 4 | 1 still
  // puts WAV first.
  EXPECT_EQ(fileTypesToDisplayText(4 | 1), "WAV/Lab");
  EXPECT_EQ(fileTypesToDisplayText(7), "WAV/Text/Lab");
}

}  // namespace
