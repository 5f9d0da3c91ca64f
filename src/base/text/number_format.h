// Fixed numeric formats: right-aligned, optional thousands commas, fixed
// decimals; a number too wide is written in full after a "%".
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
// An integer's digits, with a comma before each group of three if asked.
std::string IntText(int64_t value, bool commas = false);
// An integer right-aligned in width characters, with commas if asked.
std::string FormatInt(int64_t value, int width, bool commas = false);
// A number with `decimals` decimals right-aligned in width characters
// (width counts the point and decimals), as "####.#####" does.
std::string FormatFixed(double value, int width, int decimals);
}  // namespace kelvor
