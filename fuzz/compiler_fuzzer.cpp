// libFuzzer harness for the script compiler: any text as a source file.
//
// A source is untrusted input. Whatever the bytes, the compile must end by
// returning its summary or by one of the run's own stops (a fatal source
// error such as an event type outside 1 to 21, a full variable table), never
// by a crash, a sanitizer report or unbounded memory. Console and dump text
// go to string streams that are emptied after each input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/console.h"
#include "compiler/compiler.h"
#include "script/script_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream console;
  mw::SetConsole(&console, &console);
  mw::ScriptNodePool pool;  // this input's trees go with it
  mw::ScriptNodePoolScope scope(pool);
  std::ostringstream dump;
  mw::VariableTable variables;
  mw::CompileInput input;
  input.mapCount = 2;
  input.variables = &variables;
  try {
    mw::CompileScriptText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.c", &dump,
                          input);
  } catch (const mw::Stop&) {
    // A stop of the run is an answer, not a fault.
  }
  console.str({});
  return 0;
}
