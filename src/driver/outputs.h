// The text outputs of a run: the dump, source and include files named after
// the campaign, opened once the campaign file has been read, with the head
// lines and each map's include part written while the campaign loads. Each
// is staged (staged_file.h): it takes its name only when the run commits its
// whole set of outputs at its end, so a run that stops changes no file. The
// source and include files keep a differing earlier file as NAME~: the map
// maker may have edited them by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/staged_file.h"
#include "base/text_out.h"
#include "campaign/loader.h"

namespace mw {

// File names of the text outputs, derived from the campaign file's name.
struct OutputNames {
  std::string dump;
  std::string source;
  std::string include;
};

// The text outputs of a run. Each writes into its staged file or is off
// (writes nowhere, formats nothing).
class TextOutputs {
 public:
  TextOut dump;
  TextOut source;
  TextOut include;
  // Set before Open: the dump goes to this stream instead of its file.
  std::ostream* dumpStream = nullptr;

  // Stages the files asked for under `names`; the others write nowhere.
  void Open(const OutputNames& names, bool sourceFlag, bool dumpFlag);
  // Flushes each output into its staged file and adds the files (dump,
  // source, include) to the run's set of outputs.
  void AddTo(std::vector<StagedFile*>& set);
  // Commits the outputs as a set of their own and appends their names to
  // `written`.
  void Commit(std::vector<std::string>& written);

 private:
  std::unique_ptr<StagedFile> dumpFile_, sourceFile_, includeFile_;
};

// Loads a campaign file or, for a name ending in ".json", its JSON form. A
// run that works on the model alone (every run but a verify run, which
// compares the maps' bytes) lets the maps' buffers give back what the model
// does not view (`giveBackMapBytes`, see LoadCampaign).
void LoadAnyCampaign(CampaignFile& campaign, const std::string& fileName,
                     LoadObserver* observer = nullptr, bool giveBackMapBytes = false);

// Loads the main campaign of a run. Once the file is read it opens the text
// outputs (the source and include files when `sourceFlag`, the dump file
// when `dumpFlag`, the others off) and writes their head lines; after each
// map is parsed it writes the map's include part. A file that cannot be read
// stages none of them. The maps' buffers give back what the model does not
// view.
void LoadCampaignWithOutputs(CampaignFile& campaign, const std::string& fileName, bool sourceFlag,
                             bool dumpFlag, const OutputNames& names, TextOutputs& outputs);

}  // namespace mw
