// The ten stored messages in the configuration record and the text rules
// around them: placeholders, the editor's three lines, storing and loading.
// Pure string work, no screen.
#pragma once
#include <array>
#include <string>

#include "contest/core/message_slots.h"
#include "contest/core/records.h"

namespace kelvor {

constexpr int kEditorLineWidth = 38;

// A slot counts as empty when its description is all blanks.
bool SlotEmpty(const ContestConfig& c, int k);

// ":1" .. ":4" replaced by values[0..3] (trailing blanks removed), each at
// its first occurrence only, in that order.
std::string ExpandPlaceholders(std::string message, const std::array<std::string, 4>& values);

// The kSlotWidth characters stored for description d and lines l1..l3: the lines
// without trailing blanks, joined by a blank unless a line is full.
std::string ComposeSlot(const std::string& d, const std::string& l1, const std::string& l2,
                        const std::string& l3);

// A stored text spread over the editor's lines (the last blank at or after
// position 20 of each 38 ends a line; without one the line is cut at 38).
void SplitMessage(const std::string& text, std::string& l1, std::string& l2, std::string& l3);

// Word wrap of a line that filled up: when its 38th character is not a
// blank, its last blank is at position 20 or later and next is empty, the
// last word moves to next and true is returned.
bool WrapLine(std::string& line, std::string& next);

}  // namespace kelvor
