// libFuzzer harness for the attach step: any text as a source file, compiled
// onto a small campaign of two maps (one per layout) that holds an object of
// every scripted kind, heroes in an army, a garrison and a prison.
//
// Whatever the control macros say, the compile must end by returning its
// summary or by one of the run's own stops, never by a crash or a sanitizer
// report; the campaign is built anew for every input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/console.h"
#include "base/error.h"
#include "campaign/model.h"
#include "compiler/attach.h"
#include "compiler/compiler.h"
#include "script/script_node.h"

namespace {

mw::MapObject Object(int16_t type, mw::TypeRecord record, int x) {
  mw::MapObject o;
  o.type = type;
  o.x = x;
  o.y = 6;
  o.record = mw::RecordBox(std::move(record));
  return o;
}

void PutHero(mw::Army& army, int slot) {
  army[static_cast<size_t>(slot)].kind = mw::kSlotHero;
  army[static_cast<size_t>(slot)].hero.Emplace();
}

// Objects at columns 1 to 15 (POSITION_X 2 to 16, POSITION_Y 7); 1.x codes
// in map 0, the same objects under 2.x codes in map 1.
void FillMap(mw::MapData& map, bool is2x) {
  auto code = [is2x](int code1x) {
    return static_cast<int16_t>(is2x ? mw::Renumbered2x(code1x) : code1x);
  };
  mw::TownRecord town;
  town.body.garrison.flag = 1;
  PutHero(town.body.garrison.StoredArmy(), 0);
  map.objects.push_back(Object(code(92), town, 1));
  mw::ArmyRecord army;
  PutHero(army.army, 2);
  mw::MapObject a = Object(0, army, 2);
  a.armyFlag = 1;
  map.objects.push_back(std::move(a));
  mw::PrisonRecord prison;
  map.objects.push_back(Object(code(42), mw::MineRecord{}, 3));
  map.objects.push_back(Object(code(0), mw::MineRecord{}, 4));
  map.objects.push_back(Object(code(30), mw::MineRecord{}, 5));
  map.objects.push_back(Object(code(69), mw::RandomTownRecord{}, 6));
  map.objects.push_back(Object(code(54), prison, 7));
  map.objects.push_back(Object(code(13), mw::CarryoverHeroRecord{}, 8));
  map.objects.push_back(Object(code(19), mw::OwnedBuildingRecord{}, 9));
  map.objects.push_back(Object(code(55), mw::QuestRecord{}, 10));
  map.objects.push_back(Object(code(56), mw::QuestRecord{}, 11));
  map.objects.push_back(Object(code(23), mw::NameRecord{}, 12));
  map.objects.push_back(Object(code(50), mw::NameRecord{}, 13));
  map.objects.push_back(Object(code(21), mw::NameRecord{}, 14));
  map.objects.push_back(Object(code(61), mw::RandomMonsterRecord{}, 15));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::ostringstream console;
  mw::SetConsole(&console, &console);
  mw::CampaignFile campaign;
  campaign.maps.resize(2);
  campaign.maps[0].version = 27;
  campaign.maps[1].version = 29;
  FillMap(campaign.maps[0], false);
  FillMap(campaign.maps[1], true);
  mw::ScriptNodePoolScope scope(*campaign.nodes);
  mw::ScriptAttacher attacher(campaign);
  std::ostringstream dump;
  mw::VariableTable variables;
  mw::CompileInput input;
  input.mapCount = 2;
  input.variables = &variables;
  input.observer = &attacher;
  input.keepFunctions = false;
  try {
    mw::CompileScriptText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.c", &dump,
                          input);
  } catch (const mw::Stop&) {
    // A stop of the run is an answer, not a fault.
  }
  console.str({});
  return 0;
}
