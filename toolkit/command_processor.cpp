// Key tables and the command loop's key reader.
//
// The table stays in its shipped byte form and is searched linearly: tables
// are a few hundred bytes and a lookup runs once per key press, so decoding
// them into a map would buy nothing and would make the byte layout (which the
// Browser's tests compare) a second representation to keep in step.
//
// Matching works key by key, not byte by byte: an extended key is the pair
// (0, scan) and must never be confused with a character key whose byte
// happens to equal a scan code. With kOptCtrlLetters, a letter in the second
// or a later key is folded to its control character on both sides of the
// comparison, so "Ctrl-K B", "Ctrl-K b" and "Ctrl-K Ctrl-B" are one sequence,
// whichever form the table or the user gives.
//
// An incomplete sequence (a prefix key followed by a key that completes no
// entry) gives command 0 and consumes both keys: re-reading the second key as
// a fresh command would make a mistyped Ctrl-K sequence act on its own.
#include "toolkit/command_processor.h"

#include <algorithm>
#include <utility>

namespace fvx {
namespace {

// One key of a table entry, as it is compared.
struct TableKey {
  std::uint8_t ch = 0;     // the character; 0 for an extended key
  std::uint8_t scan = 0;   // extended keys only
  friend bool operator==(const TableKey&, const TableKey&) = default;
};

TableKey KeyOf(KeyCode key) {
  auto ch = static_cast<std::uint8_t>(key & 0xFF);
  if (ch != 0) return {ch, 0};
  return {0, static_cast<std::uint8_t>(key >> 8)};
}

// A letter counts as its control character (the second key of a sequence
// under kOptCtrlLetters).
TableKey FoldLetter(TableKey key) {
  if ((key.ch >= 'A' && key.ch <= 'Z') || (key.ch >= 'a' && key.ch <= 'z')) {
    key.ch = static_cast<std::uint8_t>(key.ch & 0x1F);
  }
  return key;
}

constexpr int kWheelSteps = 3;

bool IsWheel(KeyCode key) { return key == keys::kWheelUp || key == keys::kWheelDown; }

bool IsMousePseudoKey(KeyCode key) {
  return key == keys::kMouseLeft || key == keys::kMouseRight ||
         key == keys::kMouseBoth || IsWheel(key);
}

// A printable character: what a pick list's type-ahead and a caller's
// character handling take. Control characters are not plain.
bool IsPlainCharacter(KeyCode key) { return (key & 0xFF) >= 0x20; }

// Decodes the entries of a table. Entry layout: n, n - 1 key bytes, command.
class EntryWalker {
 public:
  explicit EntryWalker(const std::vector<std::uint8_t>& table) : table_(table) {}

  // Moves to the next entry; false at the end byte or a malformed tail.
  bool Next() {
    if (pos_ >= table_.size() || table_[pos_] == 0) return false;
    std::size_t n = table_[pos_];
    if (pos_ + n + 1 > table_.size()) return false;
    start_ = pos_;
    keys_.clear();
    for (std::size_t i = pos_ + 1; i < pos_ + n;) {
      if (table_[i] == 0 && i + 1 < pos_ + n) {
        keys_.push_back({0, table_[i + 1]});
        i += 2;
      } else {
        keys_.push_back({table_[i], 0});
        i += 1;
      }
    }
    pos_ += n + 1;
    return true;
  }
  const std::vector<TableKey>& Keys() const { return keys_; }
  std::size_t CommandOffset() const { return pos_ - 1; }
  std::size_t Start() const { return start_; }
  // Offset of the end byte once Next() returned false.
  std::size_t End() const { return pos_; }

 private:
  const std::vector<std::uint8_t>& table_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;
  std::vector<TableKey> keys_;
};

bool SameKey(TableKey a, TableKey b, std::size_t index, bool fold) {
  if (fold && index > 0) return FoldLetter(a) == FoldLetter(b);
  return a == b;
}

// How `entry` relates to `typed`.
enum class Match { kNone, kExact, kTypedIsPrefix, kEntryIsPrefix };

Match Compare(const std::vector<TableKey>& entry,
              const std::vector<TableKey>& typed, bool fold) {
  std::size_t common = std::min(entry.size(), typed.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!SameKey(entry[i], typed[i], i, fold)) return Match::kNone;
  }
  if (entry.size() == typed.size()) return Match::kExact;
  return typed.size() < entry.size() ? Match::kTypedIsPrefix
                                     : Match::kEntryIsPrefix;
}

std::vector<TableKey> KeysOf(const std::vector<KeyCode>& keys) {
  std::vector<TableKey> out;
  out.reserve(keys.size());
  for (KeyCode k : keys) out.push_back(KeyOf(k));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeKey(KeyCode key) {
  TableKey k = KeyOf(key);
  if (k.ch != 0) return {k.ch};
  return {0, k.scan};
}

std::vector<std::uint8_t> EncodeKeyTable(const KeyBinding* rows, std::size_t count) {
  std::vector<std::uint8_t> table;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::uint8_t> keys = EncodeKey(rows[i].first);
    if (rows[i].second != 0) {
      const std::vector<std::uint8_t> second = EncodeKey(rows[i].second);
      keys.insert(keys.end(), second.begin(), second.end());
    }
    table.push_back(static_cast<std::uint8_t>(keys.size() + 1));
    table.insert(table.end(), keys.begin(), keys.end());
    table.push_back(rows[i].command);
  }
  table.push_back(0);
  return table;
}

CommandProcessor::CommandProcessor(std::vector<std::uint8_t> table,
                                   std::size_t capacity, std::uint16_t options)
    : StatusHolder(0),
      table_(std::move(table)),
      capacity_(capacity),
      options_(options) {
  // Keep exactly one end byte after the last entry, whatever was passed.
  EntryWalker walker(table_);
  while (walker.Next()) {
  }
  table_.resize(walker.End());
  table_.push_back(0);
}

int CommandProcessor::Lookup(const std::vector<KeyCode>& keys) const {
  if (keys.empty()) return kNeedMore;
  const bool fold = (options_ & kOptCtrlLetters) != 0;
  std::vector<TableKey> typed = KeysOf(keys);
  bool prefix = false;
  EntryWalker walker(table_);
  while (walker.Next()) {
    switch (Compare(walker.Keys(), typed, fold)) {
      case Match::kExact:
        return table_[walker.CommandOffset()];
      case Match::kTypedIsPrefix:
        prefix = true;
        break;
      default:
        break;
    }
  }
  return prefix ? kNeedMore : 0;
}

StatusCode CommandProcessor::AddKeyBinding(CommandCode command, KeyCode first,
                                           KeyCode second) {
  std::vector<KeyCode> keys{first};
  if (second != 0) keys.push_back(second);
  const bool fold = (options_ & kOptCtrlLetters) != 0;
  std::vector<TableKey> wanted = KeysOf(keys);

  EntryWalker walker(table_);
  while (walker.Next()) {
    switch (Compare(walker.Keys(), wanted, fold)) {
      case Match::kExact:
        table_[walker.CommandOffset()] = command;
        return 0;
      case Match::kTypedIsPrefix:
      case Match::kEntryIsPrefix:
        ReportError(status::kKeyClash);  // a prefix of, or prefixed by, another entry
        return status::kKeyClash;
      case Match::kNone:
        break;
    }
  }

  std::vector<std::uint8_t> entry;
  for (KeyCode k : keys) {
    std::vector<std::uint8_t> bytes = EncodeKey(k);
    entry.insert(entry.end(), bytes.begin(), bytes.end());
  }
  entry.insert(entry.begin(), static_cast<std::uint8_t>(entry.size() + 1));
  entry.push_back(command);
  if (table_.size() + entry.size() > capacity_) {
    ReportError(status::kKeyTableFull);
    return status::kKeyTableFull;
  }
  table_.insert(table_.end() - 1, entry.begin(), entry.end());
  return 0;
}

CommandCode CommandProcessor::GetCommand() {
  std::vector<KeyCode> keys;
  for (;;) {
    KeyPress press = ReadKeyPress();
    if (IsMousePseudoKey(press.key) && !mouse_commands_) continue;
    if (IsWheel(press.key)) {
      // A notch is three Up or Down keys, whatever they are bound to; it
      // means nothing inside a two-key sequence.
      if (!keys.empty()) continue;
      const KeyPress step{press.key == keys::kWheelUp ? keys::kUp : keys::kDown, 0, 0};
      for (int i = 1; i < kWheelSteps; ++i) UnreadKey(step);
      press = step;
    }
    last_key_ = press;
    keys.push_back(press.key);
    int found = Lookup(keys);
    if (found == kNeedMore) continue;
    if (found > 0) return static_cast<CommandCode>(found);
    if (keys.size() == 1 && IsPlainCharacter(press.key)) return cmdChar;
    return cmdNone;
  }
}

std::string CommandProcessor::TakePendingString() {
  std::string text = std::move(pending_);
  pending_.clear();
  pending_set_ = false;
  return text;
}

void CommandProcessor::SetPendingString(std::string text) {
  pending_ = std::move(text);
  pending_set_ = true;
}

}  // namespace fvx
