// Peak memory for the benchmark programs: this process's high-water mark, and
// that of the same program started anew to do one thing, so that a figure
// holds what that one thing needs and nothing the benchmark kept before it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace mw::bench {

// This process's peak resident memory, in KB (-1 if unknown).
inline long HighWaterKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// A word of a shell command: `word` in single quotes.
inline std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Peak resident memory of this program started anew with `arguments`, in
// KB, as the new process reports it (the first number it prints); -1 when
// it fails.
inline long FreshPeakKb(const std::vector<std::string>& arguments) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = '\0';
  std::string command = ShellWord(self);
  for (const std::string& a : arguments) command.append(" ").append(ShellWord(a));
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  long kb = -1;
  if (std::fscanf(child, "%ld", &kb) != 1) kb = -1;
  return pclose(child) == 0 ? kb : -1;
}

// The same with a role (see FreshChild) and the file.
inline long FreshPeakKb(const char* argument, const std::string& path) {
  return FreshPeakKb({argument, path});
}

// The child's side of FreshPeakKb: with "--idle FILE" it reports the peak of
// a process that loads nothing, with "--load FILE" that of one that runs
// `load(FILE)` (which says whether it loaded the file as expected); the
// program ends with the status it returns. Returns -1 when the arguments are
// not a child's.
template <class Load>
int FreshChild(int argc, char** argv, Load&& load) {
  if (argc != 3) return -1;
  const std::string role = argv[1];
  if (role == "--idle") {
    std::printf("%ld\n", HighWaterKb());
    return 0;
  }
  if (role != "--load") return -1;
  const bool loaded = load(argv[2]);
  std::printf("%ld\n", HighWaterKb());
  return loaded ? 0 : 1;
}

}  // namespace mw::bench
