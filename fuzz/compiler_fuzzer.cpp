// libFuzzer harness for the script compiler: any text as a source file.
//
// A source is untrusted input. Whatever the bytes, the compile must end by
// returning its summary or by one of the run's own stops (a fatal source
// error such as an event type outside 1 to 21, a full variable table), never
// by a crash, a sanitizer report or unbounded memory. Console and dump text
// are counted and dropped, and the trees go to a node pool of the input's
// own, so memory does not grow from input to input.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "base/console.h"
#include "compiler/compiler.h"
#include "script/script_node.h"

namespace {

// A stream buffer that takes every byte and keeps none.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static std::ostream console(&discard);
  mw::SetConsole(&console, &console);
  mw::ScriptNodePool nodes;
  const mw::ScriptNodePoolScope scope(nodes);
  std::ostream dump(&discard);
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
  return 0;
}
