// Shared helpers of the event placement and map marker tests: a test base
// that captures the console and fixes the marker's clock, loading maps built
// with the fixture builder, the write-and-reread check, and a decoder of the
// marker's scrambled text written from its documented rule.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "campaign/model.h"
#include "edit/marker.h"
#include "fixture/builder.h"

namespace mw::fx {

// 2023-11-14 22:13:20 UTC: any fixed second does.
inline constexpr std::time_t kFixedTime = 1700000000;

class EditTest : public testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_, &errors_);
    SetMarkerClock([] { return kFixedTime; });
  }
  void TearDown() override {
    SetMarkerClock(nullptr);
    SetConsole(nullptr);
  }

  // A map parsed from builder bytes; the reader's own reports are cleared.
  MapData Load(const Bytes& bytes) {
    MapData map;
    map.bytes = bytes;
    ReadMap(map);
    console_.str("");
    return map;
  }

  // The map as the writer lays it out, read back.
  static MapData WriteAndRead(MapData& map) {
    MapData back;
    back.bytes = WriteMapBytes(map);
    ReadMap(back);
    return back;
  }

  std::ostringstream console_, errors_;
};

// The marker text back from its scrambled pairs: a pair whose second byte is
// below the fillers stood for a first byte kept out of the scramble (the
// zero pair's for 0, one more for each further byte of kMarkerKeptOut).
inline std::string DecodeMarker(const std::string& scrambled, uint8_t key) {
  std::string text;
  for (size_t i = 0; i + 1 < scrambled.size(); i += 2) {
    const int index = static_cast<int>(i / 2);
    const int first = static_cast<unsigned char>(scrambled[i]);
    const int second = static_cast<unsigned char>(scrambled[i + 1]);
    const int stored =
        second < kMarkerFillerFirst ? kMarkerKeptOut.at(static_cast<size_t>(second - 1)) : first;
    int character = (stored - key - kMarkerIndexStep * index) % 256;
    if (character < 0) character += 256;
    text.push_back(static_cast<char>(character));
  }
  return text;
}

// The fields every event trigger and marker object has, as written and read back.
inline void ExpectTriggerShape(const MapObject& o, int version, const std::string& model) {
  EXPECT_EQ(o.armyFlag, 0);
  EXPECT_EQ(o.attributes, (std::array<uint8_t, 3>{}));
  EXPECT_EQ(o.modelName, model);
  EXPECT_EQ(o.modelValue, 0);
  EXPECT_EQ(o.type, TypeCodeFor(type1x::kEvent, version));
  EXPECT_EQ(o.typeName, "event_trigger");
  EXPECT_EQ(o.subtype, 0);
  EXPECT_EQ(o.subtypeName, "");
  EXPECT_EQ(o.variant, 0);
  EXPECT_EQ(o.variantName, "");
  EXPECT_EQ(o.objectValue, 1);
  EXPECT_EQ(o.recordKind, RecordKind::kName);
  EXPECT_NE(o.RecordAs<NameRecord>(), nullptr);
}

inline std::string NameOf(const MapObject& o) {
  const NameRecord* r = o.RecordAs<NameRecord>();
  return r ? r->name : std::string("<no name record>");
}

}  // namespace mw::fx
