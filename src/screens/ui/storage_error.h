// A keyed-file status shown to the operator.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

// The status's message on row 24; waits for Enter.
void ShowStorageError(Program& p, int16_t status);
// The message alone: with the contest on a server, status 20 names it.
std::string StorageErrorText(Program& p, int16_t status);
}  // namespace kelvor
