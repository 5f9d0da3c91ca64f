// Code page 437, the character set of every text inside the program, and
// Unicode, the character set of the terminal. Only the renderer and the key
// decoder cross between the two.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvor {

// The Unicode code point of a code page 437 byte, read as a glyph: the
// control range 1..31 and 127 have glyphs too (17 is the left pointer of
// the Enter symbol). Byte 0 reads as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// Appends the UTF-8 form of a code page 437 byte.
void AppendCp437AsUtf8(uint8_t byte, std::string& out);

// Appends the UTF-8 form of any code point.
void AppendUtf8(char32_t codePoint, std::string& out);

// The printable code page 437 byte (32..126, 128..255) of a typed code
// point; nothing for code points the code page does not have.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace kelvor
