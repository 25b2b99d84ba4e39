// The byte encoding of scripts.
//
// A command is its name as an LString, then its argument fields in the order
// and widths of its field signature (command_table.h), with nothing between
// them: values little-endian, LStrings as length and bytes, child commands in
// place, counted lists as an int16 count followed by the items. There is no
// size prefix and no end marker; a command's extent follows from its name and
// its arguments alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_io.h"
#include "script/script_node.h"

namespace mw {

// Deepest nesting the reader accepts and the writer writes; a deeper script
// is refused by both, so that the tool never writes a map it cannot read
// back. A real script is a few dozen levels deep at most; every walk over a
// tree of this depth (reading, writing, the source and the dump) fits a 1 MB
// stack in every build, sanitizers included.
inline constexpr int kMaxScriptNesting = 500;

// What a value field of width 'b' (int8), 'w' (int16) or 'd' (int32) keeps
// of a number, widened again as the reader widens it: the low-order bytes,
// signed.
inline int32_t KeptInWidth(int32_t v, char width) {
  switch (width) {
    case 'b':
      return static_cast<int8_t>(v);
    case 'w':
      return static_cast<int16_t>(v);
    default:
      return v;
  }
}

// Decodes the command at the reader's offset, with all its children, into
// `node`; returns the number of bytes taken. The command takes the reader's
// scriptDepth as its depth and raises it for its children (an event body sets
// it to 3 before its script is read; bare scripts of objects start from
// whatever value the last event body left in the map). An unknown command name is
// reported (message, byte dump, message) and takes only its name.
size_t ReadScriptNode(ScriptNode& node, ReadIO& io);

// Scripts that do nothing, an empty "seq" (count 0) or "no_op", read as the
// root of an event body or a bare script (at depth 3), are one node of the
// pool (ScriptNode::shared): most events of a map do nothing, and each would
// otherwise take a node of its own. TakeSharedScript gives the current
// pool's shared node of the script at the reader's offset and takes the
// script's bytes, when the script is one of these and the pool has its node;
// otherwise it takes nothing and gives nullptr. ShareScript makes `root`,
// just read, that node, when it is one of these and the pool has none yet.
ScriptNode* TakeSharedScript(ReadIO& io);
void ShareScript(ScriptNode& root);

// Encodes `node` and its subtree; returns the number of bytes written. A tree
// nested deeper than kMaxScriptNesting stops the run with "\n*** Error ***
// Script nested deeper than 500 levels cannot be written" (status 1).
size_t WriteScriptNode(const ScriptNode& node, WriteIO& io);

}  // namespace mw
