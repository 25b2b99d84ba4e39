// A compile run: the tables start empty, the dump file begins with ";;",
// the top level runs to the end of the input, and the dump file is closed.
#include "compiler/compiler.h"

#include <filesystem>
#include <fstream>
#include <memory>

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
  std::error_code error;
  std::ifstream in;
  if (!std::filesystem::is_directory(sourceFile, error)) {
    in.open(sourceFile, std::ios::in | std::ios::binary);
  }
  if (!in.is_open()) FatalError("Script source file open failure");
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) FatalError("Script source file open failure");
  return CompileScriptText(std::move(text), sourceFile, &dump, input);
}

}  // namespace mw
