// The map marker: a text of the run's date and time, scrambled with a key drawn
// from the generator the marker seeds, left in the name record of the Event
// object at 0/0/0 (or in a new event trigger there).
#include "edit/marker.h"

#include <array>
#include <new>

#include "base/console.h"
#include "base/random.h"
#include "edit/placement.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

MarkerClock& CurrentClock() {
  static MarkerClock clock;
  return clock;
}

std::time_t Now() {
  const MarkerClock& clock = CurrentClock();
  return clock ? clock() : std::time(nullptr);
}

constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The marker text is built in a 256-byte buffer: the handle, then at most this
// much of the time text, then the NUL.
constexpr size_t kMaxTimeText = 248;

// An index into a table of `n` names, safe for any field value.
size_t NameIndex(int field, size_t n) {
  const int size = static_cast<int>(n);
  return static_cast<size_t>(((field % size) + size) % size);
}

}  // namespace

void SetMarkerClock(MarkerClock clock) { CurrentClock() = std::move(clock); }

std::string MakeMarkerText(std::time_t when) {
  std::tm local{};
  // A time the calendar cannot hold leaves the fields zero: the marker then
  // reads "Sun Jan  0 00:00:00 1900" rather than failing the run.
  if (!localtime_r(&when, &local)) local = std::tm{};
  std::string time = Format(
      "%s %s %2d %02d:%02d:%02d %lld\n", kWeekdays[NameIndex(local.tm_wday, kWeekdays.size())],
      kMonths[NameIndex(local.tm_mon, kMonths.size())], local.tm_mday, local.tm_hour, local.tm_min,
      local.tm_sec, static_cast<long long>(local.tm_year) + 1900);
  if (time.size() > kMaxTimeText) time.resize(kMaxTimeText);
  return "KRTKRT:" + time;
}

uint8_t DrawMarkerKey() {
  uint8_t key = kMarkerExcludedKey;
  while (key == kMarkerExcludedKey) {
    key = static_cast<uint8_t>(DrawRandom() * 256 / (kRandomMax + 1));
  }
  return key;
}

std::string ScrambleMarkerText(const std::string& text, uint8_t key) {
  const size_t n = text.size() < kMarkerMaxCharacters ? text.size() : kMarkerMaxCharacters;
  constexpr int kFillers = kMarkerFillerLast - kMarkerFillerFirst + 1;
  std::string out;
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const unsigned character = static_cast<unsigned char>(text[i]);
    const auto first = static_cast<uint8_t>(
        (character + key + static_cast<unsigned>(kMarkerIndexStep) * static_cast<unsigned>(i)) %
        256u);
    const auto filler = static_cast<uint8_t>(kMarkerFillerFirst + DrawRandom() % kFillers);
    size_t keptOut = 0;
    while (keptOut < kMarkerKeptOut.size() && kMarkerKeptOut[keptOut] != first) ++keptOut;
    if (keptOut < kMarkerKeptOut.size()) {
      out.push_back(static_cast<char>(kMarkerZeroPair[0]));
      out.push_back(static_cast<char>(kMarkerZeroPair[1] + keptOut));
    } else {
      out.push_back(static_cast<char>(first));
      out.push_back(static_cast<char>(filler));
    }
  }
  return out;
}

void PutMapMarker(MapData& map) {
  const std::time_t now = Now();
  try {
    const std::string text = MakeMarkerText(now);
    // Seeded with the time's low 32 bits: a conversion to unsigned is exact
    // modulo 2^32 for any time_t.
    SeedRandom(static_cast<uint32_t>(now));
    const uint8_t key = DrawMarkerKey();
    const std::string scrambled = ScrambleMarkerText(text, key);

    const int eventType = EventTypeCode(map.TypeNumbering());
    for (MapObject& object : map.objects) {
      if (object.IsArmy() || object.x != 0 || object.y != 0 || object.level != 0 ||
          object.type != eventType) {
        continue;
      }
      // An Event object always carries a name record as read; one that does
      // not (a model assembled in code) is passed over rather than changed.
      if (NameRecord* record = object.RecordAs<NameRecord>()) {
        record->name = scrambled;
        return;
      }
    }
    AddTriggerObject(map, 0, 0, 0, 1, scrambled);
  } catch (const std::bad_alloc&) {
    FatalNoMemory();
  }
}

}  // namespace mw
