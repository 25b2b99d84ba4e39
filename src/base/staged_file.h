// Output files that are complete or absent.
//
// A run's outputs (the result campaign, the dump, the source and the include
// file) must never be left half written: a map maker's earlier files stay as
// they were until the run has finished everything it was asked to do. Each
// output is therefore written to a temporary file in its own folder (so that
// moving it into place never crosses a file system) and takes its name only
// when the run commits it.
//
// The temporary has no name at all where the system allows it (Linux's
// O_TMPFILE): no crash, not even SIGKILL, can leave it behind. Elsewhere it
// gets a short random name (".mw-XXXXXX", made with O_EXCL, so nothing planted
// under a guessable name is written through, and of a length that does not
// grow with the output's name); such names are removed again when the file is
// given up, and by the handler of SIGINT, SIGTERM and SIGHUP.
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
  // the system's reason, status -1.
  void Write(std::span<const uint8_t> bytes);
  // The same for text: the blocks of a TextOut (text_out.h) come in here,
  // with no stream between.
  void Write(std::string_view text);

  // A text stream into the file, buffered; its failed writes stop the run the
  // same way (the Stop passes through the stream).
  std::ostream& Text();

  // Writes what is buffered, gives the file the permissions a newly created
  // file would have, flushes it to the disk and moves it to its name.
  void Commit();

  bool Committed() const { return committed_; }

 private:
  class Buffer;

  void WriteAll(const char* data, size_t size);
  void GiveUp();

  std::string name_;
  std::string temporary_;  // empty when the temporary has no name
  int fd_ = -1;
  bool committed_ = false;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> text_;
};

// Makes every later StagedFile use a named temporary, as on a system without
// unnamed files (tests of that path).
void UseNamedTemporaries(bool named);

// Removes named temporaries when the process is interrupted by SIGINT, SIGTERM
// or SIGHUP, then ends it as the signal would have. Installed once, by the
// first StagedFile; calling it again does nothing.
void InstallTemporaryCleanup();

}  // namespace mw
