// A screen's commands, one row a key: its key bar, its dispatch and the
// help file's check all read the same rows, so a key is defined once. The
// rows live beside their handlers, on the handlers' floor; the bar is drawn
// here from the rows without their handlers (CommandKey).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

namespace kelvor {

// What a key's cell on the bar shows after the key's digit.
enum class CellText : uint8_t {
  kLabel,
  kLabelWithRotator,    // the label while a rotator is connected, else blanks
  kLabelOnServer,       // the label while the contest is on a server, else blanks
  kMessageDescription,  // the description of the key's stored message
};

// What the bar and the help file know of a key: its field exit code
// (exitcode::F, CtrlF or AltF), its label (at most 6 characters) and the
// help topic that tells of it. F1's topic is empty on a screen whose fields
// each have a topic of their own: F1 shows the field's.
struct CommandKey {
  int16_t key;
  std::string_view label;
  std::string_view help;
  CellText text = CellText::kLabel;
};

// One row of a screen's table: the key and what it does.
template <class Handler>
struct Command : CommandKey {
  Handler run;
};

// The row of a key; null when the key has no command on the screen.
template <class Rows>
constexpr auto FindCommand(const Rows& rows, int16_t key) -> decltype(&*std::begin(rows)) {
  for (const auto& row : rows)
    if (row.key == key) return &row;
  return nullptr;
}

// The rows without their handlers, for the bar.
template <class Handler, size_t N>
constexpr std::array<CommandKey, N> KeysOf(const std::array<Command<Handler>, N>& rows) {
  std::array<CommandKey, N> keys{};
  for (size_t i = 0; i < N; ++i) keys[i] = rows[i];
  return keys;
}

// Ten rows, the function keys from `first` on, each labelled with the
// description of its stored message and doing the same.
template <class Handler>
constexpr std::array<Command<Handler>, 10> MessageRows(int16_t first, std::string_view help,
                                                       Handler run) {
  std::array<Command<Handler>, 10> rows{};
  for (int16_t i = 0; i < 10; ++i)
    rows[size_t(i)] = {{int16_t(first + i), "", help, CellText::kMessageDescription}, run};
  return rows;
}

template <class Row, size_t N, size_t M>
constexpr std::array<Row, N + M> Join(const std::array<Row, N>& a, const std::array<Row, M>& b) {
  std::array<Row, N + M> rows{};
  for (size_t i = 0; i < N; ++i) rows[i] = a[i];
  for (size_t i = 0; i < M; ++i) rows[N + i] = b[i];
  return rows;
}

// Whether a table's keys suit the bars it is shown on, the ten keys from
// each of `firsts` (exitcode::kF1, kCtrlF1, kAltF1): every key in one of
// them and none twice, labels that fit a cell, no label on a cell that
// shows a description, and a topic for every key but F1 (F1 in the first
// cell of a bar, that is).
constexpr bool KeysFit(std::span<const CommandKey> keys, std::initializer_list<int16_t> firsts) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const CommandKey& k = keys[i];
    bool onBar = false, firstCell = false;
    for (int16_t first : firsts) {
      onBar = onBar || (k.key >= first && k.key < first + 10);
      firstCell = firstCell || k.key == first;
    }
    if (!onBar || k.label.size() > 6) return false;
    if (k.text == CellText::kMessageDescription && !k.label.empty()) return false;
    if (k.help.empty() && !firstCell) return false;
    for (size_t j = 0; j < i; ++j)
      if (keys[j].key == k.key) return false;
  }
  return true;
}

}  // namespace kelvor
