// Writing the result campaign file.
#pragma once

#include <string>

#include "campaign/model.h"

namespace mw {

// The largest map the writer produces, whatever the campaign kind.
inline constexpr size_t kMaxWrittenMapBytes = 10'000'000;

// Writes the campaign, as the run changed it, to `resultName`: the container
// as it was read around every map laid out anew from the model (WriteMap with
// `writeVersion`), each map deflated into its own gzip stream. The file takes
// the result's place only when complete: after a stop nothing is left behind
// and an earlier file of that name is unchanged.
void SaveCampaign(CampaignFile& campaign, const std::string& resultName, int writeVersion);

}  // namespace mw
