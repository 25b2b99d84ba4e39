// Script trees in JSON: a command is {"cmd": NAME, "args": [...]}, its
// argument fields in the order of its field signature (command_table.h), as
// the bytes hold them:
//   'b' 'w' 'd'  a number (within the field's width);
//   's'          a string (the map's text, as every text of the JSON form);
//   'c'          a command;
//   'L'          an array of commands (the counted children of "seq", "text");
//   'A'          an array of {"artifact": N} entries, with "extra": M for the
//                artifacts that carry one (124 and 166);
//   'H'          the artifact's number, then its extra number when it has one;
//   'K'          an array of the seven army slots of "combat": {"empty": F},
//                and for a filled slot (F = 0) "word", "creature", "number"
//                and the "extras" array.
// A command the table does not know has no encoding, so reading refuses it
// where the byte reader would take its name alone.
#include <string>

#include "base/console.h"
#include "campaign/json_io.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/script_io.h"
#include "script/script_node.h"

namespace mw {
namespace {

int32_t ReadValue(JsonReadIO& io, char width) {
  switch (width) {
    case 'b': {
      int8_t v;
      io.I8(nullptr, v);
      return v;
    }
    case 'w': {
      int16_t v;
      io.I16(nullptr, v);
      return v;
    }
    default: {
      int32_t v;
      io.I32(nullptr, v);
      return v;
    }
  }
}

// One level of the tree: the nesting count, as the byte directions keep it.
template <class IO>
struct Level {
  explicit Level(IO& i) : io(i) { ++io.scriptNesting; }
  ~Level() { --io.scriptNesting; }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;
  IO& io;
};

}  // namespace

void WriteScriptJson(const ScriptNode& n, JsonWriteIO& io) {
  Level<JsonWriteIO> level(io);
  if (io.scriptNesting > kMaxScriptNesting) {
    StopRun(1, Format("\n*** Error *** Script nested deeper than %d levels cannot be written",
                      kMaxScriptNesting));
  }
  io.BeginObject();
  io.Str("cmd", n.name);
  io.BeginArray("args");
  const CommandInfo* info = FindCommand(n.code);
  if (info != nullptr && n.code != kCodeKrtString) {
    size_t value = 0;
    size_t child = 0;
    auto next = [&]() {
      if (value >= n.values.size()) FatalNullPointer();
      return n.values[value++];
    };
    for (const char* f = info->fields; *f != '\0'; ++f) {
      switch (*f) {
        case 'b':
        case 'w':
        case 'd':
          io.I32(nullptr, KeptInWidth(next(), *f));
          break;
        case 's':
          io.Str(nullptr, n.text);
          break;
        case 'c':
          if (child >= n.children.size() || n.children[child] == nullptr) FatalNullPointer();
          WriteScriptJson(*n.children[child++], io);
          break;
        case 'L': {
          io.BeginArray();
          for (const ScriptNode* c : n.CountedChildren()) {
            if (c == nullptr) FatalNullPointer();
            WriteScriptJson(*c, io);
          }
          io.EndArray();
          break;
        }
        case 'A': {
          io.BeginArray();
          size_t k = 0;
          for (int i = 0; i < n.count; ++i) {
            if (k >= n.Artifacts().size()) FatalNullPointer();
            const int16_t artifact = n.Artifacts()[k++];
            io.BeginObject();
            io.I16("artifact", artifact);
            if (IsArtifactWithExtra(artifact)) {
              if (k >= n.Artifacts().size()) FatalNullPointer();
              io.I16("extra", n.Artifacts()[k++]);
            }
            io.EndObject();
          }
          io.EndArray();
          break;
        }
        case 'H': {
          const int16_t artifact = static_cast<int16_t>(next());
          io.I16(nullptr, artifact);
          if (IsArtifactWithExtra(artifact)) io.I16(nullptr, static_cast<int16_t>(next()));
          break;
        }
        case 'K': {
          if (!n.Slots()) FatalNullPointer();
          io.BeginArray();
          for (const CombatSlot& s : *n.Slots()) {
            io.BeginObject();
            io.U8("empty", s.emptyFlag);
            if (s.emptyFlag == 0) {
              io.I16("word", s.word);
              io.I16("creature", s.creature);
              io.I16("number", s.number);
              io.BeginArray("extras");
              for (int16_t e : s.extras) io.I16(nullptr, e);
              io.EndArray();
            }
            io.EndObject();
          }
          io.EndArray();
          break;
        }
        default:
          break;
      }
    }
  }
  io.EndArray();
  io.EndObject();
}

void ReadScriptJson(ScriptNode& node, JsonReadIO& io) {
  node = ScriptNode{};
  node.depth = static_cast<int16_t>(io.scriptDepth);
  const int savedDepth = io.scriptDepth;
  ++io.scriptDepth;
  struct Restore {
    JsonReadIO& io;
    int depth;
    ~Restore() { io.scriptDepth = depth; }
  } restore{io, savedDepth};
  Level<JsonReadIO> level(io);
  if (io.scriptNesting > kMaxScriptNesting) {
    io.Refuse(Format("script nested deeper than %d levels", kMaxScriptNesting));
  }
  io.BeginObject();
  const std::string name = io.Word("cmd");
  // Command names are plain ASCII.
  const CommandInfo* info = FindCommandByName(name);
  if (info == nullptr || info->code == kCodeKrtString) {
    io.Refuse("unknown command \"" + name + "\"");
  }
  node.name = CommandNameText(*info);
  node.code = static_cast<int16_t>(info->code);
  Arena& arena = ScriptArena();
  io.BeginArray("args");
  size_t index = 0;
  auto more = [&](const char* what) {
    if (!io.MoreItems(index))
      io.Refuse(Format("\"%s\" takes more arguments (%s)", name.c_str(), what));
    ++index;
  };
  // An argument that is an array of any length: its items one by one, and
  // the node keeps how many there were.
  auto readList = [&](auto readItem) {
    io.BeginArray(nullptr, 0x7FFF, false);
    size_t i = 0;
    while (io.MoreItems(i)) {
      readItem();
      ++i;
    }
    io.EndArray();
    node.count = static_cast<int16_t>(i);
  };
  for (const char* f = info->fields; *f != '\0'; ++f) {
    switch (*f) {
      case 'b':
      case 'w':
      case 'd':
        more("a number");
        node.values.Append(arena, ReadValue(io, *f));
        break;
      case 's': {
        more("a text");
        LString text;
        io.Str(nullptr, text);
        node.text.Assign(arena, text);
        break;
      }
      case 'c': {
        more("a command");
        ScriptNode* child = NewScriptNode();
        node.children.Append(arena, child);
        ReadScriptJson(*child, io);
        break;
      }
      case 'L': {
        more("an array of commands");
        readList([&] {
          ScriptNode* child = NewScriptNode();
          node.children.Append(arena, child);
          ReadScriptJson(*child, io);
        });
        break;
      }
      case 'A': {
        more("an array of artifacts");
        readList([&] {
          io.BeginObject();
          int16_t artifact;
          io.I16("artifact", artifact);
          node.More(arena).artifacts.Append(arena, artifact);
          if (IsArtifactWithExtra(artifact)) {
            int16_t extra;
            io.I16("extra", extra);
            node.More(arena).artifacts.Append(arena, extra);
          }
          io.EndObject();
        });
        break;
      }
      case 'H': {
        more("an artifact");
        const int32_t artifact = ReadValue(io, 'w');
        node.values.Append(arena, artifact);
        if (IsArtifactWithExtra(artifact)) {
          more("the artifact's extra value");
          node.values.Append(arena, ReadValue(io, 'w'));
        }
        break;
      }
      case 'K': {
        more("the seven army slots");
        ScriptNodePool& pool = CurrentScriptNodePool();
        node.More(pool.Memory()).slots = pool.NewSlots();
        io.BeginArray(nullptr, 7, true);
        size_t i = 0;
        for (CombatSlot& s : *node.Slots()) {
          io.MoreItems(i++);
          io.BeginObject();
          io.U8("empty", s.emptyFlag);
          if (s.emptyFlag == 0) {
            io.I16("word", s.word);
            io.I16("creature", s.creature);
            io.I16("number", s.number);
            io.BeginArray("extras", 0x7FFF, false);
            std::vector<int16_t> extras;
            while (io.MoreItems(extras.size())) {
              int16_t e;
              io.I16(nullptr, e);
              extras.push_back(e);
            }
            io.EndArray();
            s.extras.AssignZeros(pool.Memory(), extras.size());
            size_t k = 0;
            for (int16_t& e : s.extras) e = extras[k++];
          }
          io.EndObject();
        }
        io.MoreItems(i);
        io.EndArray();
        break;
      }
      default:
        break;
    }
  }
  if (io.MoreItems(index)) io.Refuse(Format("\"%s\" takes %zu arguments", name.c_str(), index));
  io.EndArray();
  io.EndObject();
}

}  // namespace mw
