// The printed copy of the log. Lines go to the printer's queue and the
// logging goes on at once; a printer out of paper or switched off asks the
// operator at a moment when nothing is being typed, instead of holding up
// the contest: the contact is already safe in the log when it is printed.
#include "app/conveniences.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// News from the printer: a line printed (nothing to do here) or printing
// stopped. The question is not asked from here, in the middle of whatever
// the operator types: the logging form's untouched field ends for it.
void PrinterNews(Program& p) {
  p.dev.printer->TakeNews();
  if (p.dev.printer->Stalled()) p.form.newsForField = true;
}

// The question, for as long as the printer stands still. What was waiting
// gets its rows, colours and cursor back; (A) drops the queue and switches
// the printer off.
void AskWhileStalled(Program& p) {
  Printer& printer = *p.dev.printer;
  const KeptColour colour(p);
  const CursorState cursor = p.screen.cells.cursor;
  std::string row24(2 * kCols, ' '), row25(2 * kCols, ' ');
  GetCells(p, 24, 1, row24);
  GetCells(p, 25, 1, row25);
  bool off = false;
  while (printer.Stalled()) {
    UseColour(p, Colour::kPrompt);
    int16_t answer = 0;
    AskKey(p, "Printer not ready.",
           "Check printer and push " + kEnterSymbol + " ENTER to try again or (A) to abort. ", "",
           "Aa\r", answer);
    if (answer == 3) {
      printer.Retry();
    } else {
      printer.Drop();
      off = true;
    }
  }
  PutCells(p, 24, 1, row24);
  PutCells(p, 25, 1, row25);
  p.screen.cells.cursor = cursor;
  if (off) {
    p.switches.printerOn = false;
    UseColour(p, Colour::kPrompt);
    Blank(p, 1, 71, 3);
  }
}

std::string LogLines(size_t n) { return std::to_string(n) + (n == 1 ? " log line" : " log lines"); }

// Shows how many lines are left while they print. (L) or Esc leaves them;
// a printer that stands still asks.
void WaitForPrinter(Program& p) {
  Printer& printer = *p.dev.printer;
  size_t shown = 0;
  for (;;) {
    const size_t left = printer.Waiting();
    if (left == 0) return;
    if (printer.Stalled()) {
      AskWhileStalled(p);
      shown = 0;
      continue;
    }
    if (left != shown) {
      shown = left;
      UseColour(p, Colour::kPrompt);
      Blank(p, 24, 1, 80);
      WriteAt(p, 24, 1, "Printing, " + LogLines(left) + " to go.");
      Blank(p, 25, 1, 80);
      WriteAt(p, 25, 1, "Push (L) to leave them unprinted. ");
      ShowCursor(p, true);
    }
    if (std::optional<Key> k = p.dev.keyboard->Read()) {
      if (k->extended || (k->code != 'L' && k->code != 'l' && k->code != kEsc)) {
        Alert(p, Beep::kError);
        continue;
      }
      return;
    }
    // The printer's news (a line printed) comes through its source.
    if (p.dev.events && p.dev.events->Dispatch() > 0) continue;
    p.Present();
    p.dev.keyboard->Wait(1.0);
  }
}

}  // namespace

void WatchPrinter(Program& p) {
  if (!p.dev.printer || !p.dev.events) return;
  p.outside.eventSources.push_back(
      p.dev.events->Add(p.dev.printer->NewsFd(), [&p] { PrinterNews(p); }));
}

void AskPrinterNotReady(Program& p) {
  Printer* printer = p.dev.printer;
  // A key typed ahead belongs to the field that comes next; the question
  // waits for the next quiet moment.
  if (!printer || !printer->Stalled() || p.dev.keyboard->KeyWaiting()) return;
  AskWhileStalled(p);
}

void PrintLogLine(Program& p, const std::string& line) {
  if (p.switches.printerOn) p.dev.printer->Queue(line);
}

void FinishPrinting(Program& p) {
  Printer* printer = p.dev.printer;
  if (!printer || printer->Waiting() == 0) return;
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p,
         LogLines(printer->Waiting()) + " not yet printed (" + p.logbook.contestName +
             ".DT5 has them).",
         "Push " + kEnterSymbol + " ENTER to wait for the printer or (L) to leave them. ", "",
         "Ll\r", answer);
  if (answer == 3) WaitForPrinter(p);
  // Left (or all printed): nothing more goes out, and the end comes at once.
  printer->Drop();
}

}  // namespace kelvor
