// Compiling source text in a test: the console captured, the dump text
// kept, and script trees written in a compact text form, for example
// "if(>(gold, lit 500), seq(win(1)), seq())": the command's name, then its
// value fields, its text in quotes and its children. A variable reference is
// its name alone, a literal "lit N", a string "\"text\"". Read and compiled
// trees with the same commands and fields give the same text.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "compiler/compiler.h"
#include "script/command_table.h"
#include "script/script_node.h"

namespace mw::fx {

inline std::string TreeText(const ScriptNode* node) {
  if (node == nullptr) return "null";
  switch (node->code) {
    case 200:
      return std::string(node->text);
    case 202:
      return std::string("lit ").append(std::to_string(node->values.empty() ? 0 : node->values[0]));
    case kCodeKrtString:
      return std::string("\"").append(node->text).append("\"");
    case 8:
      return std::string("gosub ").append(node->text);
    case 23:
    case 24:
      return std::string(node->name) + "(" + std::string(node->text) + ", " +
             TreeText(node->children.empty() ? nullptr : node->children[0]) + ")";
    default:
      break;
  }
  std::vector<std::string> parts;
  for (int32_t v : node->values) parts.push_back(std::to_string(v));
  const CommandInfo* info = FindCommand(node->code);
  if (info != nullptr && std::string_view(info->fields).find('s') != std::string_view::npos) {
    parts.push_back(std::string("\"").append(node->text).append("\""));
  }
  for (int16_t a : node->Artifacts()) parts.push_back(std::string("a").append(std::to_string(a)));
  if (node->Slots()) {
    for (const CombatSlot& s : *node->Slots()) {
      if (s.emptyFlag != 0) {
        parts.push_back("-");
        continue;
      }
      std::string slot = std::to_string(s.creature) + "x" + std::to_string(s.number);
      for (int16_t e : s.extras) slot.append("+").append(std::to_string(e));
      parts.push_back(slot);
    }
  }
  if (node->code == 5 || node->code == 1) {
    for (const ScriptNode* c : node->CountedChildren()) parts.push_back(TreeText(c));
  } else {
    for (const ScriptNode* c : node->children) parts.push_back(TreeText(c));
  }
  std::string out = std::string(node->name) + "(";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out + ")";
}

struct Compiled {
  CompileSummary summary;
  std::string dump;
  std::string out;  // standard output
  std::string err;  // standard error
  VariableTable variables;

  // The tree of the only (or the last) compiled function.
  std::string Tree() const {
    return summary.functions.empty() ? "none" : TreeText(summary.functions.back().tree);
  }
};

// Compiles `text` as the main source "test.c".
inline Compiled CompileText(const std::string& text, int mapCount = 1,
                            CompileObserver* observer = nullptr,
                            const std::string& name = "test.c") {
  Compiled c;
  std::ostringstream dump, out, err;
  SetConsole(&out, &err);
  CompileInput input;
  input.mapCount = mapCount;
  input.variables = &c.variables;
  input.observer = observer;
  try {
    c.summary = CompileScriptText(text, name, &dump, input);
  } catch (...) {
    SetConsole(nullptr);
    throw;
  }
  SetConsole(nullptr);
  c.dump = dump.str();
  c.out = out.str();
  c.err = err.str();
  return c;
}

// One function F of map 0 whose body is `body`, after `globals`.
inline Compiled CompileBody(const std::string& body, const std::string& globals = "") {
  return CompileText("#define MAP_NUMBER 0\n" + globals + "\nF(){" + body + "}\n");
}

}  // namespace mw::fx
