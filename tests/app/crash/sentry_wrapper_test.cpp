// Crash reporting against stand-in reporting libraries: set-up on its own
// thread, tags, held-back user ids, a library lacking one function, no
// library at all, and the factory's "send_report" decision.

#include "app/support/app_test_support.h"
#include "constants/folder_constants.h"
#include "crash/sentry_wrapper.h"
#include "settings/loquen_config.h"
#include "app/platform/folder_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The fake library names the calling thread through this.
extern "C" __attribute__((visibility("default"))) const char* plloquen2_test_thread_name() {
  // The returned pointer must outlive the call, and threads must not share the buffer. It holds
  // until the same thread asks again.
  thread_local std::string name;
  auto* thread = juce::Thread::getCurrentThread();
  // JUCE knows only the threads it started, so any other thread is reported as main.
  name = thread != nullptr ? thread->getThreadName().toStdString() : "main";
  return name.c_str();
}

namespace {

using loquen::SentryWrapper;

// These are folders and not library files; the crash handler is expected beside the library as
// well.
const juce::File completeLibrary{FAKE_SENTRY_COMPLETE_DIR};
const juce::File libraryWithoutDebug{FAKE_SENTRY_NODEBUG_DIR};

class SentryWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = loquen::test::testHome().getChildFile("sentry-calls.txt");
    // The fake library appends to its log, so calls of an earlier test would otherwise be counted
    // here.
    calls.deleteFile();
    ::setenv("PLLOQUEN2_FAKE_SENTRY_LOG", calls.getFullPathName().toRawUTF8(), 1);
    ::unsetenv("PLLOQUEN2_FAKE_SENTRY_INIT_DELAY_MS");
    logFolder = loquen::test::testHome().getChildFile("logs");
    // The log test counts lines exactly, so an old log must not remain.
    logFolder.deleteRecursively();
  }

  std::unique_ptr<SentryWrapper> make(const juce::File& library, bool writeLog) {
    auto wrapper = std::make_unique<SentryWrapper>("https://0123456789abcdef0123456789abcdef@reports.example/42",
                                                   "Kavenor Loqua Editor@1.3.10.0", library, writeLog, logFolder);
    // Set-up runs on another thread, so the wrapper is handed out only once it is done. An ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(loquen::test::pumpUntil([&] { return wrapper->isSetUp(); }));
    return wrapper;
  }

  juce::StringArray callLines() const {
    juce::StringArray lines;
    // If the fake library was never called the file does not exist, and the list is empty.
    calls.readLines(lines);
    lines.removeEmptyStrings();
    return lines;
  }

  static juce::String expectedMemory() {
    // MemTotal of /proc/meminfo is in KiB; the tag is MiB plus 1.
    juce::StringArray info;
    // For example, a MemTotal of 16384000 kB times 1024 and shifted right by 20 is 16000, and the
    // added 1 makes the tag 16001MB.
    juce::File("/proc/meminfo").readLines(info);
    for (const auto& line : info)
      if (line.startsWith("MemTotal:"))
        return juce::String((line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue() * 1024 >> 20) + 1) +
               "MB";
    return {};
  }

  // Written by the fake library, one line per call; logFolder receives the log the wrapper writes
  // itself.
  juce::File calls;
  juce::File logFolder;
};

TEST_F(SentryWrapperTest, SetsUpOnItsOwnThreadWithTagsAndClosesAtTheEnd) {
  auto wrapper = make(completeLibrary, false);
  ASSERT_TRUE(wrapper->isLoaded());
  const auto temporary = loquen::getFolderProvider().getTemporaryFolder().getChildFile("Pellaris, Inc.");
  auto lines = callLines();
  // The exact count also shows that sentry_options_set_debug is not called, although a library
  // without it is turned down.
  ASSERT_EQ(lines.size(), 9) << lines.joinIntoString("\n");
  const juce::String onSetUp = "[SentryInitializeThread] ";
  EXPECT_EQ(lines[0], onSetUp + "sentry_options_new");
  EXPECT_EQ(lines[1], onSetUp + "sentry_options_set_dsn https://0123456789abcdef0123456789abcdef@reports.example/42");
  EXPECT_EQ(lines[2], onSetUp + "sentry_options_set_release Kavenor Loqua Editor@1.3.10.0");
  // Only the start is compared, because the last folder's name differs from run to run.
  EXPECT_TRUE(lines[3].startsWith(onSetUp + "sentry_options_set_database_path " + temporary.getFullPathName() + "/"));
  // The folder has to exist by the time its path is handed over.
  EXPECT_TRUE(juce::File(lines[3].fromFirstOccurrenceOf("path ", false, false)).isDirectory());
  EXPECT_EQ(lines[4], onSetUp + "sentry_options_set_handler_path " +
                          completeLibrary.getChildFile("crashpad_handler").getFullPathName());
  EXPECT_EQ(lines[5], onSetUp + "sentry_init");
  EXPECT_EQ(lines[6], onSetUp + "sentry_set_tag locale=" + juce::SystemStats::getDisplayLanguage());
  EXPECT_EQ(lines[7], onSetUp + "sentry_set_tag cpu=" + juce::SystemStats::getCpuModel());
  EXPECT_EQ(lines[8], onSetUp + "sentry_set_tag memory=" + expectedMemory());

  // Destroying the wrapper closes the library, and does so on the thread that destroys it.
  wrapper.reset();
  lines = callLines();
  EXPECT_EQ(lines[lines.size() - 1], "[main] sentry_close");
}

TEST_F(SentryWrapperTest, EveryRunHasADatabaseFolderOfItsOwn) {
  juce::StringArray paths;
  for (int run = 0; run < 2; ++run) {
    make(completeLibrary, false).reset();
    // The call log grows over both runs, so the second round reads the first path again. Only
    // distinct paths are kept, and two runs sharing a folder would leave one.
    for (const auto& line : callLines())
      if (line.contains("set_database_path")) paths.addIfNotAlreadyThere(line.fromFirstOccurrenceOf("path ", false, false));
  }
  EXPECT_EQ(paths.size(), 2) << paths.joinIntoString("\n");
}

TEST_F(SentryWrapperTest, UserIdGivenDuringSetUpIsAppliedAfterIt) {
  ::setenv("PLLOQUEN2_FAKE_SENTRY_INIT_DELAY_MS", "300", 1);
  // Built directly, since make would wait for the set-up to finish. The 300 ms delay in
  // sentry_init leaves time for the calls below to arrive while it runs.
  auto wrapper = std::make_unique<SentryWrapper>("dsn", "release", completeLibrary, true, logFolder);
  wrapper->setUserId("user-7");
  wrapper->addBreadcrumb("early crumb");  // only the log sees these while setting up
  wrapper->captureMessage("Early", "early event");
  // Confirms that the three calls above really came during set-up; otherwise the rest would prove
  // nothing.
  ASSERT_FALSE(wrapper->isSetUp());
  ASSERT_TRUE(loquen::test::pumpUntil([&] { return wrapper->isSetUp(); }));

  wrapper->addBreadcrumb("late crumb");
  wrapper->captureMessage("Processor", "late event");
  wrapper->setUserId("user-8");
  const auto lines = callLines().joinIntoString("\n");
  // A missing user line gives -1 and fails here too.
  EXPECT_LT(lines.indexOf("sentry_init"), lines.indexOf("sentry_set_user id=user-7"));
  EXPECT_TRUE(lines.contains("[SentryInitializeThread] sentry_set_user id=user-7")) << lines;
  // Of the early calls only the user id is held back and applied later; the breadcrumb and the
  // event never reach the library.
  EXPECT_FALSE(lines.contains("early"));
  EXPECT_TRUE(lines.contains("[main] sentry_add_breadcrumb Problem late crumb")) << lines;
  EXPECT_TRUE(lines.contains("[main] sentry_capture_event 2 Processor late event")) << lines;
  EXPECT_TRUE(lines.contains("[main] sentry_set_user id=user-8")) << lines;
  wrapper.reset();

  const auto log = logFolder.getChildFile("log.txt").loadFileAsString();
  // The wrapper's own log, in contrast, holds early and late calls alike.
  for (const char* expected : {"id : user-7", "Problem : early crumb", "[ERROR] Early : early event",
                               "Problem : late crumb", "[ERROR] Processor : late event", "id : user-8"})
    EXPECT_TRUE(log.contains(expected)) << expected << "\n" << log;
}

TEST_F(SentryWrapperTest, LibraryLackingOneFunctionCountsAsMissing) {
  auto wrapper = make(libraryWithoutDebug, false);
  EXPECT_FALSE(wrapper->isLoaded());
  wrapper->setUserId("u");
  wrapper->addBreadcrumb("b");
  wrapper->captureMessage("l", "m");
  wrapper.reset();
  // The file appears with the first recorded call, so its absence shows that not even the
  // functions the library does have were called, sentry_close included.
  EXPECT_FALSE(calls.exists()) << calls.loadFileAsString();
}

TEST_F(SentryWrapperTest, WithoutALibraryTheLogIsStillWritten) {
  const auto emptyFolder = loquen::test::testHome().getChildFile("no-reporter");
  ASSERT_TRUE(emptyFolder.createDirectory());
  auto wrapper = make(emptyFolder, true);
  EXPECT_FALSE(wrapper->isLoaded());
  wrapper.reset();

  juce::StringArray log;
  logFolder.getChildFile("log.txt").readLines(log);
  log.removeEmptyStrings();
  const auto text = log.joinIntoString("\n");
  // On a StringArray contains compares whole lines, so each of these texts must stand alone on its
  // line.
  EXPECT_TRUE(log.contains("App Start")) << text;
  EXPECT_TRUE(log.contains("locale : " + juce::SystemStats::getDisplayLanguage())) << text;
  EXPECT_TRUE(log.contains("cpu : " + juce::SystemStats::getCpuModel())) << text;
  EXPECT_TRUE(log.contains("memory : " + expectedMemory())) << text;
  // JUCE's separator and start time, the welcome message, and the three lines.
  EXPECT_EQ(log.size(), 6) << text;
  EXPECT_FALSE(calls.exists());
}

TEST_F(SentryWrapperTest, FactoryFollowsSendReport) {
  const auto documents = loquen::getFolders().documentsFolder;
  // The factory's wrapper logs into the documents folder, so a log left from before would spoil
  // both halves of the test.
  documents.deleteRecursively();
  const auto settings = loquen::test::testHome().getChildFile("factory-settings");
  ASSERT_TRUE(settings.createDirectory());
  ASSERT_TRUE(settings.getChildFile("config.json")
                  .replaceWithText(R"({"send_report": false, "generate_log_file": true})"));
  {
    loquen::LoquenConfig config(settings, {});
    // Turning the report off wins over generate_log_file: no wrapper is made, and so no log
    // either.
    EXPECT_EQ(loquen::createCrashReporter(config), nullptr);
    EXPECT_FALSE(documents.getChildFile("log.txt").exists());
  }
  // With send_report left out a wrapper is made, so a missing entry counts as consent.
  ASSERT_TRUE(settings.getChildFile("config.json").replaceWithText(R"({"generate_log_file": true})"));
  {
    // A second config object, because the file has been rewritten since the first one was made.
    loquen::LoquenConfig config(settings, {});
    auto wrapper = loquen::createCrashReporter(config);
    // Stops the test here, as the lines below go through the pointer.
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->isLoaded());  // the test installation ships no reporter library
    EXPECT_TRUE(loquen::test::pumpUntil([&] { return wrapper->isSetUp(); }));
    wrapper.reset();
    EXPECT_TRUE(documents.getChildFile("log.txt").loadFileAsString().contains("App Start"));
  }
}

}  // namespace
