// A piece copied between maps of the two formats: the copied objects take the
// target's type numbering, objects whose type the target's format lacks are
// left out, and the written target reads back.
#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "edit/copy_piece.h"
#include "fixture/builder.h"
#include "fixture/newest_map.h"
#include "fixture/record_cases.h"

namespace mw::fx {
namespace {

CampaignFile OneMap(const Bytes& bytes) {
  CampaignFile c;
  c.maps.emplace_back().bytes = bytes;
  ReadMap(c.maps[0]);
  c.mapCount = 1;
  return c;
}

MapBuilder Piece(int version) {
  TownRec town;
  town.text = "Copied town";
  town.body = SomeTownBody(true);
  MapBuilder b(version);
  b.Add(EventTrigger({20, 10, 0}, "Ambush"))
      .Add(TownObject({18, 18, 0}, town))
      .Add(PlainObject({19, 19, 0}, 2))
      .Add(PlainObject({21, 21, 0}, 45, 3));
  return b;
}

class CopyFormatsTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &console_); }
  void TearDown() override { SetConsole(nullptr); }
  std::ostringstream console_;
};

TEST_F(CopyFormatsTest, ObjectsTakeTheTargetsNumbering) {
  for (const auto& [from, to] : {std::pair{29, 27}, std::pair{27, 29}}) {
    SCOPED_TRACE(testing::Message() << from << " into " << to);
    CampaignFile source = OneMap(Piece(from).Build());
    CampaignFile target = OneMap(MapBuilder(to).Add(PlainObject({20, 20, 0}, 2)).Build());
    CopyMapPiece(target, source, CopySettings{});

    MapData back;
    back.bytes = WriteMapBytes(target.maps[0]);
    ReadMap(back);
    // The map the copy must give: the piece's objects as the target's format
    // numbers them (the builder writes each 1.x code in the map's numbering).
    MapData expected;
    expected.bytes = Piece(to).Build();
    ReadMap(expected);
    ASSERT_EQ(back.objects.size(), expected.objects.size());
    for (size_t i = 0; i < back.objects.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(back.objects[i].type, expected.objects[i].type);
      EXPECT_EQ(back.objects[i].recordKind, expected.objects[i].recordKind);
      EXPECT_EQ(back.objects[i].x, expected.objects[i].x);
    }
    EXPECT_EQ(back.objects[0].RecordAs<NameRecord>()->name, "Ambush");
    EXPECT_EQ(back.objects[1].RecordAs<TownRecord>()->text, "Copied town");
  }
  EXPECT_EQ(console_.str().find("Unknown"), std::string::npos) << console_.str();
}

TEST_F(CopyFormatsTest, TypesTheOldFormatLacksAreLeftOut) {
  // Type 17 exists only in 2.x; the scroll subtype 232 is a plain object in
  // 2.x but needs a record in 1.x, which the object does not hold.
  MapBuilder piece(29);
  piece.Add(PlainObject({20, 10, 0}, 2))
      .Add(PlainObject({19, 19, 0}, 0).RawType(17))
      .Add(PlainObject({21, 21, 0}, 4, 232));
  CampaignFile source = OneMap(piece.Build());
  CampaignFile target = OneMap(MapBuilder(27).Build());
  CopyMapPiece(target, source, CopySettings{});
  EXPECT_EQ(console_.str(),
            "\n*** Warning *** 2 copied objects have no type of theirs in the target map's format "
            "and were left out\n");
  MapData back;
  back.bytes = WriteMapBytes(target.maps[0]);
  ReadMap(back);
  ASSERT_EQ(back.objects.size(), 1u);
  EXPECT_EQ(back.objects[0].type, 2);
  EXPECT_EQ(source.maps[0].objects.size(), 3u) << "the source keeps its objects";
}

// The newest editor numbers every type from 62 on one higher than 2.x; a piece
// copied between such a map and a 1.x or 2.x one is renumbered by type.
TEST_F(CopyFormatsTest, NewestEditorMapsExchangePiecesWithTheOthers) {
  struct Side {
    int version;
    bool newest;
  };
  const Side newest{29, true}, old{27, false}, twoX{29, false};
  for (const auto& [from, to] : {std::pair{newest, old}, std::pair{old, newest},
                                 std::pair{newest, twoX}, std::pair{twoX, newest}}) {
    SCOPED_TRACE(testing::Message() << from.version << (from.newest ? " newest" : "") << " into "
                                    << to.version << (to.newest ? " newest" : ""));
    CampaignFile source =
        OneMap(WithNewestEditorObjects(MapBuilder(from.version).Newest(from.newest)).Build());
    // The target's own town tells its numbering; the copy replaces it.
    CampaignFile target =
        OneMap(MapBuilder(to.version).Newest(to.newest).Add(TownObject({20, 20, 0}, {})).Build());
    CopyMapPiece(target, source, CopySettings{});
    EXPECT_EQ(console_.str().find("left out"), std::string::npos) << console_.str();

    MapData back;
    back.bytes = WriteMapBytes(target.maps[0]);
    ReadMap(back);
    const std::vector<NamedObject> objects = NewestEditorObjects();
    ASSERT_EQ(back.objects.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      SCOPED_TRACE(objects[i].object.typeName);
      EXPECT_EQ(back.objects[i].type, objects[i].object.TypeCode(to.version, to.newest));
      EXPECT_EQ(back.objects[i].kind, source.maps[0].objects[i].kind);
      EXPECT_EQ(back.objects[i].recordKind, source.maps[0].objects[i].recordKind);
    }
    console_.str("");
  }
}

}  // namespace
}  // namespace mw::fx
