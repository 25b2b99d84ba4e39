// The compiler's global tables: the symbols of the source and the space of
// its string literals.
//
// Symbols are names with a kind, a type and a size; they only grow during a
// compile run. A name is stored with at most 59 characters, so two names
// that agree in their first 59 are one symbol. A hash index finds a name in
// one step, with the result of a search from the first entry.
//
// The string space holds every distinct literal once, each followed by a NUL.
// A literal already present, as a stored text or as the end part of one,
// takes no new room; the test goes through a hash of every stored suffix, so
// it costs the length of the literal, not the size of the space.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/source_reader.h"

namespace mw {

inline constexpr int kMaxSymbols = 300000;
inline constexpr size_t kMaxSymbolName = 59;
inline constexpr size_t kStringSpaceSize = 3000000;

enum SymbolKind : int8_t { kSymVariable = 1, kSymArray = 2, kSymPointer = 3, kSymFunction = 4 };
enum SymbolType : int8_t { kTypeBool = 1, kTypeInt = 2 };

struct Symbol {
  std::string name;  // at most 59 characters
  int8_t kind = 0;
  int8_t type = 0;
  int32_t size = 0;
};

class SymbolTable {
 public:
  // The entry of this name, or nullptr.
  Symbol* Find(std::string_view name);
  // A new entry, or nullptr when the table is full. The name must not be
  // present.
  Symbol* Add(std::string_view name, int8_t kind, int8_t type, int32_t size);
  size_t Size() const { return entries_.size(); }

 private:
  std::deque<Symbol> entries_;  // grows without moving entries
  NameIndex<int32_t> index_;
};

class StringSpace {
 public:
  // Position of a stored text equal to `text` (whole or the end part of a
  // stored one), or nothing.
  std::optional<uint32_t> Find(std::string_view text) const;
  // Appends as much of `text` as fits and its NUL; returns how many bytes
  // of the text were stored.
  size_t Append(std::string_view text);
  size_t Used() const { return bytes_.size(); }

 private:
  static uint64_t SuffixKey(std::string_view text);
  bool StoredAt(uint32_t position, std::string_view text) const;

  // The suffix index: open addressing over (key, first position), kept at
  // most half full; key 0 marks an empty cell (a real key of 0 is stored
  // as 1, which only costs a comparison on lookup).
  struct Cell {
    uint64_t key = 0;
    uint32_t position = 0;
  };
  void Insert(uint64_t key, uint32_t position);
  const Cell* Lookup(uint64_t key) const;

  std::string bytes_;
  std::vector<Cell> cells_;
  size_t used_ = 0;
};

}  // namespace mw
