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
#include "memory.h"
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

// The peak memory of `argv` as a process of its own. A child started from
// this program begins as a view of this program's memory, and the system
// counts that memory towards the child's peak (the generated map makes it
// about 16 MB); so the tool is started from a fresh, small copy of this
// program (PeakOf below), whose child starts small.
long PeakKb(const std::vector<std::string>& argv) {
  std::vector<std::string> arguments = {"--peak-of"};
  arguments.insert(arguments.end(), argv.begin(), argv.end());
  const long kb = mw::bench::FreshPeakKb(arguments);
  if (kb < 0) {
    std::fprintf(stderr, "cannot measure the peak memory of %s\n", argv[0].c_str());
    std::exit(1);
  }
  return kb;
}

// process_bench --peak-of PROGRAM ARGS...: runs the program as Run does and
// prints its peak memory in KB.
int PeakOf(char** argv) {
  std::vector<std::string> args;
  for (char** a = argv; *a != nullptr; ++a) args.emplace_back(*a);
  std::printf("%ld\n", Run(args).peakKb);
  return 0;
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

// The figures of one build of the tool, its pairs measured in turn.
struct Figures {
  std::string tool;
  std::string campaign;  // a copy of its own, so that builds do not share outputs
  Pair loadZlib, loadDeflate, text, writeZlib, writeDeflate;
  std::vector<double> peak, plain, dumpSource, write;  // the tool's own cpu times
};

struct Floors {
  std::string stream, map, written, headCount;
  std::string Out(const char* name) const { return dir + "/" + name; }
  std::string dir;
};

void MeasureOnce(Figures& f, const Floors& floors) {
  const std::string& tool = f.tool;
  const Process plain = Run({tool, f.campaign});
  f.peak.push_back(static_cast<double>(PeakKb({tool, f.campaign})));
  f.plain.push_back(plain.cpuMs);
  f.loadZlib.Add(plain, Run({"gzip", "-dc", floors.stream}));
  f.loadDeflate.Add(Run({tool, f.campaign}), Run({"libdeflate-gzip", "-dc", floors.stream}));

  const Process text = Run({tool, "-d", "-p", f.campaign});
  f.dumpSource.push_back(text.cpuMs);
  f.text.Add(text, Run({tool, f.campaign}) +
                       Run({"head", "-c", floors.headCount, "/dev/zero"}, floors.Out("zero.txt")));

  const Process write = Run({tool, "-w", f.campaign});
  f.write.push_back(write.cpuMs);
  f.writeZlib.Add(write, Run({"gzip", "-9", "-c", floors.map}, floors.Out("map.gz")));
  f.writeDeflate.Add(Run({tool, "-w", f.campaign}),
                     Run({tool, f.campaign}) + Run({"libdeflate-gzip", "-9", "-c", floors.written},
                                                   floors.Out("written9.gz")));
}

void PrintFigures(const Figures& f, size_t head, size_t mapAndFile) {
  std::printf("%s\n", f.tool.c_str());
  Print("mapwright big.h4c", "gzip -dc of the stream", f.loadZlib);
  Print("mapwright big.h4c", "libdeflate-gzip -dc of the stream", f.loadDeflate);
  Print("mapwright -d -p", "mapwright big.h4c + head -c N > file", f.text);
  Print("mapwright -w", "gzip -9 of the decompressed map", f.writeZlib);
  Print("mapwright -w", "mapwright big.h4c + libdeflate-gzip -9 of it", f.writeDeflate);
  const std::filesystem::path folder = std::filesystem::path(f.campaign).parent_path();
  const uintmax_t writtenSize = std::filesystem::file_size(folder / "big1.h4c");
  const uintmax_t gzipped =
      std::filesystem::file_size(std::filesystem::path(folder).parent_path() / "map.gz");
  const uintmax_t deflated =
      std::filesystem::file_size(std::filesystem::path(folder).parent_path() / "written9.gz");
  std::printf(
      "written campaign %ju bytes, its map stream at most %ju; gzip -9 of the map %ju "
      "bytes (%.3fx), libdeflate-gzip -9 of the written map %ju bytes (%.3fx)\n",
      writtenSize, writtenSize - head, gzipped,
      static_cast<double>(writtenSize - head) / static_cast<double>(gzipped), deflated,
      static_cast<double>(writtenSize - head) / static_cast<double>(deflated));
  const double peakMb = mw::bench::Median(f.peak) / 1024.0;
  std::printf(
      "peak memory of mapwright big.h4c: %.1f MB, %.2fx the decompressed map plus the "
      "file (%.1f MB)\n",
      peakMb, peakMb * 1024 * 1024 / static_cast<double>(mapAndFile),
      static_cast<double>(mapAndFile) / (1024.0 * 1024.0));
}

}  // namespace

// The tool is the one built beside the benchmark, or the program given as
// the first argument; a second argument names an earlier build, measured in
// the same pairs' rounds, so that a change's figures and the earlier ones
// come from the same run of the machine.
int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--peak-of") return PeakOf(argv + 2);
  fx::TempDir dir;
  const fx::Bytes map = fx::LargeMap();
  const fx::Bytes stream = fx::GzipForTest(map);
  const fx::Bytes file = fx::CampaignBuilder().Name("Benchmark").Stream(stream).Build();
  const size_t head = file.size() - stream.size();
  Floors floors;
  floors.dir = dir.File("");
  floors.stream = dir.File("stream.gz");
  floors.map = dir.File("map.bin");
  floors.written = dir.File("written.bin");
  fx::WriteFile(floors.map, map);
  fx::WriteFile(floors.stream, stream);
  std::printf("map: %zu bytes decompressed, file %zu bytes\n", map.size(), file.size());

  std::vector<Figures> builds;
  const char* folders[] = {"tool", "earlier"};
  for (int i = 0; i < 2 && (i == 0 || argc > 2); ++i) {
    Figures& f = builds.emplace_back();
    f.tool = argc > 1 + i ? argv[1 + i] : MAPWRIGHT_TOOL;
    std::filesystem::create_directory(dir.File(folders[i]));
    f.campaign = dir.File(std::string(folders[i]) + "/big.h4c");
    fx::WriteFile(f.campaign, file);
  }
  const Figures& first = builds.front();
  const std::filesystem::path folder = std::filesystem::path(first.campaign).parent_path();

  // The text outputs' size, for the floor of -d -p.
  Run({first.tool, "-d", "-p", first.campaign});
  uintmax_t textBytes = 0;
  for (const char* name : {"big.txt", "big.c", "big.h"}) {
    textBytes += std::filesystem::file_size(folder / name);
  }
  floors.headCount = std::to_string(textBytes);

  // The map bytes -w writes (placed events included), for the floor that
  // compresses exactly them: the written campaign's only stream, inflated.
  Run({first.tool, "-w", first.campaign});
  const fx::Bytes written = fx::ReadFile((folder / "big1.h4c").string());
  fx::WriteFile(dir.File("written.gz"),
                fx::Bytes(written.begin() + static_cast<long>(head), written.end()));
  Run({"libdeflate-gzip", "-dc", dir.File("written.gz")}, floors.written);

  for (int i = 0; i < kPairs; ++i) {
    for (Figures& f : builds) MeasureOnce(f, floors);
  }

  std::printf("cpu medians of %d pairs, each pair run back to back\n", kPairs);
  for (const Figures& f : builds) PrintFigures(f, head, map.size() + file.size());
  if (builds.size() == 2) {
    const Figures& now = builds[0];
    const Figures& earlier = builds[1];
    std::printf(
        "against the earlier build: run without options %.2fx, -d -p %.2fx, -w %.2fx, "
        "peak memory %.2fx\n",
        Ratio(now.plain, earlier.plain), Ratio(now.dumpSource, earlier.dumpSource),
        Ratio(now.write, earlier.write), Ratio(now.peak, earlier.peak));
  }
  return 0;
}
