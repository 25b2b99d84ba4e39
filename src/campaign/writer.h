// Writing the result campaign file.
#pragma once

#include <string>

#include "base/staged_file.h"
#include "campaign/model.h"

namespace mw {

// The largest map the writer produces, whatever the campaign kind.
inline constexpr size_t kMaxWrittenMapBytes = 10'000'000;

// Writes the campaign, as the run changed it, into the staged `result`: the
// container as it was read around every map laid out anew from the model
// (WriteMap with `writeVersion`), each map deflated into its own gzip stream.
// The caller commits the file when its run is complete.
void SaveCampaign(CampaignFile& campaign, StagedFile& result, int writeVersion);

// The same into a file of its own, committed at once: after a stop nothing is
// left behind and an earlier file of that name is unchanged.
void SaveCampaign(CampaignFile& campaign, const std::string& resultName, int writeVersion);

}  // namespace mw
