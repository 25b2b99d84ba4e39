// The dump's head lines: banner, file name and what the container holds.
#include "dump/dump_head.h"

#include "base/emit.h"
#include "script/lstring.h"
#include "source/banner.h"

namespace mw {

void DumpFileHead(TextOut& dump, const std::string& campaignFile) {
  WriteBanner(dump);
  WriteAdLine(dump);
  dump << "\nFile Name: \"" << campaignFile << "\"";
}

// The version line is written for both kinds. A single map then stops at its label, so name and
// description are used only for a campaign.
void DumpContainer(TextOut& dump, const CampaignFile& campaign) {
  Emit(dump, "\nVersion : ", campaign.version);
  if (!campaign.IsCampaign()) {
    dump << "\nSingle Map";
    return;
  }
  dump << "\nCampaign";
  dump << "\nName        : ";
  WriteLStringLiteral(campaign.name, dump);
  dump << "\nDescription : ";
  WriteLStringLiteral(campaign.description, dump);
}

void DumpMapsFound(TextOut& dump, const CampaignFile& campaign) {
  // Prints the mapCount field, not the size of campaign.maps, so the line does not depend on how
  // many maps that list holds when this is called.
  Emit(dump, "\nMaps Found  : ", campaign.mapCount);
}

}  // namespace mw
