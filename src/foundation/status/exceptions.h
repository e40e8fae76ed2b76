#pragma once

// The engine's exceptions. Every text names the class and the operation and
// then the reason ("StringIdTree::Add() Pointer of key is nullptr.").

#include <stdexcept>
#include <string>

namespace plloquen2 {

// Failures of the stream layer: short reads, failed writes, malformed data.
class StreamException : public std::runtime_error {
 public:
  explicit StreamException(const std::string& message) : std::runtime_error(message) {}
  explicit StreamException(const char* message) : std::runtime_error(message) {}
};

// Failures of the synthesis pipeline.
class SynthesizerException : public std::runtime_error {
 public:
  explicit SynthesizerException(const std::string& message) : std::runtime_error(message) {}
  explicit SynthesizerException(const char* message) : std::runtime_error(message) {}
};

// Work given up because its result is no longer wanted (a network run of a
// label that was replaced while it ran): no failure, and nothing to report.
// Background tasks that end with it end quietly.
class CancelledException : public std::runtime_error {
 public:
  explicit CancelledException(const std::string& message) : std::runtime_error(message) {}
  explicit CancelledException(const char* message) : std::runtime_error(message) {}
};

}  // namespace plloquen2
