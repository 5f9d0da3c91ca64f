#pragma once

namespace kelvor {
class Program;
// kind 1: the error beep; kind 2: the schedule alarm.
void Alert(Program& p, int kind);
}  // namespace kelvor
