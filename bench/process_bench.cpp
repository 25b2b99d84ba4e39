// The tool as a user runs it, one whole process at a time, against the
// programs that do the part of its work that cannot be avoided, zlib's gzip
// and libdeflate's own (the library the tool compresses and inflates with):
//
//   mapwright big.h4c          against  gzip -dc and libdeflate-gzip -dc of the
//                                       map's stream
//   mapwright -d -p big.h4c    against  mapwright big.h4c, then writing as many
//                                       bytes as the three text files hold
//                                       (head -c N /dev/zero > file)
//   mapwright -w big.h4c       against  gzip -9 of the decompressed map, with
//                                       both sizes; and against mapwright
//                                       big.h4c plus libdeflate-gzip -9 of the
//                                       very map bytes it writes
//   peak memory of mapwright big.h4c    against the decompressed map plus the file
//
// The campaign is the generated large map (tests/fixture/large_campaign.h).
// Each pair runs back to back, the pairs repeated; medians are printed with
// their ratios, since absolute times on a shared machine drift. Times are the
// processes' cpu time (user plus system), which other work on a shared
// machine moves less than the wall clock; the wall clock is printed beside.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  double cpuMs = 0;  // user plus system time of the process
  double wallMs = 0;
  long peakKb = 0;
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; }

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
    std::fprintf(stderr, "cannot start %s (libdeflate-gzip comes with libdeflate-tools)\n",
                 args[0]);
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
  return {Ms(usage.ru_utime) + Ms(usage.ru_stime),
          std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

// Several processes taken as one side of a pair: their times add up.
Process operator+(const Process& a, const Process& b) {
  return {a.cpuMs + b.cpuMs, a.wallMs + b.wallMs, std::max(a.peakKb, b.peakKb)};
}

struct Pair {
  std::vector<double> tool, floor, toolWall, floorWall;
  void Add(const Process& t, const Process& f) {
    tool.push_back(t.cpuMs);
    floor.push_back(f.cpuMs);
    toolWall.push_back(t.wallMs);
    floorWall.push_back(f.wallMs);
  }
};

double Ratio(const std::vector<double>& a, const std::vector<double>& b) {
  return mw::bench::Median(a) / mw::bench::Median(b);
}

void Print(const char* what, const char* floorName, const Pair& p) {
  std::printf("%-18s %7.1f ms  %-46s %7.1f ms  %5.2fx  (wall %5.2fx)\n", what,
              mw::bench::Median(p.tool), floorName, mw::bench::Median(p.floor),
              Ratio(p.tool, p.floor), Ratio(p.toolWall, p.floorWall));
}

}  // namespace

// The tool is the one built beside the benchmark, or the program given as
// the argument (another build of it, for figures before and after a change
// from the same run of the machine).
int main(int argc, char** argv) {
  const std::string tool = argc > 1 ? argv[1] : MAPWRIGHT_TOOL;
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

  // The map bytes -w writes (placed events included), for the floor that
  // compresses exactly them: the written campaign's only stream, inflated.
  Run({tool, "-w", campaign});
  const size_t head = file.size() - stream.size();
  const fx::Bytes written = fx::ReadFile(dir.File("big1.h4c"));
  fx::WriteFile(dir.File("written.gz"),
                fx::Bytes(written.begin() + static_cast<long>(head), written.end()));
  Run({"libdeflate-gzip", "-dc", dir.File("written.gz")}, dir.File("written.bin"));

  Pair loadZlib, loadDeflate, text, writeZlib, writeDeflate;
  std::vector<double> peak;
  for (int i = 0; i < kPairs; ++i) {
    const Process plain = Run({tool, campaign});
    peak.push_back(static_cast<double>(plain.peakKb));
    loadZlib.Add(plain, Run({"gzip", "-dc", dir.File("stream.gz")}));
    loadDeflate.Add(Run({tool, campaign}), Run({"libdeflate-gzip", "-dc", dir.File("stream.gz")}));

    text.Add(
        Run({tool, "-d", "-p", campaign}),
        Run({tool, campaign}) + Run({"head", "-c", headCount, "/dev/zero"}, dir.File("zero.txt")));

    const Process write = Run({tool, "-w", campaign});
    writeZlib.Add(write, Run({"gzip", "-9", "-c", dir.File("map.bin")}, dir.File("map.gz")));
    writeDeflate.Add(
        Run({tool, "-w", campaign}),
        Run({tool, campaign}) +
            Run({"libdeflate-gzip", "-9", "-c", dir.File("written.bin")}, dir.File("written9.gz")));
  }

  std::printf("cpu medians of %d pairs, each pair run back to back\n", kPairs);
  Print("mapwright big.h4c", "gzip -dc of the stream", loadZlib);
  Print("mapwright big.h4c", "libdeflate-gzip -dc of the stream", loadDeflate);
  Print("mapwright -d -p", "mapwright big.h4c + head -c N > file", text);
  Print("mapwright -w", "gzip -9 of the decompressed map", writeZlib);
  Print("mapwright -w", "mapwright big.h4c + libdeflate-gzip -9 of it", writeDeflate);
  const uintmax_t writtenSize = std::filesystem::file_size(dir.File("big1.h4c"));
  const uintmax_t gzipped = std::filesystem::file_size(dir.File("map.gz"));
  const uintmax_t deflated = std::filesystem::file_size(dir.File("written9.gz"));
  std::printf(
      "written campaign %ju bytes, its map stream at most %ju; gzip -9 of the map %ju "
      "bytes (%.3fx), libdeflate-gzip -9 of the written map %ju bytes (%.3fx)\n",
      writtenSize, writtenSize - head, gzipped,
      static_cast<double>(writtenSize - head) / static_cast<double>(gzipped), deflated,
      static_cast<double>(writtenSize - head) / static_cast<double>(deflated));
  const double peakMb = mw::bench::Median(peak) / 1024.0;
  std::printf(
      "peak memory of mapwright big.h4c: %.1f MB, %.2fx the decompressed map plus the "
      "file (%.1f MB)\n",
      peakMb, peakMb * 1024 * 1024 / static_cast<double>(map.size() + file.size()),
      static_cast<double>(map.size() + file.size()) / (1024.0 * 1024.0));
  return 0;
}
