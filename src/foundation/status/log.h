#pragma once

// The engine's one way of reporting a diagnostic that has no caller to
// return it to (a load that falls back, a damaged optional part). Library
// code calls Log; a program decides where the lines go by installing a sink
// (the command-line tool keeps standard error, the application its own log).
// Without a sink the lines go to standard error as they are.

#include <functional>
#include <string_view>

namespace plloquen2 {

enum class LogLevel { kError, kWarning, kInfo };

using LogSink = std::function<void(LogLevel level, std::string_view message)>;

// Hands one line (without its end of line) to the installed sink. Safe to
// call from any thread; the sink is called under a lock, one line at a time.
void Log(LogLevel level, std::string_view message);

// Installs sink and returns the one it replaces; an empty sink restores the
// standard-error default.
LogSink SetLogSink(LogSink sink);

}  // namespace plloquen2
