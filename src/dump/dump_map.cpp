// The dump driver and the map header.
//
// DumpCampaign walks the maps in file order. For each it writes the map's
// mark into both files, makes the map current (the event writers file
// triggerable scripts under it, and the map filter compares against it), and
// DumpMap writes the map: the header fields in a fixed order, the four event
// lists, the AI artifacts and then every object through DumpObject.
//
// The source file gets its Map comment and MAP_NUMBER line for every map,
// also for maps the map filter leaves out, so the compiler reading the file
// back always sees the right map number before a map's blocks. The map's own
// events go into the source only when the object filter is off or names the
// event list (1000 to 1003); any other filter value selects objects by type.
#include <ostream>

#include "base/console.h"
#include "base/emit.h"
#include "dump/dump.h"
#include "dump/event_dump.h"
#include "script/lstring.h"
#include "source/event_blocks.h"
#include "source/names.h"
#include "source/object_source.h"

namespace mw {
namespace {

// One of the map's own event lists and its texts in both files.
struct MapEventList {
  const EventList MapData::*events;
  const char* countTail;  // after "\n    Has " and the count
  const char* noneLine;
  const char* sourceHeading;  // followed by the event number
  int selector;               // the object-filter value that selects this list alone
};

// clang-format off
constexpr MapEventList kMapEventLists[] = {
  {&MapData::timed,       " Timed Events ",       "\n    Has NO Timed Events ",
   "\n\n/********** Timed Event ",       1000},
  {&MapData::triggerable, " Triggerable Events ", "\n    Has NO Triggerable Events ",
   "\n\n/********** Triggerable Event ", 1001},
  // The none line of continuous events is spelled so in every dump ever written.
  {&MapData::continuous,  " Continuous Events ",  "\n    Has NO Continuos Events ",
   "\n\n/********** Continuous Event ",  1002},
  {&MapData::placed,      " Placed Events ",      "\n    Has NO Placed Events ",
   "\n\n/********** Placed Event ",      1003},
};
// clang-format on
constexpr const char* kSourceHeadingTail = " **********/";

const char* AiPriorityName(int8_t priority) {
  switch (priority) {
    case 0:
      return "normal";
    case 1:
      return "high";
    case 2:
      return "vital";
    default:
      return "";
  }
}

void DumpText(TextOut& dump, const char* label, const LString& text) {
  Emit(dump, label);
  WriteLStringLiteral(text, dump);
}

void DumpInterlude(TextOut& dump, const Interlude& part, const char* const (&labels)[3]) {
  if (part.flag == 0) return;
  for (int i = 0; i < 3; ++i) DumpText(dump, labels[i], part.texts[i]);
}

void DumpEventList(OutputContext& context, const EventList& events, const MapEventList& list) {
  TextOut& dump = *context.dump;
  Emit(dump, kSeparatorLine);
  if (events.empty()) {
    Emit(dump, list.noneLine);
    return;
  }
  Emit(dump, "\n    Has ", events.size(), list.countTail);
  const bool toSource = context.MapSelected() &&
                        (context.objectFilter == -1 || context.objectFilter == list.selector);
  for (size_t e = 0; e < events.size(); ++e) {
    DumpEvent(context, events[e]);
    if (!toSource) continue;
    // The heading stays even when the event's empty script gives no block.
    Emit(*context.source, list.sourceHeading, e, kSourceHeadingTail);
    WriteEventSource(context, events[e], static_cast<int>(e), nullptr);
  }
}

}  // namespace

void DumpPlayer(TextOut& dump, const PlayerRecord& player) {
  WriteColorName(dump, player.colour, kColorIndex);
  Emit(dump, player.mayBeHuman != 0 ? ", May be Human" : ", AI only     ");
  Emit(dump, ", 0x", Hex2{player.rest[0]}, ", 0x", Hex2{player.rest[1]}, ", 0x",
       Hex2{player.rest[2]});
}

void DumpMap(OutputContext& context, const MapData& map) {
  TextOut& dump = *context.dump;

  Emit(dump, "\n    Version    : ", map.version,
       map.version <= 28 ? " [Heroes IV version 1.0...1.3]"
                         : " [Heroes IV version 2.0 - Multiplayer support]");
  Emit(dump, "\n    Size       : ", map.size);
  Emit(dump, "\n    Levels     : ", static_cast<int8_t>(map.levels));

  Emit(dump, "\n    Players    : ", map.players.size());
  for (size_t p = 0; p < map.players.size(); ++p) {
    Emit(dump, "\n     Player ", p + 1, "  : ");
    DumpPlayer(dump, map.players[p]);
    // The reader keeps one settings record per player; a map built in memory
    // without them shows the player alone.
    if (p >= map.settings.size()) continue;
    const PlayerSettings& settings = map.settings[p];
    Emit(dump, ", AI priority : ", AiPriorityName(settings.aiPriority));
    if (settings.limitedFlag != 0) Emit(dump, ", limited with ", settings.levelLimit, " level");
  }

  Emit(dump, "\n    Complexity : ", static_cast<int8_t>(map.complexity));
  Emit(dump, "\n    Teams      : ", map.teams.size());
  for (size_t t = 0; t < map.teams.size(); ++t) {
    Emit(dump, "\n     Team ", t + 1, "    : ");
    WriteColorName(dump, map.teams[t], kColorBits);
  }

  Emit(dump, "\n    Std Vict.  : ", map.standardVictory != 0 ? "Enabled" : "Disabled");
  if (map.victoryFlag != 0) DumpText(dump, "\n    Vic. Text  : ", map.victoryText);
  if (map.lossFlag != 0) DumpText(dump, "\n    Loss Text  : ", map.lossText);
  DumpText(dump, "\n    Map Name   : ", map.name);
  DumpText(dump, "\n    Map Descr  : ", map.description);
  DumpText(dump, "\n    Map Cross  : ", map.mapCross);
  if (map.Is2x()) {
    // The map cross text follows on the same line, as it always has.
    DumpText(dump,
             map.multiplayer != 0
                 ? "\n    Intended 4 Multiplayer [MapEditor 2.0 - Multiplayer support] : YES"
                 : "\n    Intended 4 Multiplayer [MapEditor 2.0 - Multiplayer support] : NO",
             map.mapCross);
  }
  DumpInterlude(dump, map.prologue,
                {"\n    Prologue M.: ", "\n    Prologue P.: ", "\n    Prologue S.: "});
  DumpInterlude(dump, map.epilogue,
                {"\n    Epilogue M.: ", "\n    Epilogue P.: ", "\n    Epilogue S.: "});

  for (const MapEventList& list : kMapEventLists) DumpEventList(context, map.*list.events, list);

  Emit(dump, kSeparatorLine);
  if (map.aiArtifacts.empty()) {
    Emit(dump, "\n  No Artifacts prior to AI.");
  } else {
    Emit(dump, "\n  ", map.aiArtifacts.size(), " Artifacts prior to AI.");
    for (const AiArtifact& a : map.aiArtifacts)
      Emit(dump, "\n    Artifact ", a.artifact, ", priority: ", a.priority);
  }

  Emit(dump, kSeparatorLine, "\n  Has ", map.objects.size(), " objects.");
  if (context.source->On() && context.MapSelected()) WarnObjectsSourceCannotTellApart(context, map);
  for (const MapObject& object : map.objects) DumpObject(context, object, map.version);
}

void DumpCampaign(OutputContext& context, const CampaignFile& campaign) {
  Console() << "\nDumping ... ";
  context.constantsNumbering.reset();
  for (const MapData& map : campaign.maps) {
    if (map.TypeNumbering() != campaign.maps.back().TypeNumbering()) {
      context.constantsNumbering = campaign.maps.back().TypeNumbering();
    }
  }
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    Emit(*context.dump, "\nMap", i, " ");
    Emit(*context.source, "\n/* Map", i, " */", "\n#define MAP_NUMBER ", i);
    context.currentMap = static_cast<int>(i);
    context.mapNumbering = campaign.maps[i].TypeNumbering();
    context.mapReading = campaign.maps[i].reading;
    DumpMap(context, campaign.maps[i]);
  }
  Console() << "done";
}

}  // namespace mw
