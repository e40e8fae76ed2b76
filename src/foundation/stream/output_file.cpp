#include "foundation/stream/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "foundation/status/exceptions.h"
#include "foundation/stream/stream_io.h"
#include "platform/paths.h"

namespace plloquen2 {

namespace {

std::string SystemReason() { return std::strerror(errno); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + PathToUtf8(path) + "\""; }

// What a file that is not regular is, for the refusal.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Temporary files of live AtomicOutputFiles, for a signal handler to remove.
// Each slot holds a path the handler may read at any moment: a slot is taken
// and emptied with atomic exchanges, and the handler empties a slot before it
// uses its path, so a path is freed only by whoever emptied its slot.
constexpr size_t kCleanupSlots = 64;
std::array<std::atomic<char*>, kCleanupSlots> gPendingTemporaries{};

int RegisterTemporary(const std::filesystem::path& path) {
  const std::string native = path.string();
  char* copy = new char[native.size() + 1];
  std::memcpy(copy, native.c_str(), native.size() + 1);
  for (size_t i = 0; i < kCleanupSlots; ++i) {
    char* expected = nullptr;
    if (gPendingTemporaries[i].compare_exchange_strong(expected, copy)) return static_cast<int>(i);
  }
  delete[] copy;  // all slots taken: this file is left to the ordinary clean-up only
  return -1;
}

void UnregisterTemporary(int slot) noexcept {
  if (slot < 0) return;
  delete[] gPendingTemporaries[static_cast<size_t>(slot)].exchange(nullptr);
}

void RemoveOnSignal(int signalNumber) {
  const int savedErrno = errno;
  RemovePendingTemporaryFiles();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
  errno = savedErrno;
}

// Removes the temporary files of `target` (named by MakeTemporarySibling:
// the target's name, ".tmp-", the writer's process id, "-", two numbers)
// whose writer no longer runs. A live writer's file, one of a process id
// now reused, and anything that is not a regular file stay.
void RemoveAbandonedTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".tmp-";
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    // <pid>-<stamp>-<counter>, digits only.
    int dashes = 0;
    bool digits = !rest.empty() && rest.front() != '-' && rest.back() != '-';
    for (const char c : rest) {
      if (c == '-') ++dashes;
      else if (c < '0' || c > '9') digits = false;
    }
    if (!digits || dashes != 2 || rest.find("--") != std::string::npos) continue;
    const std::string pidText = rest.substr(0, rest.find('-'));
    if (pidText.size() > 9) continue;
    const pid_t writer = static_cast<pid_t>(std::stol(pidText));
    if (writer <= 0 || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    ::unlink(entry->path().c_str());
  }
}

}  // namespace

void RemovePendingTemporaryFiles() noexcept {
  for (auto& slot : gPendingTemporaries) {
    // The path is not freed: the program is ending, and its owner may be
    // half-way through its own exchange.
    if (char* path = slot.exchange(nullptr)) ::unlink(path);
  }
}

void RemovePendingTemporaryFilesOnTermination() {
  struct sigaction action {};
  action.sa_handler = RemoveOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int signalNumber :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU}) {
    // A signal the program was started to ignore (SIGINT of a background
    // job) stays ignored.
    struct sigaction previous {};
    if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

std::filesystem::path ResolveOutputTarget(const std::string& target) {
  const std::filesystem::path given = PathFromUtf8(target);
  std::filesystem::path path = given;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) return path;  // a new file; a missing folder is reported when the temporary is made
      throw StreamException("AtomicOutputFile() Cannot use the output path " + Quoted(given) + ": " + SystemReason() +
                            ".");
    }
    if (S_ISREG(status.st_mode)) return path;
    if (!S_ISLNK(status.st_mode)) {
      throw StreamException("AtomicOutputFile() The output path " + Quoted(given) + " is " + KindOf(status.st_mode) +
                            ", not a regular file.");
    }
    if (links >= 40) {
      throw StreamException("AtomicOutputFile() The output path " + Quoted(given) +
                            " is a loop of symbolic links.");
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) {
      throw StreamException("AtomicOutputFile() Cannot read the symbolic link " + Quoted(path) + ": " +
                            error.message() + ".");
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
}

OutputFile::OutputFile(const std::string& path) { Open(path); }

OutputFile::~OutputFile() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; callers that care call Close() themselves.
  }
}

bool OutputFile::Open(const std::string& path, bool exclusive) {
  if (IsOpen()) Close();
  const std::string native = PathFromUtf8(path).string();
  int fd = -1;
  do {
    fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0666);
  } while (fd < 0 && errno == EINTR);
  fd_ = fd;
  path_ = path;
  position_ = 0;
  buffer_.clear();
  return IsOpen();
}

void OutputFile::WriteAll(const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd_, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw StreamException("OutputFile::Write() Failed to write \"" + path_ + "\": " + SystemReason() + ".");
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
}

size_t OutputFile::Write(const void* buffer, size_t size) {
  if (!IsOpen()) throw StreamException("OutputFile::Write() File is not open.");
  const auto* in = static_cast<const unsigned char*>(buffer);
  if (buffer_.size() + size > kBufferSize) {
    Flush();
    if (size >= kBufferSize) {
      WriteAll(in, size);
      position_ += size;
      return size;
    }
  }
  buffer_.insert(buffer_.end(), in, in + size);
  position_ += size;
  return size;
}

void OutputFile::Flush() {
  if (!IsOpen()) throw StreamException("OutputFile::Flush() File is not open.");
  if (buffer_.empty()) return;
  // The buffer is emptied first so that a failed write is not repeated by Close().
  std::vector<unsigned char> pending;
  pending.swap(buffer_);
  WriteAll(pending.data(), pending.size());
}

void OutputFile::SetPosition(uint64_t position) {
  Flush();
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
    throw StreamException("OutputFile::SetPosition() Failed to seek in \"" + path_ + "\": " + SystemReason() + ".");
  }
  position_ = position;
}

void OutputFile::Close(bool sync) {
  if (!IsOpen()) return;
  std::string failure;
  try {
    Flush();
  } catch (const StreamException& e) {
    failure = e.what();
  }
  if (failure.empty() && sync && ::fsync(fd_) != 0) failure = "OutputFile::Close() Failed to sync \"" + path_ + "\": " + SystemReason() + ".";
  if (::close(fd_) != 0 && failure.empty()) failure = "OutputFile::Close() Failed to close \"" + path_ + "\": " + SystemReason() + ".";
  fd_ = -1;
  buffer_.clear();
  if (!failure.empty()) throw StreamException(failure);
}

AtomicOutputFile::AtomicOutputFile(const std::string& target)
    : target_(ResolveOutputTarget(target)), temporary_(MakeTemporarySibling(target_)) {
  RemoveAbandonedTemporaries(target_);
  // Registered before the file exists, so that no moment leaves it behind.
  cleanupSlot_ = RegisterTemporary(temporary_);
  if (!file_.Open(PathToUtf8(temporary_), true)) {
    const std::string reason = SystemReason();
    ForgetTemporary();
    throw StreamException("AtomicOutputFile() Failed to create a temporary file beside " + Quoted(target_) + ": " +
                          reason + ".");
  }
}

AtomicOutputFile::~AtomicOutputFile() {
  if (!committed_) Discard();
}

void AtomicOutputFile::ForgetTemporary() noexcept {
  UnregisterTemporary(cleanupSlot_);
  cleanupSlot_ = -1;
}

void AtomicOutputFile::Commit() {
  if (committed_) return;
  if (discarded_) throw StreamException("AtomicOutputFile::Commit() The file was discarded.");
  try {
    file_.Close(true);
  } catch (...) {
    Discard();
    throw;
  }
  // The target is checked once more: something else may have taken its
  // place while the file was written.
  struct stat status {};
  if (::lstat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    Discard();
    throw StreamException("AtomicOutputFile::Commit() The output path " + Quoted(target_) + " is " +
                          KindOf(status.st_mode) + " now, not a regular file.");
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const std::string reason = SystemReason();
    Discard();
    throw StreamException("AtomicOutputFile::Commit() Failed to replace the file " + Quoted(target_) + ": " + reason +
                          ".");
  }
  committed_ = true;
  ForgetTemporary();
}

void AtomicOutputFile::Discard() noexcept {
  if (committed_ || discarded_) return;
  try {
    file_.Close();
  } catch (...) {
  }
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  ForgetTemporary();
  discarded_ = true;
}

void WriteFileAtomically(const std::string& target, const std::function<void(IOutputStream&)>& writer) {
  AtomicOutputFile file(target);
  writer(file);
  file.Commit();
}

void WriteFileAtomically(const std::string& target, std::string_view bytes) {
  WriteFileAtomically(target, [bytes](IOutputStream& stream) { WriteBlock(stream, bytes.data(), bytes.size()); });
}

}  // namespace plloquen2
