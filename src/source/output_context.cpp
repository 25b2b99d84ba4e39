// The output context starts with every output on a shared output that is
// off, so a writer called before the run set up its files loses nothing it
// should have kept and writes nowhere it should not.
#include "source/output_context.h"

namespace mw {

OutputContext::OutputContext() {
  // Until the run points them at files, the outputs write nowhere; an output
  // that is off holds nothing, so one serves all.
  static TextOut nowhere;
  source = include = dump = &nowhere;
}

}  // namespace mw
