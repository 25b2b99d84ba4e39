// The layout of one decompressed map, first byte to last: the header, the four
// map event lists, the bonus records, player settings and trailing header
// blocks, the objects, the terrain cells and the row block. The format
// version decides between the game's two layouts (1.x up to 28, 2.x from 29):
// 2.x adds a subversion, a multiplayer flag and two bytes to blocks A, E, F.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "base/console.h"
#include "base/held_console.h"
#include "base/pages.h"
#include "campaign/json_io.h"
#include "campaign/loader.h"
#include "campaign/records.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

constexpr size_t kMinObjectBytes = 15;
// Room for the stored objects is made from the map's count at once, so that
// the array does not double past what the map holds. A count is only
// believed as far as the bytes left can hold objects, and room is made for
// at most this many in advance (any number of real objects beyond it still
// fits: the array grows as they are read).
constexpr size_t kMaxObjectsReserved = size_t{1} << 17;

int32_t RowBlockLength(int size) { return size * size / 2 + 1 + 3 * size; }

template <class IO>
void TransferInterlude(IO& io, Interlude& i) {
  FieldGroup<IO> group(io);
  if (io.Flag("flag", i.flag)) {
    io.I16("value", i.value);
    for (LString& t : Values(io, "texts", i.texts)) io.Str("text", t);
  }
}

template <class IO>
void TransferHeader(IO& io, MapData& m) {
  SectionScope<IO> scope(io, "map header");
  if constexpr (IO::kReading) {
    io.I16("version", m.version);
    io.layout.version = io.layout.readVersion = m.version;
    io.layout.typeNumbering = NumberingOf(m.version);
    // The fixed layout numbers types by code alone, as the version says; the
    // editors' maps of version 29 are numbered the 2.x or the newest way.
    io.layout.numberingOpen = m.version >= 29 && !io.layout.fixedLayout;
  } else {
    io.I16("version", static_cast<int16_t>(io.layout.version));  // the target version
  }
  if (io.layout.Is2x()) io.I16("subversion", m.subversion);
  io.I16("size", m.size);
  if constexpr (IO::kJson && IO::kReading) {  // refused where the JSON holds it
    if (m.size < 0 || m.size > kMaxMapSize) {
      io.Refuse(Format("map size %i (at most %i)", m.size, kMaxMapSize));
    }
  }
  io.U8("levels", m.levels);
  if constexpr (IO::kReading) {
    if (m.size < 0 || m.size > kMaxMapSize) {
      io.Refuse(Format("map size %i (at most %i)", m.size, kMaxMapSize));
    }
    if (m.levels > kMaxLevels)
      io.Refuse(Format("level count %i (at most %i)", m.levels, kMaxLevels));
  }
  io.I32("header_value", m.headerValue);
  {
    SectionScope<IO> players(io, "player records");
    io.Count8("players", m.players, 5);
    if constexpr (IO::kReading) {
      if (m.players.size() > kMaxPlayers) {
        io.Refuse(Format("player count %zu (at most %i)", m.players.size(), kMaxPlayers));
      }
    }
    for (PlayerRecord& p : Items(io, m.players)) {
      if constexpr (IO::kJson && IO::kReading) {
        // The list's length is known only as it is read.
        if (m.players.size() > kMaxPlayers) {
          io.Refuse(Format("player count %zu (at most %i)", m.players.size(), kMaxPlayers));
        }
      }
      io.U8("colour", p.colour);
      io.U8("may_be_human", p.mayBeHuman);
      io.Raw("rest", p.rest);
    }
  }
  io.Str("name", m.name);
  io.U8("complexity", m.complexity);
  io.Str("description", m.description);
  io.I16("description_value", m.descriptionValue);
  io.Count8("teams", m.teams);
  for (uint8_t& t : Values(io, m.teams)) io.U8("team", t);
  if (io.Flag("loss_flag", m.lossFlag)) io.Str("loss_text", m.lossText);
  if (io.Flag("victory_flag", m.victoryFlag)) io.Str("victory_text", m.victoryText);
  io.U8("standard_victory", m.standardVictory);
  TransferInterlude(io.Key("prologue"), m.prologue);
  TransferInterlude(io.Key("epilogue"), m.epilogue);
  io.Str("map_cross", m.mapCross);
  if (io.layout.Is2x()) io.U8("multiplayer", m.multiplayer);
}

template <class IO>
void TransferPlacedEvents(IO& io, MapData& m) {
  if constexpr (IO::kReading || IO::kJson) {
    // The JSON form holds the stored events only: the run that reads it
    // places its events again.
    TransferEventList(io.Key("placed_events"), m.placed, MAP_PLACED);
  } else {
    // Events added by event placement follow the stored ones, newest first.
    const size_t count = m.placed.size() + m.addedPlacedEvents.size();
    if (count > 0xFFFF) FatalError("Too many Map Placed Events (>0xFFFF)");
    io.U16(static_cast<uint16_t>(count));
    for (EventRecord& e : m.placed) TransferEvent(io, e);
    for (auto e = m.addedPlacedEvents.rbegin(); e != m.addedPlacedEvents.rend(); ++e) {
      TransferEvent(io, *e);
    }
  }
}

// A bonus entry's size follows from the first letter of its name (its fifth
// byte): 'm' entries are 17 bytes, 'a' entries 18, or 20 when their thirteenth
// byte is 0x7C or 0xA6.
size_t BonusEntrySize(const uint8_t* entry) {
  if (entry[4] == 'm') return 17;
  return entry[12] == 0x7C || entry[12] == 0xA6 ? 20 : 18;
}

void ReadBonusEntry(ReadIO& io, std::vector<uint8_t>& entry) {
  io.Need(5);
  const uint8_t* at = io.Bytes().data() + io.Offset();
  if (at[4] != 'a' && at[4] != 'm') {
    // The name is the LString at the entry's third byte.
    size_t length = static_cast<uint16_t>(at[2] | (at[3] << 8));
    if (static_cast<int16_t>(length) < 0) length = 0;
    if (length > io.Left() - 4) length = io.Left() - 4;
    StopRun(1, "*** Error *** Unknown Oracle Bonus : " +
                   std::string(reinterpret_cast<const char*>(at + 4), length));
  }
  if (at[4] == 'a') io.Need(13);
  io.Raw(entry, BonusEntrySize(at));
}

template <class IO>
void TransferBonuses(IO& io, MapData& m) {
  SectionScope<IO> scope(io, "bonus records");
  for (BonusRecord& b : Items(io, "bonuses", m.bonuses)) {
    io.I16("value", b.value);
    io.U8("flag", b.flag);
    io.I16("word", b.word);
    if (b.flag == 0) continue;
    io.CountI16("entries", b.entries, 17);
    for (std::vector<uint8_t>& entry : Values(io, b.entries)) {
      if constexpr (IO::kJson) {
        io.Bytes("entry", entry);
        if constexpr (IO::kReading) {
          if (entry.size() < 5 || (entry[4] != 'a' && entry[4] != 'm') ||
              (entry[4] == 'a' && entry.size() < 13) ||
              entry.size() != BonusEntrySize(entry.data())) {
            io.Refuse("not a bonus entry ('a' entries of 18 or 20 bytes, 'm' entries of 17)");
          }
        }
      } else if constexpr (IO::kReading) {
        ReadBonusEntry(io, entry);
      } else {
        if (entry.size() < 5 || (entry[4] != 'a' && entry[4] != 'm')) {
          StopRun(1, "\n*** Error *** Unknown Oracle Bonus. ");
        }
        io.Raw(entry, entry.size());
      }
    }
  }
}

// ---- Counted blocks of the rules section ---------------------------------
//
// The blocks after the player settings are counted structures, although the
// editors always wrote them with the same counts: artifact bit sets (a
// uint16 bit count N and N/8 bytes rounded up), a byte list of block B (a
// uint16 count and the bytes), and the AI tables (a uint16 count of 3-byte
// entries). Each block is kept as its bytes, count included, and written back
// as kept; converting to the 1.x layout changes the bit counts (below).

// The bytes of a bit set of N bits.
size_t BitBytes(uint16_t bits) { return (static_cast<size_t>(bits) + 7) / 8; }

uint16_t LittleU16(const std::vector<uint8_t>& v, size_t at) {
  return static_cast<uint16_t>(v[at] | (v[at + 1] << 8));
}

// Reads `n` more bytes onto `v`.
void Append(ReadIO& io, std::vector<uint8_t>& v, size_t n) {
  std::vector<uint8_t> more;
  io.Raw(more, n);
  v.insert(v.end(), more.begin(), more.end());
}

// A bit set after `lead` bytes of its own: the lead, the uint16 N, the bits.
template <class IO>
void TransferBitSet(IO& io, std::vector<uint8_t>& v, size_t lead) {
  if constexpr (IO::kJson) {
    io.Bytes(nullptr, v);
    if (IO::kReading &&
        (v.size() < lead + 2 || v.size() != lead + 2 + BitBytes(LittleU16(v, lead)))) {
      io.Refuse("bit set whose size does not match its bit count");
    }
  } else if constexpr (IO::kReading) {
    io.Raw(v, lead + 2);
    Append(io, v, BitBytes(LittleU16(v, lead)));
  } else {
    if (v.size() < lead + 2 || v.size() != lead + 2 + BitBytes(LittleU16(v, lead))) {
      io.Refuse("bit set whose size does not match its bit count");
    }
    io.Raw(v, v.size());
  }
}

// The 1.x form of an artifact bit set whose count sits `lead` bytes into the
// block: 1.x knows 232 artifacts, 2.x 248. A set of 248 bits becomes one of
// 232: its count says so and it keeps the first 29 of its 31 bytes of bits;
// whatever the block holds after the bits (for E and F the int16 that leads
// the next structure) follows unchanged. A set of 232 bits stays as it is.
template <class IO>
std::vector<uint8_t> ArtifactSet1x(const IO& io, const std::vector<uint8_t>& block, size_t lead,
                                   const char* name) {
  constexpr uint16_t kBits1x = 232;
  constexpr uint16_t kBits2x = 248;
  const uint16_t bits = block.size() >= lead + 2 ? LittleU16(block, lead) : 0;
  if (bits == kBits1x) return block;
  const size_t bitsAt = lead + 2;
  if (bits != kBits2x || block.size() < bitsAt + BitBytes(kBits2x)) {
    io.Refuse(Format("%s holds %u artifact bits, neither the 1.x count 232 nor the 2.x count 248",
                     name, static_cast<unsigned>(bits)));
  }
  std::vector<uint8_t> out(block.begin(),
                           block.begin() + static_cast<std::ptrdiff_t>(bitsAt + BitBytes(kBits1x)));
  out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(bitsAt + BitBytes(kBits2x)),
             block.end());
  out[lead] = static_cast<uint8_t>(kBits1x & 0xFF);
  out[lead + 1] = static_cast<uint8_t>(kBits1x >> 8);
  return out;
}

// Block A: an int16 (0 in real maps), then the bit set of allowed artifacts.
template <class IO>
void TransferBlockA(IO& io, std::vector<uint8_t>& v) {
  TransferBitSet(io, v, 2);
}

// A uint16 count and that many bytes.
template <class IO>
void TransferCountedBytes(IO& io, std::vector<uint8_t>& v) {
  if constexpr (IO::kJson) {
    io.Bytes(nullptr, v);
    if (IO::kReading && (v.size() < 2 || v.size() != 2 + size_t{LittleU16(v, 0)})) {
      io.Refuse("byte list whose size does not match its count");
    }
  } else if constexpr (IO::kReading) {
    io.Raw(v, 2);
    Append(io, v, LittleU16(v, 0));
  } else {
    if (v.size() < 2 || v.size() != 2 + size_t{LittleU16(v, 0)}) {
      io.Refuse("byte list whose size does not match its count");
    }
    io.Raw(v, v.size());
  }
}

// Blocks E and F: a bit set's N and bits, then the int16 that leads what
// follows.
template <class IO>
void TransferSplitBitSet(IO& io, std::vector<uint8_t>& v) {
  if constexpr (IO::kJson) {
    io.Bytes(nullptr, v);
    if (IO::kReading && (v.size() < 4 || v.size() != 4 + BitBytes(LittleU16(v, 0)))) {
      io.Refuse("bit set whose size does not match its bit count");
    }
  } else if constexpr (IO::kReading) {
    TransferBitSet(io, v, 0);
    Append(io, v, 2);
  } else {
    if (v.size() < 4 || v.size() != 4 + BitBytes(LittleU16(v, 0))) {
      io.Refuse("bit set whose size does not match its bit count");
    }
    io.Raw(v, v.size());
  }
}

// A uint16 count and that many 3-byte AI entries (int16 id, int8 importance).
template <class IO>
void TransferAiEntries(IO& io, std::vector<AiArtifact>& entries) {
  io.Count16("entries", entries, 3);
  for (AiArtifact& a : Items(io, entries)) {
    io.I16("artifact", a.artifact);
    io.I8("priority", a.priority);
  }
}

// The rules blocks of the fixed layout: A, E and F of 33 bytes in 1.x and 35
// in 2.x, B of 304 bytes, C of 6, D of 26, the AI artifacts with an int16
// count and two int32 values; the blocks are kept whatever they hold. A map
// written in the 1.x layout at the run's request keeps the first 33 bytes of
// A, E and F, and bit 4 of E's and F's first byte is cleared (the bit that
// tells a set of 248 artifacts from one of 232).
template <class IO>
void TransferFixedBlocks(IO& io, MapData& m) {
  const size_t size = io.layout.Is2x() ? 35 : 33;
  bool to1x = false;
  if constexpr (!IO::kReading) to1x = io.layout.versionChosen && !io.layout.Is2x();
  if (io.Flag("block_a_flag", m.blockAFlag)) io.Raw("block_a", m.blockA, size);
  if (io.Flag("block_b_flag", m.blockBFlag)) io.Raw("block_b", m.blockB, 304);
  if (io.Flag("block_c_flag", m.blockCFlag)) io.Raw("block_c", m.blockC);
  if (io.Flag("block_d_flag", m.blockDFlag)) io.Raw("block_d", m.blockD, 26);
  io.I16("blocks_value", m.blocksValue);
  for (std::vector<uint8_t>* block : {&m.blockE, &m.blockF}) {
    const char* name = block == &m.blockE ? "block_e" : "block_f";
    if (to1x && !block->empty()) {
      std::vector<uint8_t> bytes(*block);
      bytes[0] &= static_cast<uint8_t>(~0x10);
      io.Raw(name, bytes, size);
    } else {
      io.Raw(name, *block, size);
    }
  }
  SectionScope<IO> artifacts(io, "AI artifacts");
  io.CountI16("ai_artifacts", m.aiArtifacts, 3);
  for (AiArtifact& a : Items(io, m.aiArtifacts)) {
    io.I16("artifact", a.artifact);
    io.I8("priority", a.priority);
  }
  for (int32_t& value : Values(io, "trailer", m.trailer)) io.I32("value", value);
}

template <class IO>
void TransferTrailingBlocks(IO& io, MapData& m) {
  SectionScope<IO> scope(io, "player settings");
  if constexpr (IO::kReading) m.settings.resize(m.players.size());
  for (PlayerSettings& s : Items(io, "settings", m.settings)) {
    io.U8("setting_byte", s.settingByte);
    if (io.Flag("limited_flag", s.limitedFlag)) io.I16("level_limit", s.levelLimit);
    io.I8("ai_priority", s.aiPriority);
  }
  SectionScope<IO> blocks(io, "header blocks");
  if (io.layout.fixedLayout) {
    TransferFixedBlocks(io, m);
    return;
  }
  // A map written in the 1.x layout at the run's request gets the 1.x
  // artifact sets (below); every other map keeps its blocks as read.
  bool to1x = false;
  if constexpr (!IO::kReading) to1x = io.layout.versionChosen && !io.layout.Is2x();
  if (io.Flag("block_a_flag", m.blockAFlag)) {
    if (to1x) {
      std::vector<uint8_t> a = ArtifactSet1x(io, m.blockA, 2, "block A");
      TransferBlockA(io, a);
    } else {
      TransferBlockA(io.Key("block_a"), m.blockA);
    }
  }
  if (io.Flag("block_b_flag", m.blockBFlag)) TransferCountedBytes(io.Key("block_b"), m.blockB);
  if (io.Flag("block_c_flag", m.blockCFlag)) io.Raw("block_c", m.blockC);
  if (io.Flag("block_d_flag", m.blockDFlag)) TransferBitSet(io.Key("block_d"), m.blockD, 0);
  // The blocks value, E and F: two artifact bit sets and the leading int16 of
  // the first AI table, cut at the boundaries the model keeps.
  io.I16("blocks_value", m.blocksValue);
  for (std::vector<uint8_t>* block : {&m.blockE, &m.blockF}) {
    if (to1x) {
      std::vector<uint8_t> set =
          ArtifactSet1x(io, *block, 0, block == &m.blockE ? "block E" : "block F");
      TransferSplitBitSet(io, set);
    } else {
      TransferSplitBitSet(io.Key(block == &m.blockE ? "block_e" : "block_f"), *block);
    }
  }
  SectionScope<IO> artifacts(io, "AI artifacts");
  TransferAiEntries(io.Key("ai_artifacts"), m.aiArtifacts);
  for (MapData::AiTable& table : Items(io, "ai_spells", m.aiSpells)) {
    io.I16("lead", table.lead);
    TransferAiEntries(io, table.entries);
  }
}

template <class IO>
void TransferObjects(IO& io, MapData& m) {
  SectionScope<IO> scope(io, "object list");
  if constexpr (IO::kJson) {
    // The stored objects: the run that reads the JSON places its events and
    // decorates again.
    io.CountI32("objects", m.objects);
    for (MapObject& o : Values(io, m.objects)) TransferObject(io, o);
  } else if constexpr (IO::kReading) {
    int32_t count = 0;
    io.I32(count);
    if (count < 0) io.Refuse("negative count " + std::to_string(count));
    io.Need(static_cast<size_t>(count) * kMinObjectBytes);
    m.objects.clear();
    // The objects fill the room reserved for them.
    ReservePrefaulted(m.objects, std::min(static_cast<size_t>(count), kMaxObjectsReserved));
    for (int32_t i = 0; i < count; ++i) {
      io.GiveBackRead();
      TransferObject(io, m.objects.emplace_back());
    }
  } else {
    // Objects added by event placement follow the stored ones, newest first;
    // the decorations come last.
    const size_t count = m.objects.size() + m.addedObjects.size() + m.decorations.size();
    if (count > 0x7FFFFFFF) io.Refuse("too many objects");
    io.I32(static_cast<int32_t>(count));
    for (MapObject& o : m.objects) TransferObject(io, o);
    for (auto o = m.addedObjects.rbegin(); o != m.addedObjects.rend(); ++o) TransferObject(io, *o);
    for (MapObject& o : m.decorations) TransferObject(io, o);
  }
}

// The first and the last X of row Y (1..S) of the map's diamond.
std::pair<int, int> RowSpan(int size, int y) {
  const int half = size / 2;
  return {y <= half ? half - y + 1 : half - size + y, y <= half ? half + y : half + size - y + 1};
}

// The cells inside the map's diamond, in file order: level by level, rows
// Y = 1..S, and in each row X rising.
template <class F>
void ForEachCell(int size, int levels, F&& cell) {
  for (int level = 0; level < levels; ++level) {
    for (int y = 1; y <= size; ++y) {
      const auto [first, last] = RowSpan(size, y);
      for (int x = first; x <= last; ++x) cell(level, y, x);
    }
  }
}

// Sizes each level's cell views to the map's diamond: per row, where its
// cells start in the level's array, its first column and its cell count.
void SizeTerrainGrid(MapData& m) {
  m.terrainRows.assign(static_cast<size_t>(m.size) + 1, MapData::TerrainRow{});
  int32_t cellCount = 0;
  for (int y = 1; y <= m.size; ++y) {
    const auto [first, last] = RowSpan(m.size, y);
    m.terrainRows[static_cast<size_t>(y)] = {cellCount, static_cast<int16_t>(first),
                                             static_cast<int16_t>(last - first + 1)};
    cellCount += last - first + 1;
  }
  // A level the map lacks holds no views, even in a model read before.
  for (int level = 0; level < kMaxLevels; ++level) {
    const size_t cells = level < m.levels ? static_cast<size_t>(cellCount) : 0;
    std::vector<CellView>& grid = m.cells[level];
    grid.clear();  // every view is written right away
    ReservePrefaulted(grid, cells);
    grid.assign(cells, CellView{});
  }
}

void ReadTerrain(ReadIO& io, MapData& m) {
  SectionScope<ReadIO> scope(io, "terrain cells");
  SizeTerrainGrid(m);
  const std::span<const uint8_t> bytes = io.Bytes();
  // A level's list holds its cells in file order, so the cells are filled
  // one after the other.
  for (int level = 0; level < m.levels; ++level) {
    for (CellView& cell : m.cells[level]) {
      // 9 bytes, a count p and p entries of 5 bytes, a count q and q entries of 4.
      io.Need(11);
      const size_t at = io.Offset();
      const size_t p = bytes[at + 9];
      io.Need(11 + 5 * p);
      const size_t q = bytes[at + 10 + 5 * p];
      cell = CellView(io.View(11 + 5 * p + 4 * q));
    }
  }
}

void WriteTerrain(WriteIO& io, MapData& m) {
  ForEachCell(m.size, m.levels, [&](int level, int y, int x) {
    io.View(std::span<const uint8_t>(m.Cell(level, y, x)));
  });
}

// Marks where each row's part of the row block starts, per level.
void MarkRowStarts(MapData& m) {
  const int size = m.size;
  const int half = size / 2;
  const int length = RowBlockLength(size);
  for (int level = 0; level < m.levels; ++level) {
    int acc = 0;
    for (int y = 0; y <= size; ++y) {
      if (y < half) {
        m.rowStart[level][y] = level * length + 1 + acc;
        acc += 3 + 2 * y;
      } else if (y == half) {
        m.rowStart[level][y] = level * length + acc;
        acc += 1 + 2 * y;
      } else {
        m.rowStart[level][y] = level * length + 1 + acc;
        acc += 3 + 2 * (size - y);
      }
    }
  }
}

// The terrain in JSON: per level an array of the cells' bytes in file order.
// Read cells are gathered in the map's buffer, which then holds them as a
// loaded map's buffer does; the views are made once it has stopped growing.
void WriteTerrainJson(JsonWriteIO& io, MapData& m) {
  io.BeginArray("terrain");
  for (int level = 0; level < m.levels; ++level) {
    io.BeginArray();
    ForEachCell(m.size, 1, [&](int, int y, int x) {
      io.Bytes(nullptr, std::span<const uint8_t>(m.Cell(level, y, x)));
    });
    io.EndArray();
  }
  io.EndArray();
}

void ReadTerrainJson(JsonReadIO& io, MapData& m) {
  m.bytes.clear();
  std::vector<size_t> starts;
  std::vector<uint8_t> cell;
  io.BeginArray("terrain", m.levels, true);
  for (int level = 0; level < m.levels; ++level) {
    io.MoreItems(static_cast<size_t>(level));
    size_t index = 0;
    io.BeginArray(nullptr, SIZE_MAX, false);
    ForEachCell(m.size, 1, [&](int, int, int) {
      if (!io.MoreItems(index)) io.Refuse("fewer cells than the map's size holds");
      io.Bytes(nullptr, cell);
      // 9 bytes, a count p and p entries of 5 bytes, a count q and q entries of 4.
      const size_t p = cell.size() > 9 ? cell[9] : 0;
      if (cell.size() < 11 + 5 * p || cell.size() != 11 + 5 * p + 4 * size_t{cell[10 + 5 * p]}) {
        io.Refuse(
            "not a terrain cell (9 bytes, a count and 5 bytes each, a count and 4 bytes each)");
      }
      starts.push_back(m.bytes.size());
      m.bytes.insert(m.bytes.end(), cell.begin(), cell.end());
      ++index;
    });
    if (io.MoreItems(index)) io.Refuse("more cells than the map's size holds");
    io.EndArray();
  }
  io.MoreItems(static_cast<size_t>(m.levels));
  io.EndArray();
  // The cells lie end to end in the buffer: each ends where the next starts.
  size_t next = 0;
  SizeTerrainGrid(m);
  ForEachCell(m.size, m.levels, [&](int level, int y, int x) {
    const size_t at = starts[next++];
    const size_t end = next < starts.size() ? starts[next] : m.bytes.size();
    m.cells[level][m.CellIndex(y, x)] =
        CellView(std::span<const uint8_t>(m.bytes.data() + at, end - at));
  });
}

template <class IO>
void TransferMap(IO& io, MapData& m) {
  io.Mark("header");
  TransferHeader(io, m);
  io.Mark("events");
  TransferEventList(io.Key("timed_events"), m.timed, MAP_TIMED);
  TransferEventList(io.Key("triggerable_events"), m.triggerable, MAP_TRIGGERED);
  TransferEventList(io.Key("continuous_events"), m.continuous, MAP_CONTINUOUS);
  TransferPlacedEvents(io, m);
  io.Mark("bonus records");
  TransferBonuses(io, m);
  io.Mark("rule blocks");
  TransferTrailingBlocks(io, m);
  io.Mark("objects");
  TransferObjects(io, m);
  io.Mark("terrain");
  if constexpr (IO::kJson && IO::kReading) {
    ReadTerrainJson(io, m);
  } else if constexpr (IO::kJson) {
    WriteTerrainJson(io, m);
  } else if constexpr (IO::kReading) {
    // The terrain cells are views of the buffer, and nothing before them is
    // read again.
    io.GiveBackAllRead();
    ReadTerrain(io, m);
  } else {
    WriteTerrain(io, m);
  }
  io.Mark("row block");
  SectionScope<IO> scope(io, "row block");
  io.Raw("row_block", m.rowBlock, static_cast<size_t>(m.levels) * RowBlockLength(m.size));
}

// The map's reading (MapReading) as the JSON form names it: how its bytes
// are laid out, and so how they are laid out again.
constexpr const char* kEditorsLayout = "editors";
constexpr const char* kFixedLayout = "fixed";

}  // namespace

namespace {

// One reading of the map, from the first byte to the last.
void ReadMapAs(ReadIO& io, MapData& m) {
  TransferMap(io, m);
  m.numbering = static_cast<Numbering>(io.layout.typeNumbering);
  MarkRowStarts(m);
  if (io.Left() != 0) {
    // Nothing follows the row block: bytes left over mean the map was not laid
    // out as it was read, and writing it back would damage it.
    StopRun(1, Format("\n*** Error *** Map data not read as laid out: %zu bytes left over after "
                      "the row block at offset %zu",
                      io.Left(), io.Offset()));
  }
}

// Forgets all that a reading given up put into the model (a flag it read at
// another offset may have filled a block the next reading leaves alone); the
// container's part and the bytes stay. The bytes' buffer moves with them, so
// readers over it stay valid.
void ForgetReading(MapData& m) {
  MapData fresh;
  fresh.compressedOffset = m.compressedOffset;
  fresh.compressedSize = m.compressedSize;
  fresh.decompressedSize = m.decompressedSize;
  fresh.bytes = std::move(m.bytes);
  m = std::move(fresh);
}

// What a run added to the map (objects and events it placed, decorations)
// is no part of what a reading fills in.
void ForgetRunAdditions(MapData& m) {
  m.addedObjects.clear();
  m.addedPlacedEvents.clear();
  m.decorations.clear();
}

}  // namespace

int ReadMapIn(MapData& m, MapReading reading, int scriptDepth) {
  ForgetRunAdditions(m);
  Layout layout;
  layout.fixedLayout = reading == MapReading::kFixed;
  ReadIO io(m.bytes, 0, layout);
  io.scriptDepth = scriptDepth;
  ReadMapAs(io, m);
  m.reading = reading;
  return io.scriptDepth;
}

int ReadMap(MapData& m, int scriptDepth, const std::function<std::vector<uint8_t>()>& bytesAgain) {
  ForgetRunAdditions(m);
  // The editors' layout first: the maps the game's editors save. A map it
  // refuses is read in the fixed layout; when both refuse, the reading that
  // got further into the map names the fault, since that is where a map of
  // either kind went wrong. Each reading's reports are shown only when it is
  // the one that holds (or names the fault).
  ReadIO editors(m.bytes);
  editors.scriptDepth = scriptDepth;
  if (bytesAgain) editors.AllowGivingBack(m.bytes.data());
  std::optional<Stop> editorsStop;
  std::string editorsReports;
  {
    HeldConsole console;
    try {
      ReadMapAs(editors, m);
      console.Release();
      m.reading = MapReading::kEditors;
      m.bytesGivenBack = editors.GivenBack();
      return editors.scriptDepth;
    } catch (const Stop& stop) {
      editorsStop = stop;
      editorsReports = console.Text();
    }
  }
  ForgetReading(m);
  if (editors.GivenBack() > 0) {
    // The first reading gave back what it had read: the second one reads
    // the map's bytes again.
    const size_t size = m.bytes.size();
    m.bytes = bytesAgain();
    if (m.bytes.size() != size) FatalError("ReadMap: the map's bytes changed");
  }
  Layout fixedLayout;
  fixedLayout.fixedLayout = true;
  ReadIO fixed(m.bytes, 0, fixedLayout);
  fixed.scriptDepth = scriptDepth;
  if (bytesAgain) fixed.AllowGivingBack(m.bytes.data());
  HeldConsole console;
  try {
    ReadMapAs(fixed, m);
  } catch (const Stop&) {
    if (fixed.Offset() > editors.Offset()) {
      console.Release();
      throw;
    }
    console.Release(editorsReports);
    throw *editorsStop;
  }
  console.Release();
  m.reading = MapReading::kFixed;
  m.bytesGivenBack = fixed.GivenBack();
  return fixed.scriptDepth;
}

void WriteMapJson(JsonWriteIO& io, MapData& m) {
  io.layout.version = io.layout.readVersion = m.version;
  io.layout.typeNumbering = m.TypeNumbering();
  io.layout.fixedLayout = m.reading == MapReading::kFixed;
  io.BeginObject();
  io.Word("layout", m.reading == MapReading::kFixed ? kFixedLayout : kEditorsLayout);
  TransferMap(io, m);
  io.EndObject();
}

int ReadMapJson(JsonReadIO& io, MapData& m, int scriptDepth) {
  ForgetRunAdditions(m);
  io.scriptDepth = scriptDepth;
  io.BeginObject();
  const std::string layout = io.Word("layout");
  if (layout != kEditorsLayout && layout != kFixedLayout) {
    io.Refuse("must be \"editors\" or \"fixed\"");
  }
  m.reading = layout == kFixedLayout ? MapReading::kFixed : MapReading::kEditors;
  io.layout.fixedLayout = m.reading == MapReading::kFixed;
  TransferMap(io, m);
  io.EndObject();
  m.numbering = static_cast<Numbering>(io.layout.typeNumbering);
  MarkRowStarts(m);
  m.decompressedSize = static_cast<int32_t>(m.bytes.size());
  return io.scriptDepth;
}

// The layout a map is written in: its own, or with `writeVersion` 1 or 2 the
// 1.x or 2.x layout.
static Layout WriteLayout(const MapData& m, int writeVersion) {
  Layout layout;
  layout.readVersion = m.version;
  layout.version = m.version;
  layout.typeNumbering = m.TypeNumbering();
  layout.fixedLayout = m.reading == MapReading::kFixed;
  if (writeVersion == 1 || writeVersion == 2) {
    layout.version = writeVersion == 1 ? kWrite1xVersion : kWrite2xVersion;
    layout.versionChosen = true;
  }
  return layout;
}

// The objects in the order the map lays them out: the stored ones, then those
// event placement added, newest first.
template <class F>
void ForEachWrittenObject(MapData& m, F&& f) {
  size_t index = 0;
  for (MapObject& o : m.objects) f(index++, o);
  for (auto o = m.addedObjects.rbegin(); o != m.addedObjects.rend(); ++o) f(index++, *o);
}

// The object whose own record stopped the writer, found by writing each one
// alone: "object 3 (type 17) at X 10, Y 12, level 0", or "" when no object
// stops on its own (the stop was the map's).
static std::string PlaceOfObjectStop(MapData& m, const Layout& layout) {
  std::string place;
  ForEachWrittenObject(m, [&](size_t index, MapObject& o) {
    if (!place.empty()) return;
    std::vector<uint8_t> scratch;
    WriteIO io(scratch, layout);
    try {
      TransferObject(io, o);
    } catch (const Stop&) {
      place = Format("object %zu (type %i) at X %lld, Y %lld, level %i", index,
                     o.IsArmy() ? o.armyMarker : o.type, static_cast<long long>(o.ShownX()),
                     static_cast<long long>(o.ShownY()), o.level);
    }
  });
  return place;
}

size_t WriteMap(MapData& m, int writeVersion, std::vector<uint8_t>& out,
                std::vector<PartStart>* parts) {
  const Layout layout = WriteLayout(m, writeVersion);
  if (layout.Is2x() && m.version < 29) {
    // The 2.x layout holds a subversion, a multiplayer flag, two more bytes in
    // blocks A, E and F and renumbered types; a 1.x map has no values for
    // them, and made-up ones could break the map in the game.
    StopRun(1, Format("\n*** Error *** Map in the 1.x format (version %i) cannot be written in "
                      "the 2.x format",
                      m.version));
  }
  const size_t start = out.size();
  WriteIO io(out, layout);
  io.parts = parts;
  try {
    TransferMap(io, m);
  } catch (Stop& stop) {
    // The records' own stops do not say which object they met.
    if (stop.place.empty()) stop.place = PlaceOfObjectStop(m, layout);
    throw;
  }
  return out.size() - start;
}

std::vector<size_t> WrittenObjectSizes(MapData& m, int writeVersion) {
  const Layout layout = WriteLayout(m, writeVersion);
  std::vector<size_t> sizes;
  ForEachWrittenObject(m, [&](size_t, MapObject& o) {
    std::vector<uint8_t> scratch;
    WriteIO io(scratch, layout);
    TransferObject(io, o);
    sizes.push_back(scratch.size());
  });
  return sizes;
}

std::vector<uint8_t> WriteMapBytes(MapData& m, int writeVersion, std::vector<PartStart>* parts) {
  std::vector<uint8_t> out;
  out.reserve(m.bytes.size() + 1024);
  WriteMap(m, writeVersion, out, parts);
  return out;
}

}  // namespace mw
