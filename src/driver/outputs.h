// The text outputs of a run: the dump, source and include files named after
// the campaign, opened once the campaign file has been read, with the head
// lines and each map's include part written while the campaign loads. Each
// is staged (staged_file.h): it takes its name only when the run commits it
// at its end, so a run that stops changes no file.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "base/staged_file.h"
#include "campaign/loader.h"

namespace mw {

// File names of the text outputs, derived from the campaign file's name.
struct OutputNames {
  std::string dump;
  std::string source;
  std::string include;
};

// The text outputs of a run. Each is a staged file or a stream that writes
// nowhere; the streams stay valid as long as the outputs.
class TextOutputs {
 public:
  std::ostream* dump = nullptr;
  std::ostream* source = nullptr;
  std::ostream* include = nullptr;

  // Stages the files asked for under `names`; the others write nowhere.
  void Open(const OutputNames& names, bool sourceFlag, bool dumpFlag);
  // Moves the staged files to their names (dump, source, include) and
  // appends each name to `written` as it takes its place.
  void Commit(std::vector<std::string>& written);

 private:
  std::unique_ptr<StagedFile> dumpFile_, sourceFile_, includeFile_;
  std::unique_ptr<std::ostream> nowhere_;
};

// Loads the main campaign of a run. Once the file is read it opens the text
// outputs (the source and include files when `sourceFlag`, the dump file
// when `dumpFlag`, else streams that write nowhere) and writes their head
// lines; after each map is parsed it writes the map's include part. A file
// that cannot be read stages none of them.
void LoadCampaignWithOutputs(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                             bool dumpFlag, const OutputNames& names, TextOutputs& outputs);

}  // namespace mw
