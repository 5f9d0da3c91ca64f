#include "app/digital_contacts.h"

#include <algorithm>
#include <cctype>

#include "app/digital_leftovers.h"
#include "app/dx_station.h"
#include "app/live_updates.h"
#include "app/station_status.h"
#include "base/digital/wsjtx_message.h"
#include "base/platform/udp_inbox.h"
#include "contest/core/band_plan.h"
#include "contest/core/bands.h"
#include "contest/core/calendar.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/logbook.h"
#include "screens/ui/colour.h"
#include "screens/ui/log_report.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/storage_message.h"

namespace kelvor {

namespace {

// Contacts remembered as done; older ones are forgotten (a repeat that
// late is still found a duplicate by the log).
constexpr size_t kRemembered = 10'000;
constexpr double kHeldRetrySeconds = 2;
constexpr double kServerRetrySeconds = 10;

// "K1ABC FN31", or the call alone where the grid is missing.
std::string Who(const DigitalContact& c) {
  const std::string grid = GetTrimmed(c.q.grid);
  return GetTrimmed(c.q.call) + (grid.empty() ? "" : " " + grid);
}

// "FN31": two field letters and two digits.
bool IsSquare(const std::string& s) {
  return s.size() == 4 && s[0] >= 'A' && s[0] <= 'R' && s[1] >= 'A' && s[1] <= 'R' &&
         std::isdigit(static_cast<unsigned char>(s[2])) &&
         std::isdigit(static_cast<unsigned char>(s[3]));
}

}  // namespace

void ListenToDigitalModeProgram(Program& p) {
  if (!p.dev.wsjtx || !p.dev.events) return;
  auto desk = std::make_shared<DigitalDesk>(p);
  UdpInbox* inbox = p.dev.wsjtx;
  p.outside.digitalSource = p.dev.events->Add(inbox->Descriptor(), [&p, desk, inbox] {
    // One contact a turn: a key typed meanwhile is echoed between them.
    if (desk->TakeNews(inbox->Take())) p.dev.events->Post(p.outside.digitalSource);
  });
  p.outside.eventSources.push_back(p.outside.digitalSource);
}

void DigitalContactsTick(Program& p) {
  if (p.outside.digitalSource != 0 && p.dev.events) p.dev.events->Post(p.outside.digitalSource);
}

bool DigitalDesk::TakeNews(const std::deque<std::string>& datagrams) {
  if (ready_.empty()) problemShown_ = false;  // news of its own
  for (const std::string& d : datagrams) Take(d);
  const double now = p_.dev.clock->Seconds();
  for (std::vector<Waiting>* list : {&alone_, &retries_}) {
    for (auto it = list->begin(); it != list->end();) {
      if (it->due <= now) {
        ready_.push_back(std::move(*it));
        it = list->erase(it);
      } else {
        ++it;
      }
    }
  }
  if (ready_.empty()) return false;
  const Waiting w = std::move(ready_.front());
  ready_.pop_front();
  Handle(w);
  return !ready_.empty();
}

void DigitalDesk::Take(std::string_view datagram) {
  // Anything that is not a contact is dropped without a word.
  const std::optional<WsjtxMessage> m = ReadWsjtxMessage(datagram);
  if (!m) return;
  if (m->type == wsjtx::kStatus) {
    programId_ = m->id;
    const char band =
        AntennaFor(int64_t(m->status.dialHz), p_.options.transverters, p_.form.entry.band).band;
    if (band != band_) {
      band_ = band;
      MarkAgain();
    }
    return ShowStatus(m->status);
  }
  if (m->type == wsjtx::kDecode) return MarkDecoded(*m);
  const std::optional<DigitalContact> c = ContactOf(p_, *m);
  if (!c) return;
  const std::string key = c->Key(), content = c->Content();
  if (Seen(content)) return;
  if (m->type == wsjtx::kQsoLogged) {
    auto same = [&](const Waiting& w) { return w.contact.Content() == content; };
    if (std::none_of(alone_.begin(), alone_.end(), same))
      alone_.push_back({*c, p_.dev.clock->Seconds() + kPairSeconds});
    return;
  }
  // Its Logged ADIF came: that is the contact.
  std::erase_if(alone_, [&](const Waiting& w) { return w.contact.Key() == key; });
  Remember(content);
  ready_.push_back({*c});
}

void DigitalDesk::Handle(const Waiting& w) {
  const DigitalContact& c = w.contact;
  Remember(c.Content());  // a QSO Logged that stayed alone, from now on
  if (!c.problem.empty()) return KeepForHand(c, c.problem);
  const LogReport r = LogContact(p_.logbook, c.q, c.details);
  switch (r.outcome) {
    case LogOutcome::kLogged: {
      RedrawCounts(p_, true, r.newSquare);
      TellContact(p_, c.q);
      MarkAgain(&c.q);
      if (!c.leftOut.empty()) return KeptInPart(c);
      const std::string station = GetText(p_.config.stationGrid);
      if (c.otherOwnGrid.empty())
        Say(Who(c) + " logged from " + c.program, false);
      else
        Say(Who(c) + " logged from " + c.program + " in station grid " + station + ", not " +
                c.otherOwnGrid,
            true);
      return;
    }
    case LogOutcome::kDuplicate:
      Say(Who(c) + " from " + c.program + " not logged: a duplicate of " +
              FormatDateTime(r.stored.date, "/", datetime::kDay) + " " +
              FormatDateTime(r.stored.time, ":", datetime::kHhmm),
          true);
      return;
    case LogOutcome::kRefused:
      return KeepForHand(c, "the log cannot hold it");
    case LogOutcome::kHeld:
      return Retry(w, kHeldRetrySeconds, "another station holds a record");
    case LogOutcome::kFailed:
      break;
  }
  if (r.serverLost) return Retry(w, kServerRetrySeconds, "the server cannot be reached");
  // A log text that cannot be written ends the run whichever way in; a
  // contact that never reached the log waits to be logged by hand; one in
  // the log whose counts were lost ends the run as from the form.
  FailOnLogText(p_, r.status);
  if (!r.countsLost) return KeepForHand(c, StorageMessage(r.status));
  ShowLogFailure(p_, r);
}

void DigitalDesk::KeepForHand(const DigitalContact& c, const std::string& why) {
  const std::string file = LeftoversFileName(p_);
  const bool kept = KeepForLoggingByHand(p_, c.adif);
  Say(Who(c) + " from " + c.program + " not logged: " + why +
          (kept ? "; in " + file : "; " + file + " cannot be written"),
      true);
}

void DigitalDesk::KeptInPart(const DigitalContact& c) {
  const std::string file = LeftoversFileName(p_);
  const std::string note = "logged without what was not sound: " + c.leftOut;
  const bool kept = KeepForLoggingByHand(p_, WithNote(c.adif, note));
  Say(Who(c) + " logged from " + c.program + "; " + c.leftOut +
          (kept ? " (record in " + file + ")" : "; " + file + " cannot be written"),
      true);
}

void DigitalDesk::Retry(const Waiting& w, double seconds, const std::string& why) {
  retries_.push_back({w.contact, p_.dev.clock->Seconds() + seconds, true});
  if (!w.told) Say(Who(w.contact) + " from " + w.contact.program + " waits: " + why, true);
}

void DigitalDesk::Remember(const std::string& key) {
  if (!seen_.insert(key).second) return;
  seenOrder_.push_back(key);
  if (seenOrder_.size() > kRemembered) {
    seen_.erase(seenOrder_.front());
    seenOrder_.pop_front();
  }
}

void DigitalDesk::ShowStatus(const StatusFields& s) {
  // Sent again on every key typed in the program's call box and with
  // every change there: the line is written when the station changes.
  const std::string call = s.dxCall.substr(0, 10);
  std::string grid = s.dxGrid.substr(0, 4);
  for (char& c : grid) c = char(std::toupper(static_cast<unsigned char>(c)));
  // A square the operator has not finished typing is no square yet.
  if (!IsSquare(grid)) grid.clear();
  if (call.empty()) {
    shownStatus_.clear();
    return;
  }
  std::string upper = call;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  CheckCall(upper);
  if (upper.empty()) return;
  const std::string shown = upper + "/" + grid + "/" + band_;
  if (shown == shownStatus_) return;
  shownStatus_ = shown;
  WriteRow24(DxStationLine(p_, upper, grid, band_));
}

void DigitalDesk::MarkDecoded(const WsjtxMessage& m) {
  if (!p_.options.wsjtxHighlight || !p_.dev.wsjtx) return;
  programId_ = m.id;
  // "CQ K1ABC FN31", "W1AW K1ABC FN31", "K1ABC W1AW -07": the calls are
  // the words a typed call would be; a grid at the end is its sender's,
  // the call before it.
  std::vector<std::string> words;
  for (size_t at = 0; at < m.decoded.size();) {
    const size_t end = std::min(m.decoded.find(' ', at), m.decoded.size());
    if (end > at) words.push_back(m.decoded.substr(at, end - at));
    at = end + 1;
  }
  std::string grid;
  if (words.size() >= 2 && words.back() != "RR73" && IsSquare(words.back())) grid = words.back();
  for (size_t i = 0; i < words.size(); ++i) {
    std::string call = words[i];
    if (call.size() > 2 && call.front() == '<' && call.back() == '>')
      call = call.substr(1, call.size() - 2);
    CheckCall(call);
    if (call.empty() || call.size() > 10) continue;
    Marked& marked = marked_[call];
    if (!grid.empty() && i + 2 == words.size()) marked.grid = grid;
    MarkCall(call, marked);
  }
}

void DigitalDesk::MarkCall(const std::string& call, Marked& marked) {
  Mark now = Mark::kNone;
  if (BandIndex(band_) >= 0) {
    const DxStation d = CheckDxStation(p_, call, marked.grid, band_);
    if (d.duplicate)
      now = Mark::kDuplicate;
    else if (!marked.grid.empty() && d.newSquare)
      now = Mark::kNewGrid;
  }
  if (now == marked.mark) return;
  marked.mark = now;
  std::optional<HighlightColour> colour;
  if (now == Mark::kDuplicate) colour = kDuplicateColour;
  if (now == Mark::kNewGrid) colour = kNewGridColour;
  p_.dev.wsjtx->Reply(HighlightDatagram(programId_, call, colour));
}

void DigitalDesk::MarkAgain(const QsoRecord* logged) {
  if (!p_.options.wsjtxHighlight || !p_.dev.wsjtx) return;
  // A contact changes only its call's colour and its square's.
  const std::string call = logged ? GetTrimmed(logged->call) : "";
  const std::string grid = logged ? GetTrimmed(logged->grid) : "";
  for (auto& [c, marked] : marked_) {
    if (logged && c != call && marked.grid != grid) continue;
    if (marked.mark != Mark::kNone || !marked.grid.empty()) MarkCall(c, marked);
  }
}

void DigitalDesk::Say(const std::string& text, bool problem) {
  // A problem stays in view over the good news that came with it.
  if (problemShown_ && !problem) return;
  problemShown_ = problemShown_ || problem;
  WriteRow24(text);
}

void DigitalDesk::WriteRow24(const std::string& text) {
  const CursorState cursor = p_.screen.cells.cursor;
  const KeptColour colour(p_);
  UseColour(p_, Colour::kPrompt);
  std::string line = text.substr(0, 80);
  line.resize(80, ' ');
  WriteAt(p_, 24, 1, line);
  p_.screen.cells.cursor = cursor;
}

}  // namespace kelvor
