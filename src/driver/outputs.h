// The text outputs of a run: the dump, source and include files named after
// the campaign, opened once the campaign file has been read, with the head
// lines and each map's include part written while the campaign loads.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "campaign/loader.h"

namespace mw {

// The text outputs of a run. Each is a file or a stream that writes nowhere.
struct TextOutputs {
  std::unique_ptr<std::ostream> dump;
  std::unique_ptr<std::ostream> source;
  std::unique_ptr<std::ostream> include;
};

// File names of the text outputs, derived from the campaign file's name.
struct OutputNames {
  std::string dump;
  std::string source;
  std::string include;
};

// Loads the main campaign of a run. Once the file is read it opens the text
// outputs (the source and include files when `sourceFlag`, the dump file
// when `dumpFlag`, else streams that write nowhere), replacing what
// `outputs` held, and writes their head lines; after each map is parsed it
// writes the map's include part. A file that cannot be read creates none of
// them.
void LoadCampaignWithOutputs(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                             bool dumpFlag, const OutputNames& names, TextOutputs& outputs);

}  // namespace mw
