// A compile run: the tables start empty, the dump file begins with ";;",
// the top level runs to the end of the input, and the dump file is closed.
#include "compiler/compiler.h"

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/files.h"
#include "compiler/script_compiler.h"
#include "script/diagnostics.h"

namespace mw {

const std::string* CompiledFunction::Macro(std::string_view macro) const {
  for (const ControlMacro& m : macros) {
    if (m.name == macro) return &m.body;
  }
  return nullptr;
}

ScriptCompiler::ScriptCompiler(std::ostream* dump, const CompileInput& input)
    : reader_(dump), input_(input) {}

void ScriptCompiler::Run(std::string text, const std::string& sourceName) {
  reader_.StartMain(std::move(text), sourceName);
  reader_.DumpNote(";");
  CompileTopLevel();
  reader_.WriteErrorTotal();
  summary_.errors = reader_.ErrorCount();
}

CompileSummary ScriptCompiler::TakeSummary() { return std::move(summary_); }

CompileSummary CompileScriptText(std::string text, const std::string& sourceName,
                                 std::ostream* dump, const CompileInput& input) {
  auto compiler = std::make_unique<ScriptCompiler>(dump, input);
  compiler->Run(std::move(text), sourceName);
  return compiler->TakeSummary();
}

CompileSummary CompileScriptSource(const std::string& sourceFile, const std::string& dumpFileName,
                                   const CompileInput& input) {
  std::ofstream dump(dumpFileName, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!dump) FatalError("dump file open failure");
  return CompileScriptSource(sourceFile, dump, input);
}

CompileSummary CompileScriptSource(const std::string& sourceFile, std::ostream& dump,
                                   const CompileInput& input) {
  // The source is read whole, and only if it is a regular file of a sane
  // size: a FIFO or a device named as the script would hang or grow the run.
  std::string text;
  if (const std::optional<ReadFailure> failure =
          ReadRegularFile(sourceFile, kMaxSourceFileBytes, text)) {
    if (failure->error == ENOENT) FatalError("Script source file open failure");
    StopRunAt(-1, "\n *** Error *** Script source file open failure",
              Format("\"%s\": %s", sourceFile.c_str(), failure->reason.c_str()));
  }
  return CompileScriptText(std::move(text), sourceFile, &dump, input);
}

}  // namespace mw
