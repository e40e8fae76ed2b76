#include "crash/sentry_wrapper.h"

#include "constants/application_info.h"
#include "constants/path_names.h"
#include "crash/sentry_api.h"
#include "settings/loquen_config.h"
#include "app/platform/folder_provider.h"

#include <cstring>

namespace loquen {

// The library's functions, in the order of SentryApi::functionNames.
struct SentryWrapper::Functions {
  std::array<void*, SentryApi::functionNames.size()> slots{};

  template <typename Function>
  Function get(const char* name) const {
    for (std::size_t i = 0; i < SentryApi::functionNames.size(); ++i)
      if (std::strcmp(SentryApi::functionNames[i], name) == 0) return reinterpret_cast<Function>(slots[i]);
    jassertfalse;
    return nullptr;
  }
};

class SentryWrapper::InitializeThread : public juce::Thread {
 public:
  InitializeThread(SentryWrapper& ownerToUse, juce::String endpointToUse, juce::String releaseToUse,
                   juce::File libraryFolderToUse)
      : juce::Thread("SentryInitializeThread"),
        owner(ownerToUse),
        endpoint(std::move(endpointToUse)),
        release(std::move(releaseToUse)),
        libraryFolder(std::move(libraryFolderToUse)) {}

  void run() override {
    owner.initialize(endpoint, release, libraryFolder);
    signalThreadShouldExit();
  }

 private:
  SentryWrapper& owner;
  const juce::String endpoint;
  const juce::String release;
  const juce::File libraryFolder;
};

namespace SentryWrapperImpl {

juce::String memoryText() {
  // JUCE counts the total physical memory in bytes shifted right by 20.
  return juce::String(juce::SystemStats::getMemorySizeInMegabytes() + 1) + "MB";
}

}  // namespace SentryWrapperImpl

SentryWrapper::SentryWrapper(const juce::String& endpoint, const juce::String& release,
                             const juce::File& libraryFolder, bool writeLogFile, const juce::File& logFolder) {
  loadLibrary(libraryFolder);

  if (writeLogFile) {
    auto folder = logFolder.getFullPathName().isEmpty() ? getFolderProvider().getDocumentsFolder() : logFolder;
    if (!folder.isDirectory()) folder.createDirectory();
    logger = std::make_unique<juce::FileLogger>(folder.getChildFile(FileNames::logFile), welcomeMessage,
                                                maxInitialLogBytes);
  }

  initializeThread = std::make_unique<InitializeThread>(*this, endpoint, release, libraryFolder);
  initializeThread->addListener(this);
  initializeThread->startThread();
}

SentryWrapper::~SentryWrapper() {
  initializeThread->removeListener(this);
  initializeThread->stopThread(-1);
  if (isLoaded()) functions->get<SentryApi::Close>("sentry_close")();
  unloadLibrary();
  logger.reset();
  initializeThread.reset();
}

void SentryWrapper::loadLibrary(const juce::File& folder) {
  if (isLoaded()) return;
  auto candidate = std::make_unique<juce::DynamicLibrary>();
  const auto file = folder.getChildFile(libraryFileName);
  if (folder.getFullPathName().isEmpty() || !file.existsAsFile() || !candidate->open(file.getFullPathName()))
    return;
  auto table = std::make_unique<Functions>();
  for (std::size_t i = 0; i < SentryApi::functionNames.size(); ++i) {
    table->slots[i] = candidate->getFunction(SentryApi::functionNames[i]);
    if (table->slots[i] == nullptr) return;  // closes the library
  }
  library = std::move(candidate);
  functions = std::move(table);
}

void SentryWrapper::unloadLibrary() {
  functions.reset();
  library.reset();
}

void SentryWrapper::log(const juce::String& line) {
  if (logger != nullptr) logger->logMessage(line);
}

void SentryWrapper::initialize(const juce::String& endpoint, const juce::String& release,
                               const juce::File& libraryFolder) {
  const auto locale = juce::SystemStats::getDisplayLanguage();
  const auto cpu = juce::SystemStats::getCpuModel();
  const auto memory = SentryWrapperImpl::memoryText();

  if (isLoaded()) {
    auto* options = functions->get<SentryApi::OptionsNew>("sentry_options_new")();
    functions->get<SentryApi::OptionsSetDsn>("sentry_options_set_dsn")(options, endpoint.toRawUTF8());
    functions->get<SentryApi::OptionsSetRelease>("sentry_options_set_release")(options, release.toRawUTF8());

    // Every run reports from a database folder of its own.
    const auto database = getFolderProvider()
                              .getTemporaryFolder()
                              .getChildFile(databaseMakerFolder)
                              .getChildFile(juce::Uuid().toDashedString());
    database.createDirectory();
    functions->get<SentryApi::OptionsSetDatabasePath>("sentry_options_set_database_path")(
        options, database.getFullPathName().toRawUTF8());
    functions->get<SentryApi::OptionsSetHandlerPath>("sentry_options_set_handler_path")(
        options, libraryFolder.getChildFile(handlerFileName).getFullPathName().toRawUTF8());
    functions->get<SentryApi::Init>("sentry_init")(options);

    const auto setTag = functions->get<SentryApi::SetTag>("sentry_set_tag");
    setTag("locale", locale.toRawUTF8());
    setTag("cpu", cpu.toRawUTF8());
    setTag("memory", memory.toRawUTF8());
  }

  log("locale : " + locale);
  log("cpu : " + cpu);
  log("memory : " + memory);
}

void SentryWrapper::exitSignalSent() {
  const juce::ScopedLock guard(lock);
  setUpDone = true;
  if (pendingUserId.isNotEmpty()) {
    setUser(pendingUserId);
    pendingUserId.clear();
  }
}

bool SentryWrapper::isSetUp() const {
  const juce::ScopedLock guard(lock);
  return setUpDone;
}

void SentryWrapper::setUserId(const juce::String& id) {
  log("id : " + id);
  const juce::ScopedLock guard(lock);
  // The set-up thread applies a held-back id when it ends; deciding under the
  // lock it takes for that leaves no id behind.
  if (!setUpDone)
    pendingUserId = id;
  else
    setUser(id);
}

void SentryWrapper::setUser(const juce::String& id) {
  if (!isLoaded()) return;
  functions->get<SentryApi::RemoveUser>("sentry_remove_user")();
  const auto user = functions->get<SentryApi::ValueNewObject>("sentry_value_new_object")();
  functions->get<SentryApi::ValueSetByKey>("sentry_value_set_by_key")(
      user, "id", functions->get<SentryApi::ValueNewString>("sentry_value_new_string")(id.toRawUTF8()));
  functions->get<SentryApi::SetUser>("sentry_set_user")(user);
}

void SentryWrapper::addBreadcrumb(const juce::String& message) {
  log(juce::String(breadcrumbType) + " : " + message);
  if (!isLoaded() || !isSetUp()) return;
  const auto breadcrumb =
      functions->get<SentryApi::ValueNewBreadcrumb>("sentry_value_new_breadcrumb")(breadcrumbType, message.toRawUTF8());
  functions->get<SentryApi::AddBreadcrumb>("sentry_add_breadcrumb")(breadcrumb);
}

void SentryWrapper::captureMessage(const juce::String& loggerName, const juce::String& message) {
  log("[ERROR] " + loggerName + " : " + message);
  if (!isLoaded() || !isSetUp()) return;
  const auto event = functions->get<SentryApi::ValueNewMessageEvent>("sentry_value_new_message_event")(
      SentryApi::levelError, loggerName.toRawUTF8(), message.toRawUTF8());
  functions->get<SentryApi::CaptureEvent>("sentry_capture_event")(event);
}

std::unique_ptr<SentryWrapper> createCrashReporter(LoquenConfig& config) {
  if (!config.isSendReport()) return nullptr;
  return std::make_unique<SentryWrapper>(config.getCrashReportEndpoint(), ApplicationInfo::releaseName(),
                                         config.getCrashReporterFolder(), config.isGenerateLogFile(),
                                         config.getDocumentsFolder());
}

}  // namespace loquen
