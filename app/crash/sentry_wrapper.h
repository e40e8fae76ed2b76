#pragma once

// Crash reporting through the reporting library "libsentry.so" in the
// crash-reporter folder, loaded at run time. The library is set up on a
// short-lived thread ("SentryInitializeThread") so that start-up does not wait
// for it, and reports are tagged with the machine's language, processor and
// memory. When the library or any of its functions is missing, reporting is
// off; the optional "log.txt" is written either way.
//
// States: not loaded (every library call skipped) / setting up (user ids are
// held back, breadcrumbs and events reach only the log) / running.

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace loquen {

class LoquenConfig;

class SentryWrapper : private juce::Thread::Listener {
 public:
  static constexpr const char* libraryFileName = "libsentry.so";
  static constexpr const char* handlerFileName = "crashpad_handler";
  static constexpr const char* databaseMakerFolder = "Pellaris, Inc.";
  static constexpr const char* breadcrumbType = "Problem";
  static constexpr const char* welcomeMessage = "App Start";
  static constexpr int maxInitialLogBytes = 128 * 1024;

  // `endpoint` in the library's address form, `release` as name "@" version,
  // `libraryFolder` the crash-reporter folder; with `writeLogFile` the log
  // goes to "log.txt" in `logFolder` (the documents folder when empty).
  SentryWrapper(const juce::String& endpoint, const juce::String& release, const juce::File& libraryFolder,
                bool writeLogFile, const juce::File& logFolder);
  ~SentryWrapper() override;

  bool isLoaded() const { return library != nullptr; }

  // Identifies the user in later reports; applied once set-up has ended.
  void setUserId(const juce::String& id);
  // Records a breadcrumb of type "Problem".
  void addBreadcrumb(const juce::String& message);
  // Sends a message event of level error.
  void captureMessage(const juce::String& loggerName, const juce::String& message);

  // Whether the set-up thread has finished its work.
  bool isSetUp() const;

 private:
  class InitializeThread;
  struct Functions;

  void loadLibrary(const juce::File& folder);
  void unloadLibrary();
  void initialize(const juce::String& endpoint, const juce::String& release, const juce::File& libraryFolder);
  void setUser(const juce::String& id);
  void log(const juce::String& line);
  void exitSignalSent() override;

  std::unique_ptr<InitializeThread> initializeThread;
  juce::String pendingUserId;
  std::unique_ptr<juce::FileLogger> logger;
  juce::CriticalSection lock;
  bool setUpDone = false;
  std::unique_ptr<juce::DynamicLibrary> library;
  std::unique_ptr<Functions> functions;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SentryWrapper)
};

// The wrapper the processor creates at start-up: none when "send_report" is
// off (no library loaded, no log written), otherwise one with the settings'
// endpoint, log choice and folders.
std::unique_ptr<SentryWrapper> createCrashReporter(LoquenConfig& config);

}  // namespace loquen
