// Staged output files: a temporary in the output's folder, written through a
// checked buffer and moved into place on commit; see staged_file.h.
#include "base/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <streambuf>

#include "base/error.h"
#include "base/files.h"

namespace mw {
namespace {

// ---- Named temporaries that a signal must not leave behind --------------------
//
// A fixed table, so that the handler touches nothing but plain memory and
// calls nothing but unlink(), both safe in a signal handler.

constexpr size_t kCleanupSlots = 32;
constexpr size_t kCleanupNameBytes = 4096;

struct CleanupSlot {
  volatile std::sig_atomic_t used = 0;
  char name[kCleanupNameBytes] = {};
};

std::array<CleanupSlot, kCleanupSlots> g_cleanup;

void RemoveTemporaries(int signal) {
  for (CleanupSlot& slot : g_cleanup) {
    if (slot.used) ::unlink(slot.name);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Registers a name; nothing when the table is full or the name too long (the
// destructor still removes it on every normal or stopped end).
CleanupSlot* Register(const std::string& name) {
  if (name.size() >= kCleanupNameBytes) return nullptr;
  for (CleanupSlot& slot : g_cleanup) {
    if (slot.used) continue;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.used = 1;
    return &slot;
  }
  return nullptr;
}

void Unregister(const std::string& name) {
  for (CleanupSlot& slot : g_cleanup) {
    if (slot.used && name == slot.name) {
      slot.used = 0;
      return;
    }
  }
}

// ---- Names and failures ------------------------------------------------------

std::string FolderOf(const std::string& name) {
  std::string folder = std::filesystem::path(name).parent_path().string();
  return folder.empty() ? "." : folder;
}

// ".mw-" and six random letters and digits, in `folder`.
std::string RandomName(const std::string& folder) {
  static constexpr char kCharacters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device device;
  std::string name = folder + "/.mw-";
  for (int i = 0; i < 6; ++i) name += kCharacters[device() % (sizeof kCharacters - 1)];
  return name;
}

// The checked-operation message, then the system's reason on a line of its
// own, as for the files the tool reads.
[[noreturn]] void CreateFailed(const std::string& name, int error = errno) {
  StopRun(-1, Format("\nError:_open failed.\n  Filename:\"%s\"\n  Mode=%i\n  %s", name.c_str(),
                     CreateOpenFlags(), std::strerror(error)));
}

[[noreturn]] void WriteFailed(int fd, const void* from, size_t length, int error) {
  StopRun(-1,
          Format("\nError: _write failed.\n  File handle=%i\n  Where from=%p\n  Length=%i\n  %s",
                 fd, from, static_cast<int>(length), std::strerror(error)));
}

bool g_namedOnly = false;

bool UnnamedTemporariesWork() {
  // Linking an unnamed file into place goes through /proc/self/fd.
  static const bool works = ::access("/proc/self/fd", X_OK) == 0;
  return works && !g_namedOnly;
}

}  // namespace

// ---- The text buffer ----------------------------------------------------------

class StagedFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(StagedFile& file) : file_(file) {
    setp(data_.data(), data_.data() + data_.size());
  }

  void Drain() {
    const size_t n = static_cast<size_t>(pptr() - pbase());
    setp(data_.data(), data_.data() + data_.size());
    if (n != 0) file_.WriteAll(data_.data(), n);
  }

 protected:
  int overflow(int c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n <= epptr() - pptr()) {
      std::memcpy(pptr(), s, static_cast<size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    Drain();
    file_.WriteAll(s, static_cast<size_t>(n));
    return n;
  }

  int sync() override {
    Drain();
    return 0;
  }

 private:
  StagedFile& file_;
  std::array<char, 1 << 16> data_{};
};

// ---- The file -----------------------------------------------------------------

StagedFile::StagedFile(std::string name) : name_(std::move(name)) {
  InstallTemporaryCleanup();
  const std::string folder = FolderOf(name_);
  if (UnnamedTemporariesWork()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  }
  if (fd_ < 0) {
    // No unnamed files here: a short random name, created exclusively.
    std::string pattern = folder + "/.mw-XXXXXX";
    CleanupSlot* slot = Register(pattern);
    fd_ = ::mkstemp(pattern.data());
    if (slot != nullptr) {
      if (fd_ >= 0) {
        std::memcpy(slot->name, pattern.c_str(), pattern.size() + 1);
      } else {
        slot->used = 0;
      }
    }
    if (fd_ < 0) CreateFailed(name_);
    temporary_ = pattern;
  }
}

StagedFile::~StagedFile() {
  if (!committed_) GiveUp();
}

void StagedFile::GiveUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    Unregister(temporary_);
    temporary_.clear();
  }
}

void StagedFile::WriteAll(const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) WriteFailed(fd_, data, size, n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
}

void StagedFile::Write(std::span<const uint8_t> bytes) {
  if (buffer_) buffer_->Drain();
  WriteAll(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void StagedFile::Write(std::string_view text) {
  if (buffer_) buffer_->Drain();
  WriteAll(text.data(), text.size());
}

std::ostream& StagedFile::Text() {
  if (!text_) {
    buffer_ = std::make_unique<Buffer>(*this);
    text_ = std::make_unique<std::ostream>(buffer_.get());
    // A failed write throws from the buffer; the stream passes it on.
    text_->exceptions(std::ios::badbit);
  }
  return *text_;
}

void StagedFile::Commit() {
  if (buffer_) buffer_->Drain();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, 0666 & ~mask) != 0 || ::fsync(fd_) != 0) WriteFailed(fd_, nullptr, 0, errno);
  if (temporary_.empty()) {
    // Give the unnamed file a random name beside the output, then move it
    // over the output's name (linking cannot replace an existing name).
    const std::string folder = FolderOf(name_);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; temporary_.empty(); ++attempt) {
      std::string candidate = RandomName(folder);
      CleanupSlot* slot = Register(candidate);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary_ = candidate;
      } else {
        if (slot != nullptr) slot->used = 0;
        if (errno != EEXIST || attempt > 100) CreateFailed(name_);
      }
    }
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) WriteFailed(fd, nullptr, 0, errno);
  if (::rename(temporary_.c_str(), name_.c_str()) != 0) CreateFailed(name_);
  Unregister(temporary_);
  temporary_.clear();
  committed_ = true;
}

void UseNamedTemporaries(bool named) { g_namedOnly = named; }

void InstallTemporaryCleanup() {
  static const bool installed = [] {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction action {};
      action.sa_handler = RemoveTemporaries;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace mw
