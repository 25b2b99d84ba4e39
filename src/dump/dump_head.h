// The head of the dump file: what the load found in the container, written
// while the load goes on so the dump opens like the console report.
#pragma once

#include <string>

#include "base/text_out.h"
#include "campaign/model.h"

namespace mw {

// Banner, advertisement line and "\nFile Name: \"<campaign file>\"".
void DumpFileHead(TextOut& dump, const std::string& campaignFile);

// "\nVersion : %i", then "\nSingle Map", or "\nCampaign" with the campaign's
// name and description as escaped literals.
void DumpContainer(TextOut& dump, const CampaignFile& campaign);

// "\nMaps Found  : %i".
void DumpMapsFound(TextOut& dump, const CampaignFile& campaign);

}  // namespace mw
