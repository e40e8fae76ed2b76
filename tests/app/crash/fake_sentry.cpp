// A stand-in for the crash-reporting library: exports the functions the
// wrapper looks up and writes one line per call to the file named by
// PLLOQUEN2_FAKE_SENTRY_LOG, each starting with the calling thread's JUCE
// name (asked of the test program through plloquen2_test_thread_name).
// Built without FAKE_SENTRY_WITH_DEBUG it lacks sentry_options_set_debug.
// PLLOQUEN2_FAKE_SENTRY_INIT_DELAY_MS makes sentry_init slow.

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Mimics the library's C interface closely enough to show a test what the wrapper called, with
// which texts and from which thread. The constructor functions put their texts in a shared table
// and return an index. Later calls look the index up and append a line to the log. One mutex
// guards both table and log, because calls arrive from the set-up thread as well as the main one.
struct Value {
  // Entries are only ever appended, so an index stays valid until the process ends.
  std::uint64_t bits;
};
// Returned by value, so its size must agree with the type the caller declares.
struct Uuid {
  char bytes[16];
};

// Not recursive: store, fetch and record each lock it themselves, so none of them may be called
// while it is held.
std::mutex mutex;
// Values are indices into this table: strings and objects of strings.
std::vector<std::map<std::string, std::string>> values;

Value store(std::map<std::string, std::string> fields) {
  std::lock_guard<std::mutex> guard(mutex);
  values.push_back(std::move(fields));
  // The index is taken under the same lock as the insertion, or another thread's entry could slip
  // in between and be returned instead.
  return Value{values.size() - 1};
}

// Returns a copy that can be read after the lock is released. An unknown index gives an empty map.
std::map<std::string, std::string> fetch(Value value) {
  std::lock_guard<std::mutex> guard(mutex);
  return value.bits < values.size() ? values[value.bits] : std::map<std::string, std::string>{};
}

void record(const std::string& line) {
  // Read on each call, so a test can choose the log after the library is loaded. Without the
  // variable nothing is written.
  const char* path = std::getenv("PLLOQUEN2_FAKE_SENTRY_LOG");
  if (path == nullptr) return;
  std::string thread = "?";
  using NameFunction = const char* (*)();
  // Looked up at run time, so the library needs nothing from the program to load; without the
  // function the name stays a question mark.
  if (auto name = reinterpret_cast<NameFunction>(dlsym(RTLD_DEFAULT, "plloquen2_test_thread_name"))) thread = name();
  std::lock_guard<std::mutex> guard(mutex);
  // The temporary stream closes at the end of the statement, so a test can read the line as soon
  // as the call returns.
  std::ofstream(path, std::ios::app) << "[" << thread << "] " << line << "\n";
}

// Building a std::string from a null pointer is undefined, so null gets a visible text.
std::string text(const char* value) { return value == nullptr ? "(null)" : value; }

}  // namespace

extern "C" {

// Default visibility keeps the function findable by name even in a build that hides symbols.
__attribute__((visibility("default"))) void sentry_add_breadcrumb(Value breadcrumb) {
  auto fields = fetch(breadcrumb);
  record("sentry_add_breadcrumb " + fields["type"] + " " + fields["message"]);
}
__attribute__((visibility("default"))) Uuid sentry_capture_event(Value event) {
  auto fields = fetch(event);
  record("sentry_capture_event " + fields["level"] + " " + fields["logger"] + " " + fields["message"]);
  return Uuid{};
}
__attribute__((visibility("default"))) int sentry_close() {
  record("sentry_close");
  return 0;
}
__attribute__((visibility("default"))) void sentry_event_add_exception(Value, Value) { record("sentry_event_add_exception"); }
__attribute__((visibility("default"))) int sentry_init(void*) {
  // The wait comes before the log line and holds no lock, so other threads can still call in
  // meanwhile.
  if (const char* delay = std::getenv("PLLOQUEN2_FAKE_SENTRY_INIT_DELAY_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  record("sentry_init");
  return 0;
}
__attribute__((visibility("default"))) void* sentry_options_new() {
  record("sentry_options_new");
  // Only its address matters: a non-null handle that the option setters below ignore.
  static int options;
  return &options;
}
__attribute__((visibility("default"))) void sentry_options_set_database_path(void*, const char* path) {
  record("sentry_options_set_database_path " + text(path));
}
#ifdef FAKE_SENTRY_WITH_DEBUG
__attribute__((visibility("default"))) void sentry_options_set_debug(void*, int) { record("sentry_options_set_debug"); }
#endif
__attribute__((visibility("default"))) void sentry_options_set_dsn(void*, const char* dsn) {
  record("sentry_options_set_dsn " + text(dsn));
}
__attribute__((visibility("default"))) void sentry_options_set_handler_path(void*, const char* path) {
  record("sentry_options_set_handler_path " + text(path));
}
__attribute__((visibility("default"))) void sentry_options_set_release(void*, const char* release) {
  record("sentry_options_set_release " + text(release));
}
__attribute__((visibility("default"))) void sentry_remove_user() { record("sentry_remove_user"); }
__attribute__((visibility("default"))) void sentry_set_tag(const char* key, const char* value) {
  record("sentry_set_tag " + text(key) + "=" + text(value));
}
__attribute__((visibility("default"))) void sentry_set_user(Value user) {
  // The id arrives in steps: sentry_value_new_string files user-7 under the empty key,
  // sentry_value_set_by_key copies it to the user object's id, and this line prints id=user-7.
  record("sentry_set_user id=" + fetch(user)["id"]);
}
__attribute__((visibility("default"))) Value sentry_value_new_breadcrumb(const char* type, const char* message) {
  return store({{"type", text(type)}, {"message", text(message)}});
}
__attribute__((visibility("default"))) Value sentry_value_new_event() { return store({}); }
__attribute__((visibility("default"))) Value sentry_value_new_exception(const char*, const char*) { return store({}); }
__attribute__((visibility("default"))) Value sentry_value_new_message_event(int level, const char* logger,
                                                                           const char* message) {
  return store({{"level", std::to_string(level)}, {"logger", text(logger)}, {"message", text(message)}});
}
__attribute__((visibility("default"))) Value sentry_value_new_object() { return store({}); }
__attribute__((visibility("default"))) Value sentry_value_new_stacktrace(void**, std::size_t) { return store({}); }
__attribute__((visibility("default"))) Value sentry_value_new_string(const char* value) {
  return store({{"", text(value)}});
}
__attribute__((visibility("default"))) int sentry_value_set_by_key(Value object, const char* key, Value value) {
  // Fetched before the lock is taken, as fetch locks the same mutex. Only a string has text under
  // the empty key; an object given as value is stored as an empty text.
  const auto stored = fetch(value)[""];
  std::lock_guard<std::mutex> guard(mutex);
  // An index outside the table is refused with 1, and nothing is stored.
  if (object.bits >= values.size()) return 1;
  values[object.bits][text(key)] = stored;
  return 0;
}

}  // extern "C"
