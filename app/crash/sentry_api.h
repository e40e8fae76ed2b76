#pragma once

// The C functions of the crash-reporting library (the Sentry Native SDK) that
// the wrapper looks up by name, with their calling forms. The library is not
// linked: it is loaded at run time from the crash-reporter folder.

#include <array>
#include <cstddef>
#include <cstdint>

namespace loquen::SentryApi {

struct Options;  // sentry_options_t

// sentry_value_t: 64 bits passed by value.
struct Value {
  std::uint64_t bits;
};

// sentry_uuid_t: 16 bytes returned by value.
struct Uuid {
  char bytes[16];
};

// sentry_level_t
inline constexpr int levelError = 2;

using AddBreadcrumb = void (*)(Value breadcrumb);
using CaptureEvent = Uuid (*)(Value event);
using Close = int (*)();
using EventAddException = void (*)(Value event, Value exception);
using Init = int (*)(Options* options);
using OptionsNew = Options* (*)();
using OptionsSetDatabasePath = void (*)(Options* options, const char* path);
using OptionsSetDebug = void (*)(Options* options, int debug);
using OptionsSetDsn = void (*)(Options* options, const char* dsn);
using OptionsSetHandlerPath = void (*)(Options* options, const char* path);
using OptionsSetRelease = void (*)(Options* options, const char* release);
using RemoveUser = void (*)();
using SetTag = void (*)(const char* key, const char* value);
using SetUser = void (*)(Value user);
using ValueNewBreadcrumb = Value (*)(const char* type, const char* message);
using ValueNewEvent = Value (*)();
using ValueNewException = Value (*)(const char* type, const char* value);
using ValueNewMessageEvent = Value (*)(int level, const char* logger, const char* text);
using ValueNewObject = Value (*)();
using ValueNewStacktrace = Value (*)(void** instructionAddresses, std::size_t length);
using ValueNewString = Value (*)(const char* text);
using ValueSetByKey = int (*)(Value object, const char* key, Value value);

// The names, in the order of the wrapper's function table. Every one must be
// present for the library to count as loaded, also those never called.
inline constexpr std::array<const char*, 22> functionNames{
    "sentry_add_breadcrumb",
    "sentry_capture_event",
    "sentry_close",
    "sentry_event_add_exception",
    "sentry_init",
    "sentry_options_new",
    "sentry_options_set_database_path",
    "sentry_options_set_debug",
    "sentry_options_set_dsn",
    "sentry_options_set_handler_path",
    "sentry_options_set_release",
    "sentry_remove_user",
    "sentry_set_tag",
    "sentry_set_user",
    "sentry_value_new_breadcrumb",
    "sentry_value_new_event",
    "sentry_value_new_exception",
    "sentry_value_new_message_event",
    "sentry_value_new_object",
    "sentry_value_new_stacktrace",
    "sentry_value_new_string",
    "sentry_value_set_by_key",
};

}  // namespace loquen::SentryApi
