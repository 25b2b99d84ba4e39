// Fuzzing the map format: arbitrary decompressed map bytes through the
// reader; a map it accepts must be written back byte for byte (or refused by
// the writer on purpose, with a Stop), and what was written must read and
// write again identically.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "script/script_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream quiet;
  mw::SetConsole(&quiet, &quiet);
  quiet.str({});
  mw::ScriptNodePool pool;  // this input's trees go with it
  mw::ScriptNodePoolScope scope(pool);

  mw::MapData map;
  map.bytes.assign(data, data + size);
  try {
    mw::ReadMap(map);
  } catch (const mw::Stop&) {
    return 0;  // refused, with its message
  }
  std::vector<uint8_t> written;
  try {
    written = mw::WriteMapBytes(map);
  } catch (const mw::Stop&) {
    return 0;  // a map the writer refuses on purpose (a command the table lacks)
  }
  if (written != map.bytes) std::abort();
  mw::MapData again;
  again.bytes = written;
  mw::ReadMap(again);
  if (mw::WriteMapBytes(again) != written) std::abort();
  return 0;
}
