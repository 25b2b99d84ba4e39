// The output context starts with every output on a shared stream that writes
// nowhere, so a writer called before the run set up its files loses nothing
// it should have kept and writes nowhere it should not.
#include "source/output_context.h"

#include <ostream>

#include "base/files.h"

namespace mw {

OutputContext::OutputContext() {
  // Until the run points them at files, the outputs write nowhere.
  static const std::unique_ptr<std::ostream> nowhere = MakeNullStream();
  source = include = dump = nowhere.get();
}

}  // namespace mw
