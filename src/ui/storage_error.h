// A keyed-file status shown to the operator.
#pragma once
#include <cstdint>

namespace kelvor {
class Program;

// The status's message on row 24; waits for Enter.
void ShowStorageError(Program& p, int16_t status);
}  // namespace kelvor
