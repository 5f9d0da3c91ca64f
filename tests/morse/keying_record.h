// Reading back what the simulated keying line and screen recorded.
#pragma once
#include <string>
#include <vector>

#include "base/platform/devices.h"
#include "base/platform/sim/sim_platform.h"

namespace kelvor::test {

// One key-down spell of the line.
struct Element {
  double down;
  double up;
};

// The spells of the line: repeated writes of the same level (every pause
// ends by writing key-up) are not edges.
std::vector<Element> Elements(const std::vector<sim::Edge>& edges);

// The text the elements spell at a speed whose dit and spacing unit are
// given: one blank for every 4 units of spacing beyond a character gap.
std::string Decode(const std::vector<Element>& elements, double dit, double u);

// A display that keeps row 25 and the cursor at every refresh: the program
// refreshes once before each character it sends.
class RecordingDisplay : public Display {
 public:
  struct Frame {
    std::string row24;
    std::string row25;
    int cursorRow;
    int cursorCol;
  };
  void Refresh(const TextScreen& screen) override {
    frames.push_back({screen.RowText(24), screen.RowText(25), screen.cursor.row, screen.cursor.col});
  }
  int VideoMode() override { return 3; }
  std::vector<Frame> frames;
};

}  // namespace kelvor::test
