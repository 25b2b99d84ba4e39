// The whole campaign as JSON and back (the format: docs/campaign.schema.json).
//
// The JSON form holds the container (kind, header word, name, description) and
// every map's stored records, as the map's bytes hold them: reading it back
// and writing the campaign gives the map bytes the campaign had. What a run
// adds to the model (placed events and their triggers, decorations) is not
// part of it: the run that reads the JSON adds them again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "campaign/loader.h"
#include "campaign/model.h"

namespace mw {

// True for a name that ends in ".json": such a file given where a campaign is
// expected is read as the JSON form.
bool IsJsonCampaignName(const std::string& name);

// Hands the campaign's JSON form, a newline at its end, to `take` (in one
// piece, from the writer's own buffer).
void WriteCampaignJson(CampaignFile& campaign, const std::function<void(std::string_view)>& take);
// The same into a string.
std::string CampaignJson(CampaignFile& campaign);

// Loads the JSON form in `fileName` into the empty `campaign`, calling the
// observer's hooks as the loader of campaign files does. A file that is not
// well-formed JSON or breaks the model's limits stops the run with status 1
// and the JSON path of the fault.
void LoadJsonCampaign(CampaignFile& campaign, const std::string& fileName,
                      LoadObserver* observer = nullptr);

}  // namespace mw
