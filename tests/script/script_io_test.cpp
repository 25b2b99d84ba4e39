// The script encoding: reading (sizes, fields, depths, unknown names, refused
// data) and writing (byte-exact round trips, built trees, writer faults).
#include "script/script_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "fixture/small_stack.h"
#include "fixture/stops.h"
#include "script/command_table.h"

namespace mw {
namespace {

using fx::StopOf;

using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;

// Encodes a script by hand, field by field, the way a map holds it.
class Enc {
 public:
  // Every command starts with its name, so the constructor writes it. The other calls append in
  // the order they are chained, which must be the order of the fields.
  explicit Enc(std::string_view name) { S(name); }
  Enc& B(int v) { return Put(v, 1); }
  Enc& W(int v) { return Put(v, 2); }
  Enc& D(int32_t v) { return Put(static_cast<int64_t>(v), 4); }
  // The length goes first as a word, and the characters follow without a terminator.
  Enc& S(std::string_view s) {
    W(static_cast<int>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // The child's bytes are copied as they are now, so the child must be complete before it is
  // passed in.
  Enc& Sub(const Enc& child) {
    bytes.insert(bytes.end(), child.bytes.begin(), child.bytes.end());
    return *this;
  }
  // Lets an encoded script be passed where Bytes are expected. The result is a copy, independent
  // of the Enc.
  operator Bytes() const { return bytes; }
  Bytes bytes;

 private:
  Enc& Put(int64_t v, int width) {
    // The lowest byte goes first and higher bits beyond the width are dropped: -3 as a word
    // becomes FD FF.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

// Takes 7 bytes: a length word, three letters and a zero count. The size checks below rely on
// this.
Enc EmptySeq() { return Enc("seq").W(0); }

// Refusals are worded by the byte reader; what the script reader adds is the
// reason, and the offset where it was met.
void ExpectRefused(const Stop& s, const std::string& reasonAndPlace) {
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.message.rfind("\n*** Error *** ", 0), 0u) << s.message;
  const std::string tail = " refused: " + reasonAndPlace;
  // The length is compared first because the subtraction would wrap around for a message shorter
  // than the tail.
  EXPECT_TRUE(s.message.size() >= tail.size() &&
              s.message.compare(s.message.size() - tail.size(), tail.size(), tail) == 0)
      << s.message;
}

// The position is passed as hexadecimal digits without the trailing h.
std::string UnknownMessage(const std::string& name, const char* position) {
  return "\n *** Error *** Command is unknown : " + name + ", at position " + position + "h";
}

// Captures the console and wraps reading and writing, so that every read also checks the returned
// size and records the depth the reader was left with.
class ScriptIoTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }

  // Reads one script from `bytes`, its root at depth_; `size` receives the
  // bytes taken. depthAfter_ receives the reader's depth once the read is
  // over, however it ended.
  ScriptNode Read(const Bytes& bytes, size_t* size = nullptr, size_t at = 0) {
    ScriptNode node;
    ReadIO io(bytes, at);
    // Must be set before the read, since the root takes its depth from the reader.
    io.scriptDepth = depth_;
    // The destructor also runs when a Stop leaves Read, so the depth is recorded for refused
    // scripts too. The guard is declared after io and is therefore destroyed before it.
    struct DepthAfter {
      ReadIO& io;
      int& after;
      ~DepthAfter() { after = io.scriptDepth; }
    } record{io, depthAfter_};
    const size_t n = ReadScriptNode(node, io);
    EXPECT_EQ(n, io.Offset() - at) << "returned size and bytes taken differ";
    if (size) *size = n;
    return node;
  }

  // The writer's returned size is checked against the bytes that really arrived.
  Bytes Write(const ScriptNode& node) {
    Bytes out;
    WriteIO io(out);
    const size_t n = WriteScriptNode(node, io);
    EXPECT_EQ(n, out.size());
    return out;
  }

  // A node as the builders make it.
  static ScriptNode* Built(const char* name) {
    ScriptNode* n = NewScriptNode();
    n->name.Assign(mw::ScriptArena(), name);
    // The code is looked up by name, as a node built by hand has not been through the reader.
    n->code = FindCommandCode(name);
    return n;
  }

  std::ostringstream console_;
  int depth_ = 0;
  // Starts at a depth that no test sets, so a read that failed to record its depth would be
  // noticed.
  int depthAfter_ = -1;
};

TEST_F(ScriptIoTest, WorkedExampleReadsAndWritesBack) {
  // The bytes are "seq" with count 2, then "text" with the string "Hi" and count 0, then "win"
  // with the value 3: 7 + 12 + 6 = 25 bytes.
  const Bytes bytes = {0x03, 0x00, 0x73, 0x65, 0x71, 0x02, 0x00, 0x04, 0x00, 0x74, 0x65, 0x78, 0x74,
                       0x02, 0x00, 0x48, 0x69, 0x00, 0x00, 0x03, 0x00, 0x77, 0x69, 0x6E, 0x03};
  depth_ = 3;  // as an event body sets it
  size_t size = 0;
  const ScriptNode seq = Read(bytes, &size);
  EXPECT_EQ(size, 25u);
  EXPECT_EQ(depthAfter_, 3);

  EXPECT_EQ(seq.name, "seq");
  EXPECT_EQ(seq.code, 5);
  EXPECT_EQ(seq.depth, 3);
  EXPECT_FALSE(seq.childrenInList);
  ASSERT_EQ(seq.count, 2);
  ASSERT_EQ(seq.children.size(), 2u);
  const ScriptNode& text = *seq.children[0];
  EXPECT_EQ(text.code, 1);
  EXPECT_EQ(text.text, "Hi");
  EXPECT_EQ(text.count, 0);
  EXPECT_TRUE(text.children.empty());
  EXPECT_EQ(text.depth, 4);
  const ScriptNode& win = *seq.children[1];
  EXPECT_EQ(win.code, 25);
  EXPECT_EQ(win.values, std::vector<int32_t>{3});
  EXPECT_EQ(win.depth, 4);
  EXPECT_EQ(seq.CountedChildren(), (std::vector<const ScriptNode*>{&text, &win}));

  EXPECT_EQ(Write(seq), bytes);
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ScriptIoTest, DepthsFollowNesting) {
  // With the root at 3, "if" is at 4, its condition and both branches are at 5, and the "no_op"
  // inside the second branch is at 6.
  const Enc script = Enc("seq").W(1).Sub(
      Enc("if").Sub(Enc("is_human").B(1)).Sub(EmptySeq()).Sub(Enc("seq").W(1).Sub(Enc("no_op"))));
  depth_ = 3;
  const ScriptNode seq = Read(script);
  const ScriptNode& branch = *seq.children[0];
  EXPECT_EQ(seq.depth, 3);
  EXPECT_EQ(branch.depth, 4);
  ASSERT_EQ(branch.children.size(), 3u);
  for (const ScriptNode* c : branch.children) EXPECT_EQ(c->depth, 5);
  EXPECT_EQ(branch.children[2]->children[0]->depth, 6);
  EXPECT_EQ(depthAfter_, 3);
}

TEST_F(ScriptIoTest, FieldLayouts) {
  size_t size = 0;

  const ScriptNode empty = Read(EmptySeq(), &size);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(empty.count, 0);
  EXPECT_TRUE(empty.children.empty());

  // For "give_artifact" the name takes 15 bytes, the value 1, the count 2 and the three words 6,
  // which makes 24. The other name is one letter shorter.
  const struct {
    const char* name;
    size_t size;
  } kArtifactCommands[] = {{"give_artifact", 24}, {"rem_artifact", 23}};
  for (const auto& c : kArtifactCommands) {
    SCOPED_TRACE(c.name);
    // The count is of artifacts, not words: 124 is followed by an extra word, here 45, and 7
    // stands alone. So a count of 2 covers three words.
    const ScriptNode n = Read(Enc(c.name).B(2).W(2).W(124).W(45).W(7), &size);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(n.values, std::vector<int32_t>{2});
    EXPECT_EQ(n.count, 2);
    EXPECT_EQ(n.Artifacts(), (std::vector<int16_t>{124, 45, 7}));
  }

  // Artifact 3 has no extra word but 166 does, so the second script is two bytes longer and yields
  // a fourth value.
  size_t plain = 0, withExtra = 0;
  const ScriptNode has3 = Read(Enc("has_artifact").B(0).B(1).W(3), &plain);
  const ScriptNode has166 = Read(Enc("has_artifact").B(0).B(1).W(166).W(9), &withExtra);
  EXPECT_EQ(withExtra, plain + 2);
  EXPECT_EQ(has3.values, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(has166.values, (std::vector<int32_t>{0, 1, 166, 9}));

  // The smallest form of this command: 8 bytes of name, three values, seven slots of one flag byte
  // each and two empty sequences.
  Enc combat("combat");
  combat.B(1).B(0).B(0);
  for (int i = 0; i < 7; ++i) combat.B(0xFF);
  combat.Sub(EmptySeq()).Sub(EmptySeq());
  const ScriptNode fight = Read(combat, &size);
  EXPECT_EQ(size, 8u + 3 + 7 + 7 + 7);
  ASSERT_TRUE(fight.Slots());
  for (const CombatSlot& s : *fight.Slots()) EXPECT_EQ(s.emptyFlag, 0xFF);
  ASSERT_EQ(fight.children.size(), 2u);
  EXPECT_EQ(fight.children[0]->code, 5);

  Enc filled("combat");
  // The first slot has flag 0 and so carries its fields: three words, then a count of 2 with the
  // extras 7 and 8. The other six have flag 1, which marks an empty slot just as 0xFF does and is
  // kept as read.
  filled.B(0).B(0).B(0).B(0).W(1).W(40).W(-3).W(2).W(7).W(8);
  for (int i = 0; i < 6; ++i) filled.B(1);
  filled.Sub(Enc("true")).Sub(EmptySeq());
  const ScriptNode army = Read(filled, &size);
  EXPECT_EQ(size, filled.bytes.size());
  const CombatSlot& first = (*army.Slots())[0];
  EXPECT_EQ(first.emptyFlag, 0);
  EXPECT_EQ(first.word, 1);
  EXPECT_EQ(first.creature, 40);
  EXPECT_EQ(first.number, -3);
  EXPECT_EQ(first.extras, (std::vector<int16_t>{7, 8}));
  EXPECT_EQ((*army.Slots())[1].emptyFlag, 1);
  EXPECT_EQ(army.children[0]->code, 204);

  // Values are signed and little-endian in their widths.
  const ScriptNode exp = Read(Enc("inc_exp").B(-1).D(-100000));
  EXPECT_EQ(exp.values, (std::vector<int32_t>{-1, -100000}));
  // The word is stored as 34 12, and the byte 0x80 reads as -128 because single bytes are
  // sign-extended.
  const ScriptNode dmg = Read(Enc("inc_damage").B(2).W(0x1234).B(0x80));
  EXPECT_EQ(dmg.values, (std::vector<int32_t>{2, 0x1234, -128}));
}

// One script per field-signature letter combination; each must take exactly
// its bytes and write back to them.
const struct {
  // The label spells the fields in order: b, w and d are values of one, two and four bytes, s is a
  // string, c one child and L a counted list of children. A is a counted artifact list, H one
  // artifact with its possible extra word, and K the seven combat slots.
  const char* label;
  Enc script;
} kScripts[] = {
    {"none", Enc("no_op")},
    {"b", Enc("win").B(3)},
    {"bb", Enc("is_color").B(1).B(2)},
    {"bbb", Enc("give_skill?").B(1).B(2).B(3)},
    {"bw", Enc("give_spell").B(0).W(-300)},
    {"bww", Enc("give_creature").B(1).W(20).W(500)},
    {"bwb", Enc("inc_damage").B(1).W(5).B(2)},
    {"bd", Enc("inc_exp").B(1).D(1000000)},
    {"dd", Enc("rand").D(1).D(-6)},
    {"d", Enc("lit").D(-5)},
    {"bddddddd", Enc("give_material").B(2).D(1).D(2).D(3).D(4).D(5).D(6).D(7)},
    {"s", Enc("gosub").S("Script 1")},
    {"bs", Enc("set_v_msg").B(1).S("You \"won\"\n")},
    {"sc", Enc("set_num").S("x").Sub(Enc("+").Sub(Enc("var").S("x")).Sub(Enc("lit").D(1)))},
    {"scc", Enc("ask").S("Q?").Sub(EmptySeq()).Sub(Enc("seq").W(1).Sub(Enc("rem_this")))},
    {"sL", Enc("text").S("Hi").W(2).Sub(Enc("win").B(0)).Sub(Enc("lose").B(1))},
    {"L", Enc("seq").W(3).Sub(Enc("no_op")).Sub(EmptySeq()).Sub(Enc("build").B(4))},
    {"c", Enc("not").Sub(Enc("true"))},
    {"cc", Enc("%").Sub(Enc("day")).Sub(Enc("lit").D(7))},
    {"ccc", Enc("if").Sub(Enc("is_human").B(1)).Sub(EmptySeq()).Sub(EmptySeq())},
    {"bA", Enc("give_artifact").B(1).W(3).W(166).W(166).W(7).W(124).W(-1)},
    {"bA empty", Enc("rem_artifact").B(1).W(0)},
    {"bbH", Enc("has_artifact").B(1).B(1).W(124).W(3)},
    {"bbbKcc", Enc("combat")
                   .B(1)
                   .B(2)
                   .B(3)
                   .B(0)
                   .W(1)
                   .W(4)
                   .W(50)
                   .W(1)
                   .W(9)
                   .B(0xFF)
                   .B(0)
                   .W(1)
                   .W(5)
                   .W(6)
                   .W(0)
                   .B(0xFF)
                   .B(0xFF)
                   .B(0xFF)
                   .B(0xFF)
                   .Sub(Enc("win").B(0))
                   .Sub(EmptySeq())},
};

TEST_F(ScriptIoTest, EveryLayoutRoundTrips) {
  for (const auto& c : kScripts) {
    SCOPED_TRACE(c.label);
    size_t size = 0;
    const ScriptNode node = Read(c.script, &size);
    // An unknown name takes just its own bytes. For "no_op" that is the whole script, so the size
    // check alone would not notice a failed lookup.
    EXPECT_NE(node.code, -1);
    EXPECT_EQ(size, c.script.bytes.size());
    EXPECT_EQ(Write(node), c.script.bytes);
  }
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ScriptIoTest, ReadingStartsAtTheGivenOffset) {
  Bytes bytes = {0xAA, 0xBB};
  // The conversion makes a temporary Bytes, and binding it to a const reference keeps it alive to
  // the end of the test.
  const Bytes& win = Enc("win").B(5);
  bytes.insert(bytes.end(), win.begin(), win.end());
  size_t size = 0;
  const ScriptNode n = Read(bytes, &size, 2);
  // The size counts from the given offset: 6 bytes for the command, without the 2 skipped before
  // it.
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(n.values, std::vector<int32_t>{5});
}

TEST_F(ScriptIoTest, TruncatedScriptIsRefusedAtEveryLength) {
  for (const auto& c : kScripts) {
    const Bytes& full = c.script.bytes;
    for (size_t len = 0; len < full.size(); ++len) {
      SCOPED_TRACE(std::string(c.label) + " cut to " + std::to_string(len));
      // The copy ends exactly at the cut, so the reader cannot see the bytes that were dropped.
      const Bytes cut(full.begin(), full.begin() + static_cast<long>(len));
      depth_ = 3;
      const Stop s = StopOf([&] { Read(cut); });
      EXPECT_EQ(s.status, 1);
      EXPECT_EQ(s.message.rfind("\n*** Error *** ", 0), 0u) << s.message;
      EXPECT_NE(s.message.find(" ends early: "), std::string::npos) << s.message;
      // The cut may fall inside nested children, and the reader must still undo each level it had
      // entered.
      EXPECT_EQ(depthAfter_, 3);
    }
  }
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ScriptIoTest, NegativeCountsAreRefused) {
  Enc slot("combat");
  slot.B(0).B(0).B(0).B(0).W(1).W(2).W(3).W(-2);
  // The offsets lie just behind the refused count. For "seq" that is 5 bytes of name plus the
  // count word, 7. For the slot it is 8 + 3 + 1 + 6 + 2 = 20.
  const struct {
    const char* label;
    Enc script;
    std::string message;
  } kCases[] = {
      {"seq", Enc("seq").W(-1), "negative count -1 in map at offset 7"},
      {"text", Enc("text").S("a").W(-5), "negative count -5 in map at offset 11"},
      {"artifacts", Enc("give_artifact").B(0).W(-32768),
       "negative count -32768 in map at offset 18"},
      {"slot extras", slot, "negative count -2 in map at offset 20"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    ExpectRefused(StopOf([&] { Read(c.script); }), c.message);
  }
  // The length word FF FF reads as -1. Unlike a count, a bad string length is reported at the
  // offset where it begins.
  const Bytes negativeName = {0xFF, 0xFF, 's'};
  ExpectRefused(StopOf([&] { Read(negativeName); }),
                "negative string length -1 in map at offset 0");
}

// `levels` commands nested inside each other: "not" ... "not" "true".
Bytes Nested(int levels) {
  Bytes out;
  // The closing "true" is a level too, so there is one "not" fewer than levels. Each "not" takes 5
  // bytes.
  for (int i = 0; i < levels - 1; ++i) {
    const Bytes& n = Enc("not");
    out.insert(out.end(), n.begin(), n.end());
  }
  const Bytes& t = Enc("true");
  out.insert(out.end(), t.begin(), t.end());
  return out;
}

TEST_F(ScriptIoTest, NestingIsLimited) {
  const Bytes deepest = Nested(kMaxScriptNesting);
  const Bytes tooDeep = Nested(kMaxScriptNesting + 1);

  depth_ = 3;
  // The refusal comes before the name of the 501st command is read, so the offset is 500 times the
  // 5 bytes of a "not", 2500.
  ExpectRefused(StopOf([&] { Read(tooDeep); }),
                "script nested deeper than 500 levels in map at offset " +
                    std::to_string(kMaxScriptNesting * 5));
  EXPECT_EQ(depthAfter_, 3);

  // After the refusal the full depth is available again; reading and writing
  // the deepest script each fit a stack of 1 MB.
  fx::RunOnStack(fx::kOneMegabyte, [&] {
    size_t size = 0;
    // The root is at depth 3 here, yet all 500 levels are accepted, so the starting depth does not
    // use up the limit.
    const ScriptNode root = Read(deepest, &size);
    EXPECT_EQ(size, deepest.size());
    EXPECT_EQ(depthAfter_, 3);
    EXPECT_EQ(Write(root), deepest);
  });
}

// A tree deeper than the reader accepts (a compiled one, say) is not written.
TEST_F(ScriptIoTest, TheWriterRefusesWhatTheReaderWouldRefuse) {
  // The tree is built from the inside out. The loop puts 500 "not" nodes around "true", which
  // makes 501 levels, one more than allowed.
  ScriptNode* root = Built("true");
  for (int i = 1; i <= kMaxScriptNesting; ++i) {
    ScriptNode* outer = Built("not");
    outer->children.Append(mw::ScriptArena(), root);
    root = outer;
  }
  const Stop s = StopOf([&] { Write(*root); });
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.message, "\n*** Error *** Script nested deeper than 500 levels cannot be written");
  // One level less is written, and the writer's count starts afresh.
  EXPECT_EQ(Write(*root->children[0]), Nested(kMaxScriptNesting));
}

TEST_F(ScriptIoTest, UnknownNameIsReportedAroundADumpAndSkipped) {
  const Bytes bytes = Enc("bogus").Sub(Enc("win").B(2));
  size_t size = 0;
  const ScriptNode unknown = Read(bytes, &size);
  // Without a known code the reader cannot tell which fields follow, so it takes the name alone, 2
  // + 5 bytes, and leaves "win" unread.
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(unknown.code, -1);
  EXPECT_EQ(unknown.name, "bogus");
  EXPECT_TRUE(unknown.values.empty());
  const std::string message = UnknownMessage("bogus", "7");
  // The message is printed before and after the dump. The dump begins at the command's length word
  // and runs on into the bytes behind it.
  EXPECT_EQ(console_.str(), message +
                                "\n Dump:\n05 00 62 6f 67 75 73 03 00 77 69 6e 02 "
                                "\n \x05 \0 b o g u s \x03 \0 w i n \x02 "s +
                                message);

  // The skipped command leaves the next one readable at the returned size.
  const ScriptNode next = Read(bytes, &size, 7);
  EXPECT_EQ(next.code, 25);
  EXPECT_EQ(next.values, std::vector<int32_t>{2});
}

TEST_F(ScriptIoTest, UnknownChildKeepsItsPlace) {
  // Names are matched with their case, so "Win" is unknown. It still counts as one of the two
  // children, and the sequence reads on with "win".
  const Bytes bytes = Enc("seq").W(2).Sub(Enc("Win")).Sub(Enc("win").B(2));
  depth_ = 3;
  size_t size = 0;
  const ScriptNode seq = Read(bytes, &size);
  EXPECT_EQ(size, bytes.size());
  ASSERT_EQ(seq.children.size(), 2u);
  EXPECT_EQ(seq.children[0]->code, -1);
  EXPECT_EQ(seq.children[0]->name, "Win");
  EXPECT_EQ(seq.children[0]->depth, 4);
  EXPECT_EQ(seq.children[1]->code, 25);
  EXPECT_EQ(seq.children[1]->values, std::vector<int32_t>{2});
  EXPECT_EQ(depthAfter_, 3);
  // The position counts from the start of the command itself, 2 + 3 = 5, and not from the start of
  // the script, where "Win" ends at 12.
  const std::string message = UnknownMessage("Win", "5");
  EXPECT_EQ(console_.str(), message +
                                "\n Dump:\n03 00 57 69 6e 03 00 77 69 6e 02 "
                                "\n \x03 \0 W i n \x03 \0 w i n \x02 "s +
                                message);
}

TEST_F(ScriptIoTest, CompilerStringIsReportedOnce) {
  const Bytes bytes = Enc("krt_string").S("abc");
  size_t size = 0;
  const ScriptNode n = Read(bytes, &size);
  // Just the name is taken, 2 + 10 = 12 bytes or ch. The string behind it stays unread, so text is
  // empty. Unlike an unknown name this one has a code and causes no dump.
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(n.code, kCodeKrtString);
  EXPECT_EQ(n.text, "");
  EXPECT_EQ(console_.str(), UnknownMessage("krt_string", "c"));
}

TEST_F(ScriptIoTest, BuiltTreesAreWritten) {
  // A chain of three children, written in chain order.
  ScriptNode* seq = Built("seq");
  // Tells the writer to follow the chain instead of the children array. The count must be set as
  // well, as it says how many links are written.
  seq->childrenInList = true;
  seq->count = 3;
  ScriptNode* a = Built("no_op");
  ScriptNode* b = Built("win");
  b->values.Assign(mw::ScriptArena(), {1});
  ScriptNode* c = Built("rem_event");
  seq->SetChain(mw::ScriptArena(), a);
  a->SetNext(mw::ScriptArena(), b);
  b->SetNext(mw::ScriptArena(), c);
  EXPECT_EQ(Write(*seq),
            Enc("seq").W(3).Sub(Enc("no_op")).Sub(Enc("win").B(1)).Sub(Enc("rem_event")).bytes);
  EXPECT_EQ(seq->CountedChildren(), (std::vector<const ScriptNode*>{a, b, c}));

  // "ask" as the library call builds it: the question and two empty sequences.
  ScriptNode* ask = Built("ask");
  ask->text.Assign(mw::ScriptArena(), "Fight?");
  ask->children.Assign(mw::ScriptArena(), {Built("seq"), Built("seq")});
  EXPECT_EQ(Write(*ask), Enc("ask").S("Fight?").Sub(EmptySeq()).Sub(EmptySeq()).bytes);

  ScriptNode* give = Built("give_artifact");
  give->values.Assign(mw::ScriptArena(), {0});
  // Two artifacts in three words: the second 124 is the extra of the first, and 7 has none.
  give->count = 2;
  give->More(mw::ScriptArena()).artifacts.Assign(mw::ScriptArena(), {124, 124, 7});
  EXPECT_EQ(Write(*give), Enc("give_artifact").B(0).W(2).W(124).W(124).W(7).bytes);

  // Built empty slots hold zero values that are never encoded.
  ScriptNode* fight = Built("combat");
  fight->values.Assign(mw::ScriptArena(), {1, 0, 0});
  // New slots are written as empty, 0xFF, until they are filled. The next line fills the third
  // with flag 0, word 1, creature 33, number 10 and no extras.
  fight->More(mw::ScriptArena()).slots = mw::CurrentScriptNodePool().NewSlots();
  (*fight->Slots())[2] = CombatSlot{0, 1, 33, 10, {}};
  fight->children.Assign(mw::ScriptArena(), {Built("seq"), Built("seq")});
  Enc expected("combat");
  // After the three values come two empty slots and the filled one, whose last word is the zero
  // count of its extras. The loop adds the remaining four empty slots.
  expected.B(1).B(0).B(0).B(0xFF).B(0xFF).B(0).W(1).W(33).W(10).W(0);
  for (int i = 0; i < 4; ++i) expected.B(0xFF);
  expected.Sub(EmptySeq()).Sub(EmptySeq());
  EXPECT_EQ(Write(*fight), expected.bytes);
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ScriptIoTest, IncompleteBuiltTreesStopWithNullPointer) {
  // The chain ends after two links although the count promises three, so the writer meets a null
  // link.
  ScriptNode* chainOfTwo = Built("seq");
  chainOfTwo->childrenInList = true;
  chainOfTwo->count = 3;
  chainOfTwo->SetChain(mw::ScriptArena(), Built("no_op"));
  chainOfTwo->Chain()->SetNext(mw::ScriptArena(), Built("no_op"));

  ScriptNode* shortArray = Built("text");
  shortArray->count = 2;
  shortArray->children.Assign(mw::ScriptArena(), {Built("no_op")});

  // The array has the promised length, but its one entry is null. Checking the size alone would
  // miss this.
  ScriptNode* nullInArray = Built("seq");
  nullInArray->count = 1;
  nullInArray->children.Assign(mw::ScriptArena(), {nullptr});

  // This command has a fixed number of operands, so the missing child is noticed although count
  // was not set.
  ScriptNode* lonelyNot = Built("not");

  ScriptNode* oneOperand = Built("==");
  oneOperand->children.Assign(mw::ScriptArena(), {Built("day")});

  // This combat has slots but no branches, while noSlots below has both branches but no slots.
  // Each part is required by itself.
  ScriptNode* unfilledCombat = Built("combat");
  unfilledCombat->values.Assign(mw::ScriptArena(), {0, 0, 0});
  unfilledCombat->More(mw::ScriptArena()).slots = mw::CurrentScriptNodePool().NewSlots();

  ScriptNode* noSlots = Built("combat");
  noSlots->values.Assign(mw::ScriptArena(), {0, 0, 0});
  noSlots->children.Assign(mw::ScriptArena(), {Built("seq"), Built("seq")});

  ScriptNode* noValue = Built("win");

  // Artifact 166 needs an extra word, so a count of 1 calls for two words and the array holds just
  // one.
  ScriptNode* shortArtifacts = Built("rem_artifact");
  shortArtifacts->values.Assign(mw::ScriptArena(), {0});
  shortArtifacts->count = 1;
  shortArtifacts->More(mw::ScriptArena()).artifacts.Assign(mw::ScriptArena(), {166});

  const struct {
    const char* label;
    const ScriptNode* node;
  } kCases[] = {
      {"chain of two for count 3", chainOfTwo},   {"array shorter than count", shortArray},
      {"null child in array", nullInArray},       {"not without operand", lonelyNot},
      {"operator with one operand", oneOperand},  {"combat without branches", unfilledCombat},
      {"combat without slots", noSlots},          {"value missing", noValue},
      {"artifact extra missing", shortArtifacts},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Stop s = StopOf([&] { Write(*c.node); });
    // The status is -1, as for FatalNullPointer, and not the 1 given for refused map data.
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.message, "\n *** Error *** Null Pointer.");
  }
}

TEST_F(ScriptIoTest, UnknownCommandStopsTheWriter) {
  ScriptNode* seq = Built("seq");
  seq->count = 2;
  // The code is left as NewScriptNode sets it, because "bogus" has no entry to look up.
  ScriptNode* unknown = NewScriptNode();
  unknown->name.Assign(mw::ScriptArena(), "bogus");
  seq->children.Assign(mw::ScriptArena(), {Built("no_op"), unknown});
  const Stop s = StopOf([&] { Write(*seq); });
  EXPECT_EQ(s.status, 1);  // a map that cannot be written is a failure
  // The text is empty because the report has already gone to the console.
  EXPECT_EQ(s.message, "");
  // The report and the dump of the output at the command's start come first.
  EXPECT_EQ(console_.str(),
            UnknownMessage("bogus", "7") + "\n Dump:\n05 00 62 6f 67 75 73 \n \x05 \0 b o g u s "s);
}

TEST_F(ScriptIoTest, CompilerStringIsWrittenByNameAndWritingGoesOn) {
  ScriptNode* seq = Built("seq");
  seq->count = 2;
  ScriptNode* str = Built("krt_string");
  // This text must not reach the output: the command is written as its bare name, which is also
  // all that the reader takes for it.
  str->text.Assign(mw::ScriptArena(), "unused");
  ScriptNode* win = Built("win");
  win->values.Assign(mw::ScriptArena(), {4});
  seq->children.Assign(mw::ScriptArena(), {str, win});
  EXPECT_EQ(Write(*seq), Enc("seq").W(2).Sub(Enc("krt_string")).Sub(Enc("win").B(4)).bytes);
  // One report and no dump, and unlike "bogus" it does not stop the writer, so the "win" behind it
  // is still written.
  EXPECT_EQ(console_.str(), UnknownMessage("krt_string", "c"));
}

}  // namespace
}  // namespace mw
