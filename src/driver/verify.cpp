// Verifying a campaign. The parts are marked while the map is laid out again:
// the bytes before the first difference are the same on both sides and the
// writer mirrors the reader field for field, so the part that holds the first
// differing byte of the written layout is the part of the read bytes that
// holds it.
#include "driver/verify.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "base/byte_io.h"
#include "base/console.h"
#include "base/held_console.h"
#include "campaign/loader.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

std::vector<uint8_t> BytesFrom(const std::vector<uint8_t>& bytes, size_t offset) {
  const size_t end = std::min(bytes.size(), offset + kShownBytes);
  if (offset >= end) return {};
  return std::vector<uint8_t>(bytes.begin() + static_cast<long>(offset),
                              bytes.begin() + static_cast<long>(end));
}

// Puts the sizes of the two sides into the verdict and, when they differ,
// the offset of their first difference and the bytes from there on each
// side; true when they differ.
bool FindFirstDifference(const std::vector<uint8_t>& read, const std::vector<uint8_t>& written,
                         MapVerdict& verdict) {
  verdict.readSize = read.size();
  verdict.writtenSize = written.size();
  const auto [r, w] = std::mismatch(read.begin(), read.end(), written.begin(), written.end());
  if (r == read.end() && w == written.end()) return false;
  verdict.identical = false;
  verdict.offset = static_cast<size_t>(r - read.begin());
  verdict.read = BytesFrom(read, verdict.offset);
  verdict.written = BytesFrom(written, verdict.offset);
  return true;
}

uint16_t Word(const std::vector<uint8_t>& v, size_t at) {
  return at + 1 < v.size() ? static_cast<uint16_t>(v[at] | (v[at + 1] << 8)) : 0;
}

// An artifact set whose bit count sits `lead` bytes into its block, as read
// from the map (`own`) and from its 1.x conversion (`back`): the count 232,
// the first 29 bytes of bits and whatever follows the bits (for E and F the
// version word of the next structure) must be the map's.
std::string SetFault(const char* name, const std::vector<uint8_t>& own,
                     const std::vector<uint8_t>& back, size_t lead) {
  constexpr size_t kBits1xBytes = 29;
  const size_t bitsAt = lead + 2;
  const size_t ownBits = (size_t{Word(own, lead)} + 7) / 8;
  if (own.size() < bitsAt + ownBits) return "";  // a set of another count: -wv1 refuses it
  if (back.size() < bitsAt + kBits1xBytes || Word(back, lead) != 232) {
    return Format("%s reads back with %u artifact bits, not 232", name,
                  static_cast<unsigned>(Word(back, lead)));
  }
  if (!std::equal(own.begin(), own.begin() + static_cast<long>(lead), back.begin()) ||
      !std::equal(own.begin() + static_cast<long>(bitsAt),
                  own.begin() + static_cast<long>(bitsAt + kBits1xBytes),
                  back.begin() + static_cast<long>(bitsAt))) {
    return Format("%s reads back with other bits", name);
  }
  const std::vector<uint8_t> ownTail(own.begin() + static_cast<long>(bitsAt + ownBits), own.end());
  const std::vector<uint8_t> backTail(back.begin() + static_cast<long>(bitsAt + kBits1xBytes),
                                      back.end());
  if (ownTail != backTail) {
    return Format("the word after the bits of %s reads back as 0x%04X, the map's is 0x%04X", name,
                  Word(backTail, 0), Word(ownTail, 0));
  }
  return "";
}

bool SameEntries(const std::vector<AiArtifact>& a, const std::vector<AiArtifact>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.artifact == y.artifact && x.priority == y.priority;
  });
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return "(end of map)";
  std::string text;
  for (uint8_t b : bytes) text += Format("%s%02x", text.empty() ? "" : " ", b);
  return text;
}

// Names the part of the layout that holds the verdict's offset, and for an
// object its index and type; `parts` are the starts the writer marked.
void LocatePart(MapData& map, const std::vector<PartStart>& parts, MapVerdict& verdict) {
  // The last part that starts at or before the offset holds it; in the
  // objects, past the count, the object follows from their sizes.
  size_t partStart = 0;
  for (const PartStart& part : parts) {
    if (part.offset > verdict.offset) break;
    verdict.part = part.name;
    partStart = part.offset;
  }
  if (verdict.part == "objects" && verdict.offset >= partStart + 4) {
    size_t at = partStart + 4;
    const std::vector<size_t> sizes = WrittenObjectSizes(map);
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (verdict.offset < at + sizes[i]) {
        verdict.part = "object";
        verdict.object = static_cast<int64_t>(i);
        break;
      }
      at += sizes[i];
    }
  }
  // Objects are laid out stored ones first, then those the run added.
  if (verdict.object >= 0) {
    size_t i = static_cast<size_t>(verdict.object);
    const MapObject* object = nullptr;
    if (i < map.objects.size()) {
      object = &map.objects[i];
    } else if ((i -= map.objects.size()) < map.addedObjects.size()) {
      object = &map.addedObjects[map.addedObjects.size() - 1 - i];  // newest first
    }
    if (object != nullptr) {
      verdict.objectType = object->IsArmy() ? object->armyMarker : object->type;
    }
  }
}

// Verifying compares a map's bytes as read: a map that gave them back (a
// load for a run that does not verify) cannot be verified.
void NeedBytesAsRead(const MapData& map) {
  if (map.bytesGivenBack != 0) FatalError("Verify: the map's bytes were not kept");
}

}  // namespace

MapVerdict VerifyMap(MapData& map) {
  NeedBytesAsRead(map);
  std::vector<PartStart> parts;
  const std::vector<uint8_t> written = WriteMapBytes(map, 0, &parts);
  const std::vector<uint8_t>& read = map.bytes;
  MapVerdict verdict;
  verdict.reading = map.reading;
  if (FindFirstDifference(read, written, verdict)) LocatePart(map, parts, verdict);
  return verdict;
}

std::string VerdictText(size_t mapIndex, const MapVerdict& v) {
  if (v.identical) {
    return Format("\nMap %zu: identical (%zu bytes, %s)", mapIndex, v.readSize,
                  MapReadingName(v.reading));
  }
  std::string where = "the " + v.part;
  if (v.object >= 0) {
    where = Format("object %lld (type %i)", static_cast<long long>(v.object), v.objectType);
  }
  return Format(
      "\nMap %zu: differs at offset %zu, in %s (read %zu bytes, written %zu, %s)"
      "\n  read    : %s\n  written : %s",
      mapIndex, v.offset, where.c_str(), v.readSize, v.writtenSize, MapReadingName(v.reading),
      Hex(v.read).c_str(), Hex(v.written).c_str());
}

std::string ConversionFault(MapData& map) {
  if (map.reading != MapReading::kEditors) return "";
  // The reports of the conversion and of its reading would repeat those of
  // the map's own writing and reading.
  HeldConsole quiet;  // the converted map is written and read back unseen
  MapData back;
  try {
    back.bytes = WriteMapBytes(map, 1);
  } catch (const Stop&) {
    return "";  // a map -wv1 refuses to convert (types or records 1.x lacks)
  }
  try {
    ReadMapIn(back, MapReading::kEditors);
  } catch (const Stop& stop) {
    std::string message = stop.message;
    while (!message.empty() && message.front() == '\n') message.erase(message.begin());
    return "it is refused: " + message;
  }
  if (map.blockAFlag != 0) {
    if (std::string f = SetFault("block A", map.blockA, back.blockA, 2); !f.empty()) return f;
  }
  if (back.blocksValue != map.blocksValue) {
    return Format("the version word of artifact set 1 reads back as 0x%04X, the map's is 0x%04X",
                  static_cast<uint16_t>(back.blocksValue), static_cast<uint16_t>(map.blocksValue));
  }
  if (std::string f = SetFault("block E", map.blockE, back.blockE, 0); !f.empty()) return f;
  if (std::string f = SetFault("block F", map.blockF, back.blockF, 0); !f.empty()) return f;
  if (!SameEntries(map.aiArtifacts, back.aiArtifacts))
    return "the AI artifacts read back otherwise";
  for (size_t i = 0; i < map.aiSpells.size(); ++i) {
    if (map.aiSpells[i].lead != back.aiSpells[i].lead ||
        !SameEntries(map.aiSpells[i].entries, back.aiSpells[i].entries)) {
      return Format("AI spell table %zu reads back otherwise", i + 1);
    }
  }
  return "";
}

int VerifyCampaign(CampaignFile& campaign) {
  Console() << "\nVerifying";
  int status = 0;
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    const MapVerdict verdict = VerifyMap(campaign.maps[i]);
    Console() << VerdictText(i, verdict);
    if (!verdict.identical) status = 1;
    const std::string fault = ConversionFault(campaign.maps[i]);
    if (!fault.empty()) {
      Console() << Format("\nMap %zu: its 1.x conversion does not read back: %s", i, fault.c_str());
      status = 1;
    }
  }
  return status;
}

MapVerdict CompareMaps(MapData& a, const MapData& b) {
  NeedBytesAsRead(a);
  NeedBytesAsRead(b);
  MapVerdict verdict;
  if (!FindFirstDifference(a.bytes, b.bytes, verdict)) return verdict;
  // A's layout names the part when it reproduces A's bytes up to the offset
  // (true of every map that verifies): the parts then sit where A has them.
  std::vector<PartStart> parts;
  const std::vector<uint8_t> laidOut = WriteMapBytes(a, 0, &parts);
  const size_t same = static_cast<size_t>(
      std::mismatch(a.bytes.begin(), a.bytes.end(), laidOut.begin(), laidOut.end()).first -
      a.bytes.begin());
  if (same > verdict.offset || (same == a.bytes.size() && laidOut.size() == a.bytes.size())) {
    LocatePart(a, parts, verdict);
  }
  return verdict;
}

std::string ComparisonText(size_t mapIndex, const MapVerdict& v) {
  if (v.identical) return Format("\nMap %zu: identical (%zu bytes)", mapIndex, v.readSize);
  std::string where = v.part.empty() ? "the map" : "the " + v.part;
  if (v.object >= 0) {
    where = Format("object %lld (type %i)", static_cast<long long>(v.object), v.objectType);
  }
  return Format(
      "\nMap %zu: differs at offset %zu, in %s (first campaign %zu bytes, second %zu)"
      "\n  first  : %s\n  second : %s",
      mapIndex, v.offset, where.c_str(), v.readSize, v.writtenSize, Hex(v.read).c_str(),
      Hex(v.written).c_str());
}

int CompareCampaigns(CampaignFile& a, const CampaignFile& b) {
  Console() << "\nComparing";
  if (a.maps.size() != b.maps.size()) {
    Console() << Format("\nThe first campaign has %zu maps, the second %zu", a.maps.size(),
                        b.maps.size());
  }
  int status = a.maps.size() == b.maps.size() ? 0 : 1;
  const size_t common = std::min(a.maps.size(), b.maps.size());
  for (size_t i = 0; i < common; ++i) {
    const MapVerdict verdict = CompareMaps(a.maps[i], b.maps[i]);
    Console() << ComparisonText(i, verdict);
    if (!verdict.identical) status = 1;
  }
  return status;
}

}  // namespace mw
