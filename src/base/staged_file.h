// Output files that are complete or absent, and committed as one set.
//
// A run's outputs (the result campaign, the dump, the source and the include
// file, the compiler's log, the pictures) must never be left half written,
// and a map maker's earlier files must never end up mixed with new ones: the
// earlier files stay as they were until the run has finished everything it
// was asked to do, and then all of them are replaced together.
//
// Each output is therefore written to a temporary file in its own folder (so
// that moving it into place never crosses a file system) and takes its name
// only when the run commits it. Committing a set goes in two steps:
//
//   1. every file of the set is flushed to the disk, given a name beside its
//      output, and its output name checked (a folder there, or a name the
//      process may not replace, stops the commit); a differing earlier file
//      that is to be kept gets its backup name staged too. Any failure here
//      leaves every earlier file as it was.
//   2. with the termination signals blocked, every file is renamed over its
//      output name (its backup first), and the folders are flushed. A signal
//      that arrives meanwhile takes effect once the set is complete.
//
// The temporary has no name at all where the system allows it (Linux's
// O_TMPFILE) until the first step links it in. Elsewhere it is created under
// a name at once. Either name is ".mw-HOST-PID-XXXXXX" (HOST a hash of the
// machine's name, PID the process): it is registered for removal before it
// exists, with the termination signals blocked from before its creation
// until it is registered, so the handler of SIGINT, SIGTERM, SIGHUP, SIGQUIT
// and SIGPIPE removes every one. What no handler can see (SIGKILL, a power
// cut) may leave such a name behind; the next run that writes in the same
// folder removes those of processes that no longer exist. SIGXFSZ is
// ignored, so that writing past a file-size limit fails with its message
// instead of ending the process.
//
// Committing renames over the output's name: a symbolic link there is
// replaced by the new file, never written through.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class StagedFile {
 public:
  // Creates the temporary in the folder of `name`. Stops with the create
  // message ("\nError:_open failed. ...", status -1) when it cannot.
  explicit StagedFile(std::string name);
  // Gives the temporary up unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& Name() const { return name_; }

  // Appends bytes; a failed write stops the run with the write message and
  // the system's reason, status -1, and marks the file failed.
  void Write(std::span<const uint8_t> bytes);
  // The same for text: the blocks of a TextOut (text_out.h) come in here,
  // with no stream between.
  void Write(std::string_view text);

  // A text stream into the file, buffered; its failed writes stop the run the
  // same way (the Stop passes through the stream).
  std::ostream& Text();

  // On commit, a file already under the name whose bytes differ from the new
  // ones is kept as NAME~ (one backup: an earlier backup is replaced). Hand
  // work is never replaced without a copy.
  void KeepEarlier() { keepEarlier_ = true; }

  // True once a write into the file failed. Such a file is never committed.
  bool Failed() const { return failed_; }

  // Commits this file as a set of its own (CommitTogether).
  void Commit();

  bool Committed() const { return committed_; }
  // After the commit: the earlier file was kept as NAME~.
  bool KeptEarlier() const { return keptEarlier_; }

 private:
  class Buffer;
  class EarlierBytes;
  friend void CommitTogether(std::span<StagedFile* const> files);

  void WriteAll(const char* data, size_t size);
  void GiveUp();
  void Prepare();
  void StageBackup();
  bool SameAsEarlier();
  void MoveIntoPlace();

  std::string name_;
  std::string temporary_;                   // empty while the temporary has no name
  std::string backup_;                      // the earlier file linked under a temporary name
  std::unique_ptr<StagedFile> backupCopy_;  // or copied, where links are refused
  int fd_ = -1;
  bool keepEarlier_ = false;
  bool keptEarlier_ = false;
  bool failed_ = false;
  bool committed_ = false;
  uint64_t written_ = 0;  // bytes handed to the temporary
  std::unique_ptr<Buffer> buffer_;
  // The earlier file under the name, compared block by block as the new
  // bytes are written (a file kept as NAME~ only when they differ).
  std::unique_ptr<EarlierBytes> earlier_;
  std::unique_ptr<std::ostream> text_;
};

// Commits `files` as one set (see the top of this file): either every file
// takes its name, or, after a stop of the first step, none does and every
// earlier file is as it was. Files already committed are skipped.
void CommitTogether(std::span<StagedFile* const> files);

// Stops the run, as a commit would, when `name` is one no output could take
// (a folder, a name the system refuses): for outputs that are committed
// later than a set, checked before the set's first rename.
void RefuseUnreplaceableName(const std::string& name);

// The start of every temporary name this process makes: ".mw-HOST-PID-".
std::string TemporaryNamePrefix(long pid);

// Makes every later StagedFile use a named temporary, as on a system without
// unnamed files (tests of that path).
void UseNamedTemporaries(bool named);

// Installs the handler that removes named temporaries when the process is
// interrupted by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE (then ends it as
// the signal would have), and ignores SIGXFSZ. Done once, by the first
// StagedFile; calling it again does nothing.
void InstallTemporaryCleanup();

// Moments of staging and committing that tests stop at, to signal or kill
// the process there.
enum class StagingMoment {
  kTemporaryCreated,  // a named temporary was just created (signals blocked)
  kPrepared,          // every file of a set is prepared, none renamed yet
  kRenaming,          // the first file of a set was renamed (signals blocked)
};
// Calls `hook` at each moment (nullptr: none).
void SetStagingHook(void (*hook)(StagingMoment));

}  // namespace mw
