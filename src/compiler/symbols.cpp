#include "compiler/symbols.h"

#include <cstring>

namespace mw {

Symbol* SymbolTable::Find(std::string_view name) {
  const auto it = index_.find(name.substr(0, kMaxSymbolName));
  return it == index_.end() ? nullptr : &entries_[static_cast<size_t>(it->second)];
}

Symbol* SymbolTable::Add(std::string_view name, int8_t kind, int8_t type, int32_t size) {
  if (entries_.size() >= static_cast<size_t>(kMaxSymbols)) return nullptr;
  Symbol& s = entries_.emplace_back();
  s.name.assign(name.substr(0, kMaxSymbolName));
  s.kind = kind;
  s.type = type;
  s.size = size;
  index_.emplace(s.name, static_cast<int32_t>(entries_.size() - 1));
  return &s;
}

// A polynomial hash that can be extended one character to the front:
// key(c + s) = c + B * key(s). Folding a stored text from its end gives the
// key of every suffix on the way; the length is mixed in at the end.
uint64_t StringSpace::SuffixKey(std::string_view text) {
  constexpr uint64_t kBase = 1099511628211ull;
  uint64_t h = 0;
  for (size_t i = text.size(); i-- > 0;) h = static_cast<unsigned char>(text[i]) + kBase * h;
  return h ^ (static_cast<uint64_t>(text.size()) * 0x9E3779B97F4A7C15ull);
}

bool StringSpace::StoredAt(uint32_t position, std::string_view text) const {
  if (position + text.size() >= bytes_.size()) return false;
  return std::memcmp(bytes_.data() + position, text.data(), text.size()) == 0 &&
         bytes_[position + text.size()] == '\0';
}

namespace {
uint64_t CellKey(uint64_t key) { return key == 0 ? 1 : key; }
// The cell a key starts its probe at: its bits mixed, so that the low bits
// used depend on all of the key.
size_t Home(uint64_t key, size_t mask) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdull;
  key ^= key >> 33;
  return static_cast<size_t>(key) & mask;
}
}  // namespace

void StringSpace::Insert(uint64_t key, uint32_t position) {
  if ((used_ + 1) * 2 > cells_.size()) {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(old.empty() ? 1024 : old.size() * 2, Cell{});
    used_ = 0;
    for (const Cell& c : old) {
      if (c.key != 0) Insert(c.key, c.position);
    }
  }
  key = CellKey(key);
  const size_t mask = cells_.size() - 1;
  for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
    if (cells_[i].key == key) return;  // the first position stays
    if (cells_[i].key == 0) {
      cells_[i] = Cell{key, position};
      ++used_;
      return;
    }
  }
}

const StringSpace::Cell* StringSpace::Lookup(uint64_t key) const {
  if (cells_.empty()) return nullptr;
  key = CellKey(key);
  const size_t mask = cells_.size() - 1;
  for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
    if (cells_[i].key == key) return &cells_[i];
    if (cells_[i].key == 0) return nullptr;
  }
}

std::optional<uint32_t> StringSpace::Find(std::string_view text) const {
  if (bytes_.empty()) return std::nullopt;
  const Cell* cell = Lookup(SuffixKey(text));
  if (cell == nullptr) return std::nullopt;
  if (StoredAt(cell->position, text)) return cell->position;
  // Two suffixes with one key: look the slow way (never met in practice).
  for (size_t p = 0; p + text.size() < bytes_.size(); ++p) {
    if (StoredAt(static_cast<uint32_t>(p), text)) return static_cast<uint32_t>(p);
  }
  return std::nullopt;
}

size_t StringSpace::Append(std::string_view text) {
  if (bytes_.empty()) bytes_.reserve(1 << 16);
  // The space holds at most kStringSpaceSize bytes, NULs included; a text
  // stops when the used bytes reach one less, so its NUL always fits.
  if (bytes_.size() >= kStringSpaceSize) return 0;
  const size_t room = kStringSpaceSize - 1 - bytes_.size();
  const std::string_view stored = text.substr(0, room);
  const auto position = static_cast<uint32_t>(bytes_.size());
  bytes_.append(stored);
  bytes_.push_back('\0');
  // Index every suffix of the new text, the empty one at its NUL included.
  constexpr uint64_t kBase = 1099511628211ull;
  uint64_t h = 0;
  for (size_t k = 0; k <= stored.size(); ++k) {
    const size_t start = stored.size() - k;  // suffix stored[start..)
    if (k > 0) h = static_cast<unsigned char>(stored[start]) + kBase * h;
    const uint64_t key = h ^ (static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull);
    Insert(key, position + static_cast<uint32_t>(start));
  }
  return stored.size();
}

}  // namespace mw
