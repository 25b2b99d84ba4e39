// The tool as a user runs it, one whole process at a time, against the
// programs that do the part of its work that cannot be avoided:
//
//   mapwright big.h4c          against  gzip -dc of the map's stream
//   mapwright -d -p big.h4c    against  mapwright big.h4c, then writing as many
//                                       bytes as the three text files hold
//                                       (head -c N /dev/zero > file)
//   mapwright -w big.h4c       against  gzip -9 of the decompressed map, with
//                                       both sizes
//   peak memory of mapwright big.h4c    against the decompressed map plus the file
//
// The campaign is the generated large map (tests/fixture/large_campaign.h).
// Each pair runs back to back, the pairs repeated; medians are printed with
// their ratios, since absolute times on a shared machine drift.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/large_campaign.h"
#include "timing.h"

extern char** environ;

namespace fx = mw::fx;

namespace {

constexpr int kPairs = 11;

struct Process {
  double ms = 0;
  long peakKb = 0;
};

// Runs `argv` with standard input from /dev/null and standard output into
// `out` (/dev/null when empty); stops the benchmark when it fails.
Process Run(const std::vector<std::string>& argv, const std::string& out = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0].c_str(), status);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

struct Pair {
  std::vector<double> tool, floor;
  double Ratio() const { return mw::bench::Median(tool) / mw::bench::Median(floor); }
};

void Print(const char* what, const char* floorName, const Pair& p) {
  std::printf("%-22s %8.2f ms   %-40s %8.2f ms   %5.2fx\n", what, mw::bench::Median(p.tool),
              floorName, mw::bench::Median(p.floor), p.Ratio());
}

}  // namespace

int main() {
  const std::string tool = MAPWRIGHT_TOOL;
  fx::TempDir dir;
  const fx::Bytes map = fx::LargeMap();
  const fx::Bytes stream = fx::GzipForTest(map);
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Stream(stream).Build();
  const std::string campaign = dir.File("big.h4c");
  fx::WriteFile(campaign, file);
  fx::WriteFile(dir.File("map.bin"), map);
  fx::WriteFile(dir.File("stream.gz"), stream);
  std::printf("map: %zu bytes decompressed, file %zu bytes\n", map.size(), file.size());

  // The text outputs' size, for the floor of -d -p.
  Run({tool, "-d", "-p", campaign});
  uintmax_t textBytes = 0;
  for (const char* name : {"big.txt", "big.c", "big.h"}) {
    textBytes += std::filesystem::file_size(dir.File(name));
  }
  const std::string headCount = std::to_string(textBytes);

  Pair load, text, write;
  std::vector<double> peak;
  for (int i = 0; i < kPairs; ++i) {
    const Process plain = Run({tool, campaign});
    load.tool.push_back(plain.ms);
    peak.push_back(static_cast<double>(plain.peakKb));
    load.floor.push_back(Run({"gzip", "-dc", dir.File("stream.gz")}).ms);

    text.tool.push_back(Run({tool, "-d", "-p", campaign}).ms);
    text.floor.push_back(Run({tool, campaign}).ms +
                         Run({"head", "-c", headCount, "/dev/zero"}, dir.File("zero.txt")).ms);

    write.tool.push_back(Run({tool, "-w", campaign}).ms);
    write.floor.push_back(Run({"gzip", "-9", "-c", dir.File("map.bin")}, dir.File("map.gz")).ms);
  }

  std::printf("medians of %d pairs, each pair run back to back\n", kPairs);
  Print("mapwright big.h4c", "gzip -dc of the stream", load);
  Print("mapwright -d -p", "mapwright big.h4c + head -c N > file", text);
  Print("mapwright -w", "gzip -9 of the decompressed map", write);
  const uintmax_t written = std::filesystem::file_size(dir.File("big1.h4c"));
  const uintmax_t gzipped = std::filesystem::file_size(dir.File("map.gz"));
  const uintmax_t head = file.size() - stream.size();
  std::printf(
      "written campaign %ju bytes, its map stream at most %ju; gzip -9 of the map %ju "
      "bytes (%.3fx)\n",
      written, written - head, gzipped,
      static_cast<double>(written - head) / static_cast<double>(gzipped));
  const double peakMb = mw::bench::Median(peak) / 1024.0;
  std::printf(
      "peak memory of mapwright big.h4c: %.1f MB, %.2fx the decompressed map plus the "
      "file (%.1f MB)\n",
      peakMb, peakMb * 1024 * 1024 / static_cast<double>(map.size() + file.size()),
      static_cast<double>(map.size() + file.size()) / (1024.0 * 1024.0));
  return 0;
}
