// The command line: the run options and the file arguments.
//
// Every argument that begins with '-' is an option: a letter followed by
// sub-letters read left to right, some of which take a number or a quoted
// text directly after them. The first character that is not a sub-letter of
// the option ends the argument and the rest of it is ignored, as is an
// argument whose letter is unknown; both are reported by a warning on the
// console ("*** Warning *** Unknown option letter ..."), except the closing
// quote of a text, which ends its argument by design. Arguments that begin
// with "--" are the tool's long options and are taken out before these are
// read (driver/long_options.h). Later values replace earlier ones, so
// options can be split over several arguments. A text sub-letter (n of -e)
// takes a text in single quotes or, without an opening quote, the rest of the
// argument, so -en'Guard' means the same whether a shell took the quotes or not. Every other
// argument is a file name; the second and third are classified by their ending only after all
// arguments are read, so file names and options may come in any order.
//
// The reader refuses only what it cannot represent: a quoted text without its
// closing quote, a name template longer than its 99 characters and a number
// outside the signed 32-bit range. Each refusal is a Stop with status 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mw {

// The values the command line sets. The run hands each stage the part it reads.
struct RunOptions {
  // -a[a,m#,c]
  bool addScripts = false;
  bool clearBeforeAdd = false;
  int32_t addMapNumber = -1;  // accepted for compatibility, read by no stage
  // -c
  bool copy = false;
  // -d
  bool dump = false;
  // -p[a,m#,u,e,o#]
  bool source = false;
  int32_t sourceMapFilter = -1;     // -1: all maps
  int32_t sourceObjectFilter = -1;  // -1: all objects; 1000..1003 select the event lists
  bool skipEmptyScriptBodies = true;
  bool skipEmptyEventBodies = true;
  // -e[t#,s#,m#,n'$']
  int32_t eventObjectType = -1;
  int32_t eventObjectSubtype = -1;
  int32_t eventMapNumber = -1;  // -1: all maps
  std::string eventNameTemplate = "KRT_Auto_Event";
  // -s[m#,l#,X#,Y#,x#,y#]: the piece to copy from the second campaign
  int32_t sourceMap = 0;
  int32_t sourceLevel = 0;
  int32_t sourceTopX = -1;
  int32_t sourceTopY = -1;
  int32_t sourceBottomX = -1;
  int32_t sourceBottomY = -1;
  // -t[m#,l#,X#,Y#]: where the piece goes in the main campaign
  int32_t targetMap = 0;
  int32_t targetLevel = 0;
  int32_t targetTopX = -1;
  int32_t targetTopY = -1;
  // -w[v#,d]
  bool write = false;
  int32_t writeVersion = 0;  // 1: 1.x format, 2: 2.x format, else each map's own
  bool decorator = false;

  bool operator==(const RunOptions&) const = default;
};

// The longest event name template (it must fit a 100-byte buffer with its NUL).
inline constexpr size_t kMaxNameTemplateLength = 99;

// The file arguments as given: the first, the second and the last of the
// others (each later one replaces the one before). Empty when absent.
struct FileArguments {
  std::string campaign;
  std::string second;
  std::string third;
};

struct CommandLine {
  RunOptions options;
  FileArguments files;
};

// Reads the arguments after the program name. Refusals stop the run.
CommandLine ReadCommandLine(std::span<const std::string> arguments);

// The input files of the run. Empty when absent.
struct InputFiles {
  std::string campaign;
  std::string secondCampaign;
  std::string script;
};

// True for a name that ends in ".c" (lower case only), the mark of a script
// source file.
bool IsScriptFileName(const std::string& name);

// Classifies the second and third file arguments by their ending. The second
// is always taken; the third only when its kind is still free, otherwise it is
// reported as a duplicate on the console and ignored.
InputFiles ClassifyFileArguments(const FileArguments& files);

}  // namespace mw
