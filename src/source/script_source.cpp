// Script trees as C-like source.
//
// Every command is rendered by one rule: a pattern of fixed text with markers
// that take the node's fields in their file order (the order of the field
// signature in command_table.h). The compiler reads this text back, so the
// patterns are the contract and are kept exactly as one table, one row per
// command code, instead of being scattered over a switch. A statement's
// pattern starts with the indent marker (a newline and one blank per depth
// level); an expression's has none and is written inline, so a command's form
// (statement or expression) is visible in its row. Binary operators wrap both
// operands in parentheses, so the output never depends on precedence.
//
// Markers ('$' and one letter; no rule text contains a '$' of its own):
//   $_  newline and the node's indentation
//   $i  the next value field as a signed decimal    $x  skip the next value field
//   $P  player name (P_)    $S  colour name (S_)    $A  army/hero selector
//   $C  creature            $K  skill               $L  skill level
//   $D  duration
//   $t  the text field as the inside of a string literal
//   $n  the text field as an identifier; recorded as a variable when the rule
//       gives a variable kind
//   $c  the next single child, rendered by its own rule
//   $*  the counted children of "seq"/"text", in order
//   $H  the artifact of "has_artifact" and, for 124/166, its extra value
//   $R  the entry count and entries of "give_artifact"/"rem_artifact"
//   $Y  the seven army slots of "combat", one line each
//
// A name writer given a value outside its table reports it on the console and
// writes nothing, so the call is left with an empty argument there; the
// rendering goes on. A node without a value or child that its command has is a
// broken tree (FatalNullPointer), as it is for the script writer.
#include "source/script_source.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "base/emit.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/names.h"

namespace mw {
namespace {

// Kinds a variable is recorded with (the numbers of CommandKind): 0 for a
// variable only read, which never changes a kind already recorded.
inline constexpr int8_t kNoKind = 0;
inline constexpr int8_t kNotVariable = -1;
inline constexpr int32_t kHighestRuleCode = 243;

struct SourceRule {
  int16_t code;
  int8_t variableKind;  // kind the $n text is recorded with, or kNotVariable
  const char* pattern;
};

// clang-format off
constexpr SourceRule kSourceRules[] = {
  // code  variable      pattern
  // ---- statements
  {   0, kNotVariable, "$_if(f_Ask(\"$t\")){$c$_}else{$c$_}" },
  {   1, kNotVariable, "$_{f_Text(\"$t\");$*$_}" },
  {   2, kNotVariable, "$_f_NoOperation();" },
  {   3, kNotVariable, "$_f_GiveMaterial($P, $i,$i,$i,$i,$i,$i,$i); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */" },
  {   4, kNotVariable, "$_f_TakeMaterial($P, $i,$i,$i,$i,$i,$i,$i); /* Gold, Wood, Ore, Crystal, Sulfur, Mercury, Gems */" },
  {   5, kNotVariable, "$*" },
  {   6, kNotVariable, "$_f_ChangeOwner($S);" },
  {   7, kNotVariable, "$_f_GiveCreature($A,$C,$i);" },
  {   8, kNotVariable, "$_$n(); /*  Call a Custom Script */" },
  {   9, kNotVariable, "$_f_ClearLossConditionText($P);" },
  {  10, kNotVariable, "$_f_ClearLossMessage($P);" },
  {  11, kNotVariable, "$_f_ClearVictoryConditionText($P);" },
  {  12, kNotVariable, "$_f_ClearVictoryMessage($P);" },
  {  13, kNotVariable, "$_if($c){$c$_}else{$c$_}" },
  {  14, kNumeric,     "$_f_Detonate($n);" },
  {  15, kNotVariable, "$_f_DisableVictoryCondition($P);" },
  {  16, kNotVariable, "$_f_EnableVictoryCondition($P);" },
  {  17, kNotVariable, "$_f_Lose($P);" },
  {  18, kNotVariable, "$_f_RemoveThisEvent();" },
  {  19, kNotVariable, "$_f_SetLossConditionText($P,\"$t\");" },
  {  20, kNotVariable, "$_f_SetLossMessage($P,\"$t\");" },
  {  21, kNotVariable, "$_f_SetVictoryConditionText($P,\"$t\");" },
  {  22, kNotVariable, "$_f_SetVictoryMessage($P,\"$t\");" },
  {  23, kBoolean,     "$_$n=$c;" },
  {  24, kNumeric,     "$_$n=$c;" },
  {  25, kNotVariable, "$_f_Win($P);" },
  {  26, kNotVariable, "$_if(f_Fight($A$x$x$Y)){$c$_}else{$c$_}" },
  {  27, kNotVariable, "$_f_RemoveThisScript();" },
  {  28, kNotVariable, "$_f_GiveArtifact($A$R);" },
  {  29, kNotVariable, "$_f_RemArtifact($A$R);" },
  {  31, kNotVariable, "$_f_GiveSkill($A,$K,$L);" },
  {  32, kNotVariable, "$_f_Build($i);" },
  { 212, kNotVariable, "$_f_IncLevel($i,$i);" },
  { 213, kNotVariable, "$_f_TakeCreatures($i,$C,$i);" },
  { 215, kNotVariable, "$_f_IncSkill($i,$i,$K);" },
  { 216, kNotVariable, "$_f_DecMoral($i,$i);" },
  { 217, kNotVariable, "$_f_IncMaxMana($i,$i,$i);" },
  { 218, kNotVariable, "$_f_IncDamage($A,$i,$D);" },
  { 219, kNotVariable, "$_f_IncMaxHP($i,$i,$i);" },
  { 220, kNotVariable, "$_f_IncExp($i,$i);" },
  { 222, kNotVariable, "$_f_GiveSpell($A,$i);" },
  { 223, kNotVariable, "$_f_IncMoral($i,$i);" },
  { 224, kNotVariable, "$_f_IncLuck($i,$i);" },
  { 225, kNotVariable, "$_f_IncCurMana($i,$i);" },
  { 226, kNotVariable, "$_f_DecLuck($i,$i);" },
  { 228, kNotVariable, "$_f_DecCurMana($i,$i);" },
  { 229, kNotVariable, "$_f_IncSpeed($i,$i,$i);" },
  { 230, kNotVariable, "$_f_DecSpeed($i,$i,$i);" },
  { 231, kNotVariable, "$_f_IncAttack($i,$i,$i);" },
  { 232, kNotVariable, "$_f_DecAttack($i,$i,$i);" },
  { 233, kNotVariable, "$_f_IncDefense($i,$i,$i);" },
  { 234, kNotVariable, "$_f_DecDefense($i,$i,$i);" },
  { 236, kNotVariable, "$_f_DecDamage($A,$i,$D);" },
  { 237, kNotVariable, "$_f_DecMaxHP($i,$i,$i);" },
  { 238, kNotVariable, "$_f_DecMaxMana($i,$i,$i);" },
  { 239, kNotVariable, "$_f_IncCurMove($i,$i);" },
  { 240, kNotVariable, "$_f_IncDwellPop($i,$i);" },
  { 242, kNotVariable, "$_f_DecDwellPop($i,$i);" },
  // ---- expressions; "give_skill?" is stored as an action but reads as a condition
  {  30, kNotVariable, "f_CanGiveSkill($A,$K,$L)" },
  { 100, kNotVariable, "($c) && ($c)" },
  { 101, kNotVariable, "($c) == ($c)" },
  { 102, kNotVariable, "($c) > ($c)" },
  { 103, kNotVariable, "($c) / ($c)" },
  { 104, kNotVariable, "($c) * ($c)" },
  { 105, kNotVariable, "f_IsDead(\"$t\")" },
  { 106, kNotVariable, "f_IsImprizoned(\"$t\")" },
  { 107, kNotVariable, "f_HasArtifact($i,$x$H)" },
  { 108, kNotVariable, "f_IsAlignment($i,$i)" },
  { 109, kNotVariable, "f_IsColor($i,$i)" },
  { 110, kNotVariable, "f_IsComputer($i)" },
  { 111, kNotVariable, "f_IsEliminated($i)" },
  { 112, kNotVariable, "f_IsHuman($i)" },
  { 113, kNotVariable, "f_OwnsHero($i,\"$t\")" },
  { 114, kNotVariable, "f_OwnsTown($i,\"$t\")" },
  { 115, kNotVariable, "!($c)" },
  { 116, kNotVariable, "($c) + ($c)" },
  { 117, kNotVariable, "($c) - ($c)" },
  { 118, kNotVariable, "($c) >= ($c)" },
  { 119, kNotVariable, "($c) <= ($c)" },
  { 120, kNotVariable, "($c) < ($c)" },
  { 121, kNotVariable, "($c) || ($c)" },
  { 122, kNotVariable, "f_ArmyHasHero($i,\"$t\")" },
  { 123, kNotVariable, "f_CurDayOfWeek()" },
  { 200, kNoKind,      "$n" },
  { 201, kNotVariable, "f_CurDay()" },
  { 202, kNotVariable, "$i" },
  { 203, kNotVariable, "FALSE" },
  { 204, kNotVariable, "TRUE" },
  { 205, kNotVariable, "f_CurMonth()" },
  { 206, kNotVariable, "f_Materials($i,$i)" },
  { 207, kNotVariable, "f_Creatures($i,$C)" },
  { 208, kNotVariable, "f_PlayerID($i)" },
  { 209, kNotVariable, "f_TotalHeroes($i)" },
  { 210, kNotVariable, "f_TotalCreatures($i)" },
  { 211, kNotVariable, "f_ExpLevel($i)" },
  { 214, kNotVariable, "f_IsMasterOf($i,$K)" },
  { 221, kNotVariable, "f_Rand($i,$i)" },
  { 227, kNotVariable, "f_HasAlignment($i,$i)" },
  { 241, kNotVariable, "f_CurWeek()" },
  { 243, kNotVariable, "($c) % ($c)" },
};
// clang-format on

// Every command but the compiler-only "krt_string" has a rule.
static_assert(std::size(kSourceRules) == kCommandCount - 1);

// Rules by code, so that a node finds its rule in one step.
constexpr auto kRuleByCode = [] {
  std::array<const SourceRule*, kHighestRuleCode + 1> index{};
  for (const SourceRule& rule : kSourceRules) index[static_cast<size_t>(rule.code)] = &rule;
  return index;
}();

// Each rule's markers in order, for an output that is off: the fields are
// taken and checked, the text is not scanned. (A marker too many for the
// room here fails the compile.)
struct RuleMarkers {
  std::array<char, 32> markers{};  // ends at the first '\0'
};
constexpr auto kMarkersByCode = [] {
  std::array<RuleMarkers, kHighestRuleCode + 1> index{};
  for (const SourceRule& rule : kSourceRules) {
    std::array<char, 32>& markers = index[static_cast<size_t>(rule.code)].markers;
    size_t n = 0;
    for (const char* p = rule.pattern; *p != '\0'; ++p) {
      // As RuleWriter::Write reads a pattern: '$' and the character after it.
      if (*p == '$' && p[1] != '\0') markers[n++] = *++p;
    }
    markers[n] = '\0';
  }
  return index;
}();

// Each rule's pattern cut at its markers, as RuleWriter::Write reads it: runs
// of fixed text, each followed by its marker ('\0' after the last run), so
// that writing a node copies known lengths instead of scanning the pattern.
struct RuleSegment {
  uint16_t begin = 0;  // the run is pattern[begin, begin + length)
  uint8_t length = 0;
  char marker = '\0';
};
struct RuleSegments {
  std::array<RuleSegment, 16> segments{};
  uint8_t count = 0;
};
constexpr auto kSegmentsByCode = [] {
  std::array<RuleSegments, kHighestRuleCode + 1> index{};
  for (const SourceRule& rule : kSourceRules) {
    RuleSegments& cut = index[static_cast<size_t>(rule.code)];
    const char* p = rule.pattern;
    while (*p != '\0') {
      const char* run = p;
      while (*p != '\0' && !(*p == '$' && p[1] != '\0')) ++p;
      // A run too long for its length field fails the compile.
      if (p - run > UINT8_MAX) throw "a run of fixed text longer than 255 bytes";
      RuleSegment& segment = cut.segments[cut.count++];
      segment.begin = static_cast<uint16_t>(run - rule.pattern);
      segment.length = static_cast<uint8_t>(p - run);
      if (*p == '$') {
        segment.marker = p[1];
        p += 2;
      }
    }
  }
  return index;
}();

// What a rule asks of a node when the output is off, for the rules whose
// field counts are fixed: how many values and single children its markers
// take, and, in marker order, the markers that do more than take a field (the
// name writers' range checks, the variable a name registers, the children).
// A node holding all the fields is checked through this plan alone; one that
// lacks some, and the rules with counts of their own ($H, $R, $Y), go through
// the markers, which stop at the field that is missing.
struct CheckPlan {
  bool fixed = false;  // a rule whose markers take a fixed number of fields
  uint8_t values = 0;
  uint8_t children = 0;
  uint8_t count = 0;
  std::array<char, 8> ops{};    // P S A C K L D n c *
  std::array<uint8_t, 8> at{};  // the value a name writer checks
};
constexpr auto kCheckPlans = [] {
  std::array<CheckPlan, kHighestRuleCode + 1> index{};
  for (const SourceRule& rule : kSourceRules) {
    CheckPlan& plan = index[static_cast<size_t>(rule.code)];
    plan.fixed = true;
    for (const char* m = kMarkersByCode[static_cast<size_t>(rule.code)].markers.data(); *m != '\0';
         ++m) {
      switch (*m) {
        case 'i':
        case 'x':
          ++plan.values;
          break;
        case 'P':
        case 'S':
        case 'A':
        case 'C':
        case 'K':
        case 'L':
        case 'D':
          plan.at[plan.count] = plan.values++;
          plan.ops[plan.count++] = *m;
          break;
        case 'n':
        case '*':
          plan.ops[plan.count++] = *m;
          break;
        case 'c':
          ++plan.children;
          plan.ops[plan.count++] = *m;
          break;
        case 'H':
        case 'R':
        case 'Y':
          plan.fixed = false;
          break;
        default:  // '_', 't': text alone
          break;
      }
    }
  }
  return index;
}();

const SourceRule* RuleFor(int32_t code) {
  if (code < 0 || code > kHighestRuleCode) return nullptr;  // unknown (-1) and "krt_string"
  return kRuleByCode[static_cast<size_t>(code)];
}

void WriteScriptNodeSource(OutputContext& context, const ScriptNode& node);

// A value that a name marker writes (P S A C K L D): its name, or its number
// when it has none; the name writers check the value's range.
void WriteNamedValue(TextOut& out, char marker, int32_t value) {
  // clang-format off
  switch (marker) {
    case 'P': WriteColorName(out, value, kColorPlayer, kUnnamedNumber); break;
    case 'S': WriteColorName(out, value, kColorIndex, kUnnamedNumber); break;
    case 'A': WriteArmyHeroName(out, value, kUnnamedNumber); break;
    case 'C': WriteCreatureName(out, value, kUnnamedNumber); break;
    case 'K': WriteSkillName(out, value, kUnnamedNumber); break;
    case 'L': WriteSkillLevelName(out, value, kUnnamedNumber); break;
    case 'D': WriteDurationName(out, value, kUnnamedNumber); break;
    default: break;
  }
  // clang-format on
}

// The counted children, from the chain of a built tree or the array of a
// read one; either holding fewer than the count is a broken tree.
void WriteCountedChildren(OutputContext& context, const ScriptNode& node) {
  const int count = node.count;
  if (node.childrenInList) {
    const ScriptNode* p = node.Chain();
    for (int i = 0; i < count; ++i, p = p->Next()) {
      if (p == nullptr) FatalNullPointer();
      WriteScriptNodeSource(context, *p);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<size_t>(i);
    if (at >= node.children.size() || node.children[at] == nullptr) FatalNullPointer();
    WriteScriptNodeSource(context, *node.children[at]);
  }
}

// Renders one node by its rule, taking the node's fields in order as the
// pattern's markers ask for them.
class RuleWriter {
 public:
  RuleWriter(OutputContext& context, const ScriptNode& node, const SourceRule& rule)
      : context_(context), out_(*context.source), node_(node), rule_(rule) {}

  // Fixed text goes out a run at a time, each marker in its turn.
  void Write() {
    if (!out_.On()) {
      // Only the markers matter for an output that is off: they take the
      // node's fields and make the checks (ranges, missing children).
      const auto& markers = kMarkersByCode[static_cast<size_t>(rule_.code)].markers;
      for (const char* m = markers.data(); *m != '\0'; ++m) Marker(*m);
      return;
    }
    const RuleSegments& cut = kSegmentsByCode[static_cast<size_t>(rule_.code)];
    for (size_t i = 0; i < cut.count; ++i) {
      const RuleSegment& segment = cut.segments[i];
      if (segment.length != 0) out_.Append(rule_.pattern + segment.begin, segment.length);
      if (segment.marker != '\0') Marker(segment.marker);
    }
  }

 private:
  int32_t NextValue() {
    if (value_ >= node_.values.size()) FatalNullPointer();
    return node_.values[value_++];
  }

  const ScriptNode& NextChild() {
    if (child_ >= node_.children.size() || node_.children[child_] == nullptr) FatalNullPointer();
    return *node_.children[child_++];
  }

  void Marker(char marker) {
    // clang-format off
    switch (marker) {
      case '_': WriteIndent(out_, node_); break;
      case 'i': out_.Decimal(NextValue()); break;
      case 'x': NextValue(); break;
      case 'P': case 'S': case 'A': case 'C': case 'K': case 'L': case 'D':
        WriteNamedValue(out_, marker, NextValue());
        break;
      case 't': WriteLStringLiteral(node_.text, out_); break;
      case 'n': Identifier(); break;
      case 'c': WriteScriptNodeSource(context_, NextChild()); break;
      case '*': WriteCountedChildren(context_, node_); break;
      case 'H': HasArtifact(); break;
      case 'R': ArtifactEntries(); break;
      case 'Y': ArmySlots(); break;
      default: break;
    }
    // clang-format on
  }

  void Identifier() {
    WriteLStringIdentifier(node_.text, out_);
    if (rule_.variableKind != kNotVariable) {
      context_.variables.RegisterVariable(node_.text, rule_.variableKind);
    }
  }

  // A scroll (124) or a spell book (166) names its spell as a third argument.
  void HasArtifact() {
    const int32_t artifact = NextValue();
    out_.Decimal(artifact);
    if (!IsArtifactWithExtra(artifact)) return;
    out_ << ',';
    out_.Decimal(NextValue());
    out_ << " /*Scroll*/";
  }

  // The count counts entries; the extra value of a 124/166 entry is marked
  // so that a reader of the source sees it is not an artifact of its own.
  void ArtifactEntries() {
    out_ << ',';
    out_.Decimal(node_.count);
    size_t k = 0;
    auto next = [&] {
      if (k >= node_.Artifacts().size()) FatalNullPointer();
      return node_.Artifacts()[k++];
    };
    for (int i = 0; i < node_.count; ++i) {
      const int16_t artifact = next();
      out_ << ',';
      out_.Decimal(artifact);
      if (IsArtifactWithExtra(artifact)) {
        out_ << ",/*s*/";
        out_.Decimal(next());
      }
    }
  }

  // One line per slot: -1 for an empty one, else creature, number, the
  // extra-value count and the extra values.
  void ArmySlots() {
    if (!node_.Slots()) FatalNullPointer();
    for (size_t s = 0; s < node_.Slots()->size(); ++s) {
      const CombatSlot& slot = (*node_.Slots())[s];
      WriteIndent(out_, node_);
      if (slot.emptyFlag != 0) {
        out_ << ",-1";
      } else {
        out_ << ',';
        WriteCreatureName(out_, slot.creature, kUnnamedNumber);
        out_ << ',';
        out_.Decimal(slot.number);
        out_ << ',';
        out_.Decimal(static_cast<int32_t>(slot.extras.size()));
        for (int16_t extra : slot.extras) {
          out_ << ',';
          out_.Decimal(extra);
        }
      }
      out_ << "  /* army slot number ";
      out_.Decimal(static_cast<int32_t>(s));
      out_ << " */";
    }
  }

  OutputContext& context_;
  TextOut& out_;
  const ScriptNode& node_;
  const SourceRule& rule_;
  size_t value_ = 0;
  size_t child_ = 0;
};

// A node into a source that is off: the checks and the variables of its
// markers, in their order, without the text. An empty "seq" that would be
// skipped has no children to check either way.
void CheckScriptNode(OutputContext& context, const ScriptNode& node) {
  const SourceRule* rule = RuleFor(node.code);
  if (rule == nullptr) return;
  const CheckPlan& plan = kCheckPlans[static_cast<size_t>(node.code)];
  if (!plan.fixed || node.values.size() < plan.values || node.children.size() < plan.children) {
    RuleWriter(context, node, *rule).Write();
    return;
  }
  TextOut& off = *context.source;
  size_t child = 0;
  for (size_t k = 0; k < plan.count; ++k) {
    // clang-format off
    switch (plan.ops[k]) {
      case 'P': case 'S': case 'A': case 'C': case 'K': case 'L': case 'D':
        WriteNamedValue(off, plan.ops[k], node.values[plan.at[k]]);
        break;
      case 'n':
        if (rule->variableKind != kNotVariable)
          context.variables.RegisterVariable(node.text, rule->variableKind);
        break;
      case 'c': {
        const ScriptNode* next = node.children[child++];
        if (next == nullptr) FatalNullPointer();
        CheckScriptNode(context, *next);
        break;
      }
      case '*': WriteCountedChildren(context, node); break;
      default: break;
    }
    // clang-format on
  }
}

void WriteScriptNodeSource(OutputContext& context, const ScriptNode& node) {
  if (!context.source->On()) {
    CheckScriptNode(context, node);
    return;
  }
  if (IsSkippedEmptyScript(context, &node)) return;
  const SourceRule* rule = RuleFor(node.code);
  if (rule == nullptr) return;  // unknown and compiler-only commands write nothing
  RuleWriter(context, node, *rule).Write();
}

}  // namespace

void WriteScriptSource(OutputContext& context, const ScriptNode* node) {
  if (node == nullptr) return;  // no script, nothing to write
  WriteScriptNodeSource(context, *node);
}

void WriteIndent(TextOut& out, const ScriptNode& node) {
  out << '\n';
  EmitBlanks(out, node.depth);
}

bool IsSkippedEmptyScript(const OutputContext& context, const ScriptNode* node) {
  return context.skipEmptyScripts && node != nullptr && node->code == kCodeSeq && node->count == 0;
}

}  // namespace mw
