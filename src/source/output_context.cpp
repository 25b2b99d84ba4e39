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
