// The run: the fixed sequence of stages over one main campaign, the file names
// derived from the campaign file's name, and the checks that keep the run from
// writing over a file it reads.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/outputs.h"

namespace mw {

// The files the run may create, all named after the campaign file.
struct DerivedNames {
  OutputNames outputs;  // dump: last three characters "txt"; source "c"; include "h"
  std::string result;   // last four characters replaced by "1.h4c"
  std::string json;     // the JSON form: last three characters "json"
};

// Derives the output names from the campaign file's name as given, without
// looking at its extension. Names shorter than four characters leave no room
// for the rule and stop the run with status 1.
DerivedNames DeriveFileNames(const std::string& campaignFile);

// Stops the run (status 1) before anything is written when an output the
// options ask for (dump with -d, source and include with -p, result with -w)
// is one of the input files: the same name, or the same file on disk.
void CheckOutputsSpareInputs(const RunOptions& options, const InputFiles& inputs,
                             const DerivedNames& names);

// Runs the whole program on the arguments after the program name and returns
// the exit status. Everything goes to Console() and ErrorConsole(); every end
// (normal, usage, any stop) runs the exit prompt.
int RunMapwright(std::span<const std::string> arguments);

// The same for main()'s argc and argv (argv[0] being the program name), for a
// process that ends with the run: the loaded campaigns are not freed.
int RunMapwright(int argc, char** argv);

}  // namespace mw
