// The printed copy of the log. Lines go to the printer's queue and the
// logging goes on at once; a printer out of paper or switched off asks the
// operator when the logging screen next waits, instead of holding up the
// contest: the contact is already safe in the log when it is printed.
#include "app/conveniences.h"
#include "ui/ask_key.h"
#include "ui/colour.h"
#include "ui/draw_box.h"
#include "ui/screen_io.h"

namespace kelvor {

namespace {

// News from the printer: while it stands still, the question. The field
// that was waiting gets its rows, colours and cursor back.
void PrinterNews(Program& p) {
  Printer& printer = *p.dev.printer;
  printer.TakeNews();
  if (!printer.Stalled()) return;
  const ColourState colour = p.colour;
  const CursorState cursor = p.screen.cursor;
  std::string row24(2 * kCols, ' '), row25(2 * kCols, ' ');
  GetCells(p, 24, 1, row24);
  GetCells(p, 25, 1, row25);
  bool off = false;
  while (printer.Stalled()) {
    UseColour(p, 3);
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
  p.colour = colour;
  p.screen.cursor = cursor;
  if (off) {
    p.printerOn = false;
    UseColour(p, 3);
    Blank(p, 1, 71, 3);
    p.colour = colour;
  }
}

}  // namespace

void WatchPrinter(Program& p) {
  if (!p.dev.printer || !p.dev.events) return;
  p.eventSources.push_back(p.dev.events->Add(p.dev.printer->NewsFd(), [&p] { PrinterNews(p); }));
}

void PrintLogLine(Program& p, const std::string& line) {
  if (p.printerOn) p.dev.printer->Queue(line);
}

}  // namespace kelvor
