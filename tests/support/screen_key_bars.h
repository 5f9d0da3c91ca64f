// Every screen's key bar, each drawn from its screen's command table.
#pragma once
#include <vector>

#include "app/commands.h"
#include "app/dispatcher.h"
#include "app/setup_prompts.h"
#include "screens/morse/morse.h"
#include "screens/review/grid_map.h"
#include "screens/review/log_review.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/key_bar.h"

namespace kelvor::test {

struct NamedKeyBar {
  const char* screen;
  const KeyBar& bar;
};

inline std::vector<NamedKeyBar> ScreenKeyBars() {
  return {
      {"logging", LoggingKeyBar()},
      {"start-up", StartupKeyBar()},
      {"log browser", BrowserKeyBar()},
      {"schedule list", ScheduleListKeyBar()},
      {"schedule form", ScheduleFormKeyBar()},
      {"map", MapKeyBar()},
      {"message editor", MessageEditorKeyBar()},
      {"message choice", MessageChoiceKeyBar()},
      {"help only", HelpOnlyKeyBar()},
      {"operator sign-in", OperatorKeyBar()},
  };
}

}  // namespace kelvor::test
