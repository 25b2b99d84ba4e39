// The campaign's JSON form: campaign → JSON → campaign gives the same map
// bytes for every record kind, layout and numbering; the JSON of what was read
// back is the JSON it was read from; texts keep every byte; faults are refused
// with the JSON path; the example's and the fixtures' JSON validate against
// the schema in docs/.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/pointer.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>

#include <cstring>
#include <sstream>

#include "base/console.h"
#include "campaign/json_campaign.h"
#include "campaign/json_io.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/large_campaign.h"
#include "fixture/newest_map.h"
#include "fixture/record_cases.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A map holding objects of every record kind and scripted events in all lists.
MapBuilder FullMap(int version, bool newest = false) {
  MapBuilder b(version);
  b.Newest(newest);
  b.Players(3).Name("Full").Description("Every record").Team(3);
  b.Timed(Scripted("timed")).Triggerable(Scripted("trig")).Continuous(Scripted("cont"));
  b.Placed(Scripted("placed"));
  b.SetBonus(0, Bonus{3, true, 4, {BonusEntry::M(1), BonusEntry::A(0x7C), BonusEntry::A()}});
  b.AiArtifact(7, 2).AiArtifact(124, 1);
  for (ObjectCase& c : EveryRecordKind()) b.Add(c.object);
  return b;
}

// Maps of the fixed layout: the example campaign as shipped before maps were
// read the editors' way, and a map whose blocks hold any bytes and whose
// placed event of ID 0x20000 stores its audience.
Bytes EarlierExample() { return ReadFile(MAPWRIGHT_SOURCE_DIR "/tests/data/earlier_example.h4c"); }

Bytes FixedBlocksMap() {
  MapBuilder b(29);
  b.Fixed().Size(8).Players(2);
  Bytes pattern(35);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(7 + 29 * i);
  b.BlockA(pattern).BlockB(Bytes(304, 0x5A)).BlockD(Bytes(26, 3)).BlockE(pattern).BlockF(pattern);
  b.BlocksValue(-2).AiArtifact(5, 1).Trailer(0x10203, -7);
  b.Placed(Event().Name("placed").Whom(0x11).HumanAI(2));
  b.Add(NameObject({2, 2, 0}, type1x::kEvent, "placed").Version(0));
  return b.Build();
}

class JsonTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  CampaignFile Load(const Bytes& file) {
    WriteFile(dir_.File("in.h4c"), file);
    CampaignFile c;
    LoadCampaign(c, dir_.File("in.h4c"));
    return c;
  }
  std::string Json(CampaignFile& c) { return CampaignJson(c); }
  CampaignFile LoadJson(const std::string& text) {
    WriteFile(dir_.File("in.json"), BytesOf(text));
    CampaignFile c;
    LoadJsonCampaign(c, dir_.File("in.json"));
    return c;
  }

  // The campaign through JSON: the same container, the same map bytes, the
  // same numbering, and the JSON of what was read back is the JSON read.
  void ExpectRoundTrip(const Bytes& file, const std::string& label) {
    CampaignFile original = Load(file);
    const std::string json = Json(original);
    CampaignFile back = LoadJson(json);
    EXPECT_EQ(back.kind, original.kind) << label;
    EXPECT_EQ(back.headerWord, original.headerWord) << label;
    EXPECT_EQ(back.name, original.name) << label;
    EXPECT_EQ(back.description, original.description) << label;
    ASSERT_EQ(back.maps.size(), original.maps.size()) << label;
    for (size_t i = 0; i < original.maps.size(); ++i) {
      EXPECT_EQ(back.maps[i].TypeNumbering(), original.maps[i].TypeNumbering()) << label;
      EXPECT_EQ(WriteMapBytes(back.maps[i]), original.maps[i].bytes) << label << ", map " << i;
    }
    EXPECT_EQ(Json(back), json) << label;
  }

  TempDir dir_;
  std::ostringstream console_, errors_;
};

TEST_F(JsonTest, EveryRecordKindLayoutAndNumberingComesBackByteForByte) {
  const struct {
    const char* label;
    Bytes file;
  } kCases[] = {
      {"1.x, version 27", SingleMapFile(FullMap(27).Build())},
      {"1.x, version 28, two levels", SingleMapFile(FullMap(28).Size(8).Levels(2).Build())},
      {"2.x numbering", SingleMapFile(FullMap(29).Build())},
      {"newest numbering", SingleMapFile(FullMap(29, true).Build())},
      {"newest editor's objects, 1.x",
       SingleMapFile(WithNewestEditorObjects(MapBuilder(27)).Build())},
      {"newest editor's objects, newest",
       SingleMapFile(WithNewestEditorObjects(MapBuilder(29).Newest()).Build())},
      {"campaign of several maps", CampaignBuilder()
                                       .HeaderWord(7)
                                       .Name("Saga \xE9\x80\x81")
                                       .Description("Long\ntale")
                                       .Map(FullMap(27).Build())
                                       .Map(FullMap(29).Build())
                                       .Map(MapBuilder(28).Size(4).Build())
                                       .Build()},
      {"the example", ExampleCampaign()},
      {"the fixed layout: the earlier example", EarlierExample()},
      {"the fixed layout: blocks of any bytes", SingleMapFile(FixedBlocksMap())},
  };
  for (const auto& c : kCases) ExpectRoundTrip(c.file, c.label);
}

TEST_F(JsonTest, TheLargeGeneratedMapComesBackByteForByte) {
  ExpectRoundTrip(SingleMapFile(LargeMap()), "large map");
}

// The entries of the maps' lists are written one to a line by a compact
// writer of their own: a text of every byte in an event comes back, and the
// control characters, the quote and the backslash are escaped as JSON spells
// them.
TEST_F(JsonTest, TextsInOneLineEntriesComeBackWithTheirEscapes) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  MapBuilder b(29);
  b.Players(2).Timed(Event().Name("every byte").Message(all));
  const Bytes file = SingleMapFile(b.Build());
  ExpectRoundTrip(file, "every byte in an event's message");
  CampaignFile c = Load(file);
  const std::string json = Json(c);
  const size_t line = json.find("{\"id\":");
  ASSERT_NE(line, std::string::npos);
  const std::string entry = json.substr(line, json.find('\n', line) - line);
  EXPECT_NE(entry.find(R"(\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000B\f\r\u000E)"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find(R"(\u001F !\"#)"), std::string::npos) << entry;
  EXPECT_NE(entry.find(R"([\\])"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\"name\":\"every byte\""), std::string::npos) << entry;
}

// Every byte of a text has one spelling in UTF-8 and comes back; the five
// bytes Windows-1252 leaves undefined are the characters of their number.
TEST_F(JsonTest, TextsKeepEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string utf8;
  AppendTextAsUtf8(all, utf8);
  std::string back;
  uint32_t bad = 0;
  ASSERT_TRUE(TextFromUtf8(utf8, back, bad));
  EXPECT_EQ(back, all);

  const struct {
    std::string bytes;
    std::string utf8;
  } kSpellings[] = {
      {"\x80", "\xE2\x82\xAC"},                        // the euro sign
      {"\x81", "\xC2\x81"},                            // undefined: U+0081
      {"\x9D", "\xC2\x9D"},     {"\x9F", "\xC5\xB8"},  // Y with diaeresis
      {"\xE9", "\xC3\xA9"},     {std::string(1, '\0'), std::string(1, '\0')},
  };
  for (const auto& s : kSpellings) {
    std::string out;
    AppendTextAsUtf8(s.bytes, out);
    EXPECT_EQ(out, s.utf8);
  }
  // A character beyond the bytes' reach has none.
  EXPECT_FALSE(TextFromUtf8("a\xE4\xB8\x80", back, bad));
  EXPECT_EQ(bad, 0x4E00u);
}

// Faults of a JSON campaign, each made from the example's JSON by setting one
// value (at a JSON pointer) or by one replacement in the text; every refusal
// names the JSON path of the fault, with status 1.
TEST_F(JsonTest, FaultsAreRefusedWithTheirPath) {
  CampaignFile original = Load(ExampleCampaign());
  const std::string json = Json(original);

  const struct {
    const char* pointer;  // set to `to` as JSON; nullptr: replace `from` by `to` in the text
    const char* from;
    const char* to;
    const char* message;  // what the refusal ends with
  } kCases[] = {
      {"/maps/0/size", "", "40000", "maps[0].size: must be a whole number from -32768 to 32767"},
      {"/maps/0/size", "", "400", "maps[0].size: map size 400 (at most 304)"},
      {"/maps/0/levels", "", "3", "maps[0].levels: level count 3 (at most 2)"},
      {"/maps/0/size", "", "4.5", "maps[0].size: must be a whole number from -32768 to 32767"},
      {"/maps/0/levels", "", "\"1\"", "maps[0].levels: expected a number, found a string"},
      {"/maps/1/objects/5/record/garrison/army/1/number", "", "-32769",
       "maps[1].objects[5].record.garrison.army[1].number: must be a whole number from -32768 "
       "to 32767"},
      {"/maps/1/objects/0/record/garrison/army/0/kind", "", "7",
       "Unknown Stack Type: 7\n  in FILE at maps[1].objects[0].record.garrison.army[0].kind"},
      {"/maps/0/players/0/rest", "", "\"0000\"",
       "maps[0].players[0].rest: must be 3 bytes (6 hexadecimal digits), not 4 digits"},
      {"/maps/0/players/0/rest", "", "\"00000g\"",
       "maps[0].players[0].rest: must be hexadecimal digits"},
      {"/maps/0/name", "", "\"Fo\\u4e00rd\"",
       "maps[0].name: the character U+4E00 has no byte in the map's texts (Windows-1252)"},
      {"/maps/0/timed_events/0/script/cmd", "", "\"no_such_command\"",
       "maps[0].timed_events[0].script.cmd: unknown command \"no_such_command\""},
      {"/maps/0/timed_events/0/script/args", "", "[]",
       "maps[0].timed_events[0].script.args[0]: \"give_material\" takes more arguments (a "
       "number)"},
      {"/maps/0/layout", "", "\"other\"", "maps[0].layout: must be \"editors\" or \"fixed\""},
      // A map of the editors' layout said to be of the fixed one has the
      // editors' blocks where the fixed layout's trailer is asked for.
      {"/maps/0/layout", "", "\"fixed\"",
       "maps[0]: expected the key \"trailer\", found the key \"ai_spells\""},
      {"/maps/0/terrain/0/0", "", "\"00\"",
       "maps[0].terrain[0][0]: not a terrain cell (9 bytes, a count and 5 bytes each, a count "
       "and 4 bytes each)"},
      {"/maps/0/settings", "", "[]", "maps[0].settings[0]: must hold 3 entries, not 0"},
      {"/format_version", "", "2", "format_version: must be 1"},
      {nullptr, "\"complexity\"", "\"complexety\"",
       "maps[0]: expected the key \"complexity\", found the key \"complexety\""},
      {nullptr, "\"subversion\"", "\"extra\": 1, \"subversion\"",
       "maps[1]: expected the key \"subversion\", found the key \"extra\""},
      {nullptr, "\"map_cross\"", "\"more\": 2, \"map_cross\"",
       "maps[0]: expected the key \"map_cross\", found the key \"more\""},
      {nullptr, "\"bonuses\": [", "\"bonuses\": [{},",
       "maps[0].bonuses[0]: the key \"value\" is missing"},
  };
  for (const auto& c : kCases) {
    std::string bad;
    if (c.pointer != nullptr) {
      rapidjson::Document d;
      d.Parse(json.c_str(), json.size());
      rapidjson::Document value(&d.GetAllocator());
      value.Parse(c.to);
      ASSERT_FALSE(value.HasParseError()) << c.to;
      ASSERT_NE(rapidjson::Pointer(c.pointer).Get(d), nullptr) << c.pointer;
      rapidjson::Pointer(c.pointer).Set(d, value);
      rapidjson::StringBuffer out;
      rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(out);
      d.Accept(writer);
      bad = out.GetString();
    } else {
      const size_t at = json.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      bad = json;
      bad.replace(at, std::strlen(c.from), c.to);
    }
    const Stop s = StopOf([&] { LoadJson(bad); });
    EXPECT_EQ(s.status, 1) << c.to;
    std::string expected = c.message;
    if (const size_t at = expected.find("FILE"); at != std::string::npos) {
      expected.replace(at, 4, dir_.File("in.json"));
    }
    const std::string said = s.message + (s.place.empty() ? "" : "\n  " + s.place);
    EXPECT_TRUE(said.ends_with(expected)) << c.to << "\n  said: " << said;
    EXPECT_NE(said.find("in.json"), std::string::npos) << said;
  }

  // Not well-formed: cut short, text after the document, broken UTF-8.
  for (const std::string& bad : {json.substr(0, json.size() / 2), json + "x",
                                 json.substr(0, 20) + "\xC3(" + json.substr(20)}) {
    const Stop s = StopOf([&] { LoadJson(bad); });
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.message.find("not well-formed JSON at offset"), std::string::npos) << s.message;
  }
}

// What a change in the JSON changes: exactly that field in the map bytes
// (the town renamed here is the first object of the first map).
TEST_F(JsonTest, AnEditChangesThatFieldAlone) {
  CampaignFile original = Load(ExampleCampaign());
  std::string json = Json(original);
  const std::string from = "\"text\":\"Ford\"";
  const size_t at = json.find(from);
  ASSERT_NE(at, std::string::npos);
  json.replace(at, from.size(), "\"text\":\"Fjord\"");
  CampaignFile back = LoadJson(json);
  TownRecord* town = back.maps[0].objects[0].RecordAs<TownRecord>();
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->text, "Fjord");
  EXPECT_NE(WriteMapBytes(back.maps[0]), original.maps[0].bytes);
  town->text = "Ford";
  EXPECT_EQ(WriteMapBytes(back.maps[0]), original.maps[0].bytes);
  EXPECT_EQ(WriteMapBytes(back.maps[1]), original.maps[1].bytes);
}

// The schema in docs/ accepts the JSON of the example and of the fixtures,
// and refuses a document that breaks it.
TEST_F(JsonTest, TheSchemaValidatesTheJson) {
  const Bytes schemaText = ReadFile(MAPWRIGHT_SOURCE_DIR "/docs/campaign.schema.json");
  rapidjson::Document schemaDocument;
  schemaDocument.Parse(reinterpret_cast<const char*>(schemaText.data()), schemaText.size());
  ASSERT_FALSE(schemaDocument.HasParseError())
      << rapidjson::GetParseError_En(schemaDocument.GetParseError()) << " at "
      << schemaDocument.GetErrorOffset();
  const rapidjson::SchemaDocument schema(schemaDocument);

  const auto validate = [&](const std::string& json) {
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    EXPECT_FALSE(d.HasParseError());
    rapidjson::SchemaValidator validator(schema);
    const bool valid = d.Accept(validator);
    rapidjson::StringBuffer where;
    validator.GetInvalidSchemaPointer().StringifyUriFragment(where);
    rapidjson::StringBuffer what;
    validator.GetInvalidDocumentPointer().StringifyUriFragment(what);
    return valid ? std::string() : std::string(where.GetString()) + " at " + what.GetString();
  };
  const struct {
    const char* label;
    Bytes file;
  } kCases[] = {
      {"the example", ExampleCampaign()},
      {"1.x", SingleMapFile(FullMap(27).Build())},
      {"2.x", SingleMapFile(FullMap(29).Build())},
      {"newest", SingleMapFile(FullMap(29, true).Build())},
      {"newest editor's objects",
       SingleMapFile(WithNewestEditorObjects(MapBuilder(29).Newest()).Build())},
      {"the fixed layout: the earlier example", EarlierExample()},
      {"the fixed layout: blocks of any bytes", SingleMapFile(FixedBlocksMap())},
  };
  std::string exampleJson;
  for (const auto& c : kCases) {
    CampaignFile campaign = Load(c.file);
    const std::string json = Json(campaign);
    if (exampleJson.empty()) exampleJson = json;
    EXPECT_EQ(validate(json), "") << c.label;
  }
  // A level count as a string breaks the schema.
  std::string bad = exampleJson;
  const size_t at = bad.find("\"levels\": 1");
  ASSERT_NE(at, std::string::npos);
  bad.replace(at, 11, "\"levels\": \"1\"");
  EXPECT_NE(validate(bad), "");
}

}  // namespace
}  // namespace mw::fx
