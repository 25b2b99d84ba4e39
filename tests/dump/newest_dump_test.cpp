// The dump and the source of a newest-editor map: each object shown under the
// heading of its type (found by its name, not by where its code falls in the
// 2.x numbering), the source naming the map's own codes, and the include file
// defining them.
#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "dump/dump.h"
#include "dump/expected_text.h"
#include "fixture/builder.h"
#include "fixture/newest_map.h"
#include "fixture/text_capture.h"
#include "source/names.h"

namespace mw::fx {
namespace {

using namespace expect;

class NewestDumpTest : public testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_, &errors_);
    context_.source = &source_;
    context_.dump = &dump_;
    context_.include = &include_;
    context_.skipEmptyScripts = false;
    context_.skipEmptyEvents = false;
  }
  void TearDown() override { SetConsole(nullptr); }

  CampaignFile Campaign(const MapBuilder& builder) {
    CampaignFile campaign;
    MapData& map = campaign.maps.emplace_back();
    map.bytes = builder.Build();
    ReadMap(map);
    return campaign;
  }

  OutputContext context_;
  TextCapture source_, dump_, include_;
  std::ostringstream console_, errors_;
};

TEST_F(NewestDumpTest, EachObjectGetsTheHeadingOfItsType) {
  DumpCampaign(context_, Campaign(WithNewestEditorObjects(MapBuilder(29).Newest())));
  const std::string dump = dump_.str();
  for (const NamedObject& n : NewestEditorObjects()) {
    const Object& o = n.object;
    SCOPED_TRACE(o.typeName);
    std::string shown = ObjectAt(o.pos.x, o.pos.y, o.pos.level);
    if (o.army) {  // an army has no description line
      shown += n.heading;
    } else {
      shown += " === " + std::to_string(o.TypeCode(29, true)) + ", " + std::to_string(o.subtype) +
               ", " + std::to_string(o.variant) + ", " + o.model + ", " + o.typeName + ", " +
               o.subtypeName + ", " + o.variantName + " === ";
      if (!n.heading.empty()) shown += "\n" + n.heading;
    }
    // The next object's rule, or the end of the dump, follows: no further lines.
    const size_t at = dump.find(shown);
    ASSERT_NE(at, std::string::npos) << shown;
    const size_t end = at + shown.size();
    EXPECT_TRUE(end == dump.size() || dump.compare(end, 3, "\n##") == 0) << shown;
  }
  EXPECT_EQ(console_.str(), "\nDumping ... done");
}

// The source names an object by the constant of its code in the map's own
// numbering, and the include file of a newest map defines the constants with
// the newest codes, so that compiling the source finds the objects again.
TEST_F(NewestDumpTest, TheSourceAndTheIncludeFileUseTheMapsOwnCodes) {
  const CampaignFile campaign = Campaign(WithNewestEditorObjects(MapBuilder(29).Newest()));
  ASSERT_EQ(campaign.maps[0].TypeNumbering(), kNumberingNewest);
  DumpCampaign(context_, campaign);
  const std::string source = source_.str();
  for (const char* name : {"TOWN", "RANDOM_TOWN", "RANDOM_STACK_1", "RANDOM_STACK_2", "SHIPYARD",
                           "MATERIAL_GENERATOR_1", "MATERIAL_GENERATOR_2", "MATERIAL_GENERATOR_3",
                           "SEER", "PLACEDEVENT"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(source.find(std::string("\n#define EVENT_OBJECT     ") + name + "\n"),
              std::string::npos);
  }

  TextCapture head, include;
  WriteIncludeFile(head, include, "x.h", kNumberingNewest);
  const std::string defined = include.str();
  const struct {
    const char* name;
    int code;
  } kCodes[] = {
      {"ARMY", 9},
      {"GARRIZON", 32},
      {"PLACEDEVENT", 25},
      {"RANDOM_DWELLING", 61},
      {"RANDOM_STACK_1", 64},
      {"RANDOM_STACK_2", 66},
      {"RANDOM_TOWN", 72},
      {"MATERIAL_GENERATOR_1", 73},
      {"SEER", 77},
      {"SHIPYARD", 81},
      {"GATEWAY_2", 90},
      {"TOWN", 95},
      {"MATERIAL_GENERATOR_3", 103},
      {"HERO", 500},
  };
  for (const auto& c : kCodes) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(
        defined.find(std::string("\n#define ") + c.name + " " + std::to_string(c.code) + "\n"),
        std::string::npos);
    EXPECT_STREQ(ObjectTypeName(kNumberingNewest, c.code), c.name);
  }
}

}  // namespace
}  // namespace mw::fx
