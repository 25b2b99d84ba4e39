// Staged output files: a temporary in the output's folder, written through a
// checked buffer and moved into place on commit; see staged_file.h.
#include "base/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <streambuf>

#include "base/error.h"
#include "base/files.h"

namespace mw {
namespace {

// ---- Named temporaries that a signal must not leave behind --------------------
//
// A table that grows with the outputs (a run may stage hundreds of pictures).
// It is changed only with the cleanup signals blocked in the changing thread
// and under a spin lock; the handler, on whichever thread the signal lands,
// takes the same lock, so it never sees a table half changed, and it calls
// nothing but unlink(), which is safe in a signal handler. The handler never
// gives the lock back: it ends the process.

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

std::atomic_flag g_tableLock = ATOMIC_FLAG_INIT;
std::vector<std::string>* g_cleanup = new std::vector<std::string>;  // "" marks a free slot

sigset_t CleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kCleanupSignals) sigaddset(&set, signal);
  return set;
}

// Blocks the cleanup signals in this thread for its lifetime; a signal that
// arrives meanwhile is delivered when it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = CleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

class TableLock {
 public:
  TableLock() {
    while (g_tableLock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~TableLock() { g_tableLock.clear(std::memory_order_release); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
};

void RemoveTemporaries(int signal) {
  while (g_tableLock.test_and_set(std::memory_order_acquire)) {
  }
  for (const std::string& name : *g_cleanup) {
    if (!name.empty()) ::unlink(name.c_str());
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Registers a name, to be removed by the handler. The caller holds the
// signals.
void Register(const std::string& name) {
  TableLock lock;
  for (std::string& slot : *g_cleanup) {
    if (slot.empty()) {
      slot = name;
      return;
    }
  }
  g_cleanup->push_back(name);
}

void Unregister(const std::string& name) {
  const SignalsHeld held;
  TableLock lock;
  for (std::string& slot : *g_cleanup) {
    if (slot == name) {
      slot.clear();
      return;
    }
  }
}

void (*g_hook)(StagingMoment) = nullptr;

void Hook(StagingMoment moment) {
  if (g_hook != nullptr) g_hook(moment);
}

// ---- Names and failures ------------------------------------------------------

std::string FolderOf(const std::string& name) {
  std::string folder = std::filesystem::path(name).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Eight hexadecimal digits of the machine's name (FNV-1a), so that a folder
// shared between machines never has one machine remove another's files.
const std::string& HostTag() {
  static const std::string tag = [] {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    uint32_t hash = 2166136261u;
    for (const char* p = host; *p != '\0'; ++p) {
      hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    }
    return Format("%08x", hash);
  }();
  return tag;
}

// TemporaryNamePrefix() and six random letters and digits, in `folder`.
std::string RandomName(const std::string& folder) {
  static constexpr char kCharacters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device device;
  std::string name = folder + "/" + TemporaryNamePrefix(static_cast<long>(::getpid()));
  for (int i = 0; i < 6; ++i) name += kCharacters[device() % (sizeof kCharacters - 1)];
  return name;
}

// Removes, once per folder and run, the temporaries that processes of this
// machine left there when they were killed: names of this machine's prefix
// whose process no longer exists. A process that exists (or that this one
// may not signal) keeps its files, this process's own among them.
void RemoveStaleTemporaries(const std::string& folder) {
  static std::set<std::string> swept;
  if (!swept.insert(folder).second) return;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = ".mw-" + HostTag() + "-";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) continue;
    long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc() || end != rest.data() + dash || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    const std::string path = folder + "/" + std::string(name);
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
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

// Creates a new name in `folder` with `make` (which returns 0, or -1 with
// errno set), registered before it exists and with the signals held from
// before its creation until it is known to exist or not. Returns the name,
// or "" with errno set.
template <class Make>
std::string MakeRegisteredName(const std::string& folder, Make make) {
  const SignalsHeld held;
  for (int attempt = 0;; ++attempt) {
    std::string candidate = RandomName(folder);
    Register(candidate);
    if (make(candidate) == 0) return candidate;
    const int error = errno;
    Unregister(candidate);
    errno = error;
    if (error != EEXIST || attempt > 100) return {};
  }
}

// A name that the process could not rename over: a folder, or, in a folder
// whose sticky bit is set, a file neither the folder nor the file of which
// belongs to this user, or a name the system refuses to look up (longer than
// the folder allows, as a backup's "~" can make it). An absent name is free.
// Gives the system's error number, or 0.
int CannotReplace(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  struct stat folder {};
  const uid_t user = ::geteuid();
  if (user != 0 && ::stat(FolderOf(name).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
      folder.st_uid != user && st.st_uid != user) {
    return EPERM;
  }
  return 0;
}

// The file under an output's name, open for reading (without waiting on a
// FIFO or taking a terminal) until the scope ends; `fd` is -1 when it cannot
// be opened.
struct EarlierFile {
  explicit EarlierFile(const std::string& name)
      : fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
  ~EarlierFile() {
    if (fd >= 0) ::close(fd);
  }
  EarlierFile(const EarlierFile&) = delete;
  EarlierFile& operator=(const EarlierFile&) = delete;
  const int fd;
};

// Reads exactly `n` bytes at offset `at` of `fd` into `to`, going on after
// short or interrupted reads; false on an error or the end of the file.
bool ReadFullyAt(int fd, char* to, size_t n, off_t at) {
  size_t got = 0;
  while (got < n) {
    const ssize_t m = ::pread(fd, to + got, n - got, at + static_cast<off_t>(got));
    if (m < 0 && errno == EINTR) continue;
    if (m <= 0) return false;
    got += static_cast<size_t>(m);
  }
  return true;
}

// True when `name` holds exactly the bytes of the file open as `fd`.
bool SameBytes(const std::string& name, int fd) {
  const EarlierFile earlier(name);
  if (earlier.fd < 0) return false;
  struct stat a {
  }, b{};
  if (::fstat(earlier.fd, &a) != 0 || ::fstat(fd, &b) != 0 || !S_ISREG(a.st_mode) ||
      a.st_size != b.st_size) {
    return false;
  }
  std::vector<char> x(1 << 16), y(1 << 16);
  for (off_t at = 0; at < b.st_size;) {
    const size_t n =
        static_cast<size_t>(std::min<off_t>(static_cast<off_t>(x.size()), b.st_size - at));
    if (!ReadFullyAt(earlier.fd, x.data(), n, at) || !ReadFullyAt(fd, y.data(), n, at) ||
        std::memcmp(x.data(), y.data(), n) != 0) {
      return false;
    }
    at += static_cast<off_t>(n);
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

// ---- The earlier file, compared while the new one is written -----------------
//
// A file that keeps a differing earlier file as NAME~ must know at its commit
// whether the bytes differ. Reading both files back then would read the new
// bytes a second time; instead each block is compared with the earlier
// file's bytes at the same place as it is written, while it is still in the
// cache. The answer holds only for the earlier file as it was opened: the
// commit checks that the name still holds that very file, unchanged, and
// compares the two files afresh when it does not (or when the comparison
// could not be made).
class StagedFile::EarlierBytes {
 public:
  explicit EarlierBytes(const std::string& name) : earlier_(name) {
    if (earlier_.fd < 0 || ::fstat(earlier_.fd, &opened_) != 0 || !S_ISREG(opened_.st_mode)) {
      usable_ = false;
    }
  }

  void Compare(const char* data, size_t size) {
    if (!usable_ || differs_) return;
    if (size > static_cast<uint64_t>(opened_.st_size) - compared_) {
      differs_ = true;  // the new file is longer
      return;
    }
    if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(kPiece);
    while (size > 0) {
      const size_t want = std::min(size, kPiece);
      if (!ReadFullyAt(earlier_.fd, piece_.get(), want, static_cast<off_t>(compared_))) {
        usable_ = false;  // let the commit compare the files afresh
        return;
      }
      if (std::memcmp(piece_.get(), data, want) != 0) {
        differs_ = true;
        return;
      }
      compared_ += want;
      data += want;
      size -= want;
    }
  }

  // Whether the earlier file under `name` holds exactly the `written` bytes;
  // nothing when this comparison cannot tell.
  std::optional<bool> Same(const std::string& name, uint64_t written) const {
    if (!usable_) return std::nullopt;
    struct stat now {
    }, named{};
    if (::fstat(earlier_.fd, &now) != 0 || !SameFile(now, opened_) ||
        ::stat(name.c_str(), &named) != 0 || !SameFile(named, opened_)) {
      return std::nullopt;
    }
    if (differs_) return false;
    return compared_ == written && static_cast<uint64_t>(opened_.st_size) == written;
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  const EarlierFile earlier_;
  struct stat opened_ {};
  bool usable_ = true;
  bool differs_ = false;
  uint64_t compared_ = 0;
  std::unique_ptr<char[]> piece_;
};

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
  RemoveStaleTemporaries(folder);
  if (UnnamedTemporariesWork()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) {
    // No unnamed files here: a short random name, created exclusively (so
    // nothing planted under a guessable name is written through).
    temporary_ = MakeRegisteredName(folder, [this](const std::string& candidate) {
      fd_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ < 0) return -1;
      Hook(StagingMoment::kTemporaryCreated);
      return 0;
    });
    if (temporary_.empty()) CreateFailed(name_);
  }
}

StagedFile::~StagedFile() {
  if (!committed_) GiveUp();
}

void StagedFile::GiveUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  for (std::string* name : {&temporary_, &backup_}) {
    if (name->empty()) continue;
    ::unlink(name->c_str());
    Unregister(*name);
    name->clear();
  }
  backupCopy_.reset();
}

void StagedFile::WriteAll(const char* data, size_t size) {
  // Compared from the first byte on, or not at all.
  if (keepEarlier_ && !earlier_ && written_ == 0) earlier_ = std::make_unique<EarlierBytes>(name_);
  if (earlier_) earlier_->Compare(data, size);
  written_ += size;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      WriteFailed(fd_, data, size, n < 0 ? errno : ENOSPC);
    }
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

// The first step of a commit: everything that can fail, while no earlier
// file has been touched.
void StagedFile::Prepare() {
  if (failed_) {
    StopRun(-1, Format("\n*** Error *** \"%s\" was not written in full", name_.c_str()));
  }
  if (fd_ < 0) return;  // prepared by an earlier attempt
  if (buffer_) buffer_->Drain();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, 0666 & ~mask) != 0 || ::fsync(fd_) != 0) {
    failed_ = true;
    WriteFailed(fd_, nullptr, 0, errno);
  }
  if (const int error = CannotReplace(name_)) CreateFailed(name_, error);
  if (keepEarlier_) StageBackup();
  if (temporary_.empty()) {
    // Give the unnamed file a name beside the output, to be moved over the
    // output's name (linking cannot replace an existing name).
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    temporary_ = MakeRegisteredName(FolderOf(name_), [&self](const std::string& candidate) {
      return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    });
    if (temporary_.empty()) CreateFailed(name_);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    failed_ = true;
    WriteFailed(fd, nullptr, 0, errno);
  }
}

// A file under the name whose bytes differ from the new ones is linked under
// a temporary name, to become NAME~ just before the new file takes the name;
// where the folder refuses links, it is copied.
void StagedFile::StageBackup() {
  struct stat st {};
  if (::lstat(name_.c_str(), &st) != 0 || SameAsEarlier()) return;
  const std::string kept = name_ + "~";
  if (const int error = CannotReplace(kept)) CreateFailed(kept, error);
  backup_ = MakeRegisteredName(FolderOf(name_), [this](const std::string& candidate) {
    return ::linkat(AT_FDCWD, name_.c_str(), AT_FDCWD, candidate.c_str(), 0);
  });
  if (backup_.empty()) {
    const EarlierFile earlier(name_);
    if (earlier.fd < 0) CreateFailed(kept);
    backupCopy_ = std::make_unique<StagedFile>(kept);
    std::array<char, 1 << 16> piece;
    for (;;) {
      const ssize_t n = ::read(earlier.fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) CreateFailed(kept);
      if (n == 0) break;
      backupCopy_->WriteAll(piece.data(), static_cast<size_t>(n));
    }
    backupCopy_->Prepare();
  }
  keptEarlier_ = true;
}

// Whether the file under the name holds exactly the new bytes: from the
// comparison made while they were written, when it still holds.
bool StagedFile::SameAsEarlier() {
  const std::unique_ptr<EarlierBytes> earlier = std::move(earlier_);
  if (earlier) {
    if (const std::optional<bool> same = earlier->Same(name_, written_)) return *same;
  }
  return SameBytes(name_, fd_);
}

// The second step, with the signals held: the backup, then the file.
void StagedFile::MoveIntoPlace() {
  if (backupCopy_) backupCopy_->MoveIntoPlace();
  if (!backup_.empty()) {
    const std::string kept = name_ + "~";
    if (::rename(backup_.c_str(), kept.c_str()) != 0) CreateFailed(kept);
    Unregister(backup_);
    backup_.clear();
  }
  if (::rename(temporary_.c_str(), name_.c_str()) != 0) CreateFailed(name_);
  Unregister(temporary_);
  temporary_.clear();
  committed_ = true;
}

void StagedFile::Commit() {
  StagedFile* const self[] = {this};
  CommitTogether(self);
}

void CommitTogether(std::span<StagedFile* const> files) {
  std::vector<StagedFile*> pending;
  for (StagedFile* file : files) {
    if (file != nullptr && !file->Committed()) pending.push_back(file);
  }
  for (StagedFile* file : pending) file->Prepare();
  Hook(StagingMoment::kPrepared);
  const SignalsHeld held;
  std::set<std::string> folders;
  for (StagedFile* file : pending) {
    file->MoveIntoPlace();
    if (file == pending.front()) Hook(StagingMoment::kRenaming);
    folders.insert(FolderOf(file->Name()));
  }
  // The new names on the disk too, not only the files' bytes.
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fsync(fd);
    ::close(fd);
  }
}

std::string TemporaryNamePrefix(long pid) { return ".mw-" + HostTag() + Format("-%ld-", pid); }

void RefuseUnreplaceableName(const std::string& name) {
  if (const int error = CannotReplace(name)) CreateFailed(name, error);
}

void UseNamedTemporaries(bool named) { g_namedOnly = named; }

void SetStagingHook(void (*hook)(StagingMoment)) { g_hook = hook; }

void InstallTemporaryCleanup() {
  static const bool installed = [] {
    for (int signal : kCleanupSignals) {
      // A signal the process was started to ignore (SIGHUP under nohup,
      // SIGPIPE) stays ignored.
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = RemoveTemporaries;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
    // Past a file-size limit a write then fails with EFBIG and its message.
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)installed;
}

}  // namespace mw
