#pragma once

// Output streams over files.
//
// OutputFile writes a file in place through a buffer. AtomicOutputFile writes
// a temporary file beside the target and puts it in the target's place only
// at Commit(), so a reader never sees a half-written file and a failure
// leaves the old file as it was. WriteFileAtomically wraps the whole cycle.
//
// An output path names a regular file or nothing: a symbolic link is followed
// to what it names (the link stays, its target is replaced), and a device,
// FIFO, socket or folder is refused before anything is written, so that a
// rename never puts a file in the place of a device node.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream/stream_interfaces.h"

namespace plloquen2 {

class OutputFile : public IOutputStream {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  OutputFile() = default;
  // path is UTF-8 text; the file is created or truncated. A failed open
  // leaves the stream in its failed state (IsOpen() false).
  explicit OutputFile(const std::string& path);
  ~OutputFile() override;  // closes without reporting; call Close() to learn of failures
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // exclusive refuses a file that exists already (for fresh temporary files).
  bool Open(const std::string& path, bool exclusive = false);
  bool IsOpen() const { return fd_ >= 0; }
  bool fail() const { return !IsOpen(); }
  explicit operator bool() const { return IsOpen(); }

  // Returns size, or throws StreamException when the system refuses the bytes.
  size_t Write(const void* buffer, size_t size) override;
  // Moves the write position to an absolute offset (after the buffered bytes
  // have gone out); used to patch a header once the sizes are known.
  void SetPosition(uint64_t position);
  uint64_t GetPosition() const { return position_; }
  // Writes out the buffer; throws StreamException on failure.
  void Flush();
  // Flushes, forces the bytes to the device when sync is true, and closes.
  // Throws StreamException when any of it fails; the file is closed then too.
  void Close(bool sync = false);

 private:
  void WriteAll(const unsigned char* data, size_t size);

  int fd_ = -1;
  std::string path_;  // for the messages
  uint64_t position_ = 0;
  std::vector<unsigned char> buffer_;
};

// Follows the symbolic links of target (UTF-8 text) and returns the path of
// the file to write, which is a regular file or absent. Throws
// StreamException naming the path when it names anything else, when a link
// cannot be read or the links form a loop.
std::filesystem::path ResolveOutputTarget(const std::string& target);

class AtomicOutputFile : public IOutputStream {
 public:
  // target is UTF-8 text, resolved by ResolveOutputTarget; the temporary
  // file is created beside the resolved path. Temporary files of the same
  // target that a process no longer running left there (one killed by
  // SIGKILL) are removed first. Throws StreamException naming the path when
  // it is refused or its folder cannot take the temporary file.
  explicit AtomicOutputFile(const std::string& target);
  // Without Commit() the temporary file is removed and the target is untouched.
  ~AtomicOutputFile() override;
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  size_t Write(const void* buffer, size_t size) override { return file_.Write(buffer, size); }
  void SetPosition(uint64_t position) { file_.SetPosition(position); }
  uint64_t GetPosition() const { return file_.GetPosition(); }

  // Closes the temporary file and renames it onto the target. Throws
  // StreamException on any failure, after removing the temporary file.
  void Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard() noexcept;
  bool IsCommitted() const { return committed_; }
  const std::filesystem::path& GetTemporaryPath() const { return temporary_; }
  // The regular file Commit() replaces (the target with its links followed).
  const std::filesystem::path& GetResolvedTarget() const { return target_; }

 private:
  void ForgetTemporary() noexcept;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  OutputFile file_;
  int cleanupSlot_ = -1;
  bool committed_ = false;
  bool discarded_ = false;
};

// Removes the temporary file of every AtomicOutputFile not yet committed or
// discarded. Async-signal-safe: meant for a handler of a signal that ends the
// program, which otherwise leaves the temporary files behind.
void RemovePendingTemporaryFiles() noexcept;

// Installs handlers of the signals that end a program by default (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ,
// SIGXCPU) that remove the pending temporary files and then end the program
// by the same signal, as it would have ended. A signal the program was
// started to ignore stays ignored. SIGKILL cannot be caught: a temporary
// file it leaves goes at the next AtomicOutputFile of the same target.
void RemovePendingTemporaryFilesOnTermination();

// Writes a file through AtomicOutputFile: writer fills the stream, and the
// target is replaced only when it returns and every byte reached the disk.
// Exceptions of the writer or of the file pass on; the target is untouched then.
void WriteFileAtomically(const std::string& target, const std::function<void(IOutputStream&)>& writer);
void WriteFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace plloquen2
