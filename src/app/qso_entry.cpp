// The logging screen's form: band, mode, call, date, time and grid, one
// contact after another, in the form's own entry record.
#include "app/qso_entry.h"

#include <optional>

#include "app/band_claim.h"
#include "app/clock_check.h"
#include "app/commands.h"
#include "app/conveniences.h"
#include "app/dispatcher.h"
#include "app/duplicate_search.h"
#include "app/exchange_fields.h"
#include "app/contact_origin.h"
#include "app/log_entry.h"
#include "app/radio.h"
#include "app/startup.h"
#include "app/station_status.h"
#include "contest/core/calendar.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "contest/core/program_exit.h"
#include "contest/core/serial_numbers.h"
#include "contest/core/zero_padded.h"
#include "screens/bearing/bearing.h"
#include "screens/review/contact_form.h"
#include "screens/stations/history_fill.h"
#include "screens/stations/partial_check.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

enum class Step {
  kNewEntry,
  kBand,
  kMode,
  kCall,
  kDate,
  kTime,
  kGrid,
  kLogPrompt,
  // The exchange of a distance-scored contest.
  kReportReceived,
  kSerialReceived,
  kReportSent,
  kSerialSent,
};

// Right of the ten-character call field.
constexpr int kDuplicateMarkColumn = 19;

bool IsCommand(int16_t code) { return exitcode::IsFunctionKey(code); }

// The space bar's modes: DIG too while a digital-mode program logs beside
// the form.
ModeCycle FormModes(const Program& p) {
  ModeCycle cycle = ModeCycle::Standard();
  if (p.dev.wsjtx) cycle.Add(mode::kDig);
  return cycle;
}

class EntryForm {
 public:
  explicit EntryForm(Program& p)
      : p_(p),
        rules_(RulesOf(p.config)),
        exchange_(rules_.distanceScoring),
        partial_(p),
        known_(KnownStationsOn(p)),
        bearing_(known_ || rules_.distanceScoring) {}
  [[noreturn]] void Run();

 private:
  QsoRecord& q() { return p_.form.entry; }
  void NewEntry();
  Step Band();
  Step Mode();
  Step Call();
  Step Date();
  Step Time();
  Step Grid();
  Step LogPrompt();
  Step ExchangeStep(ExchangeField f, Step here, Step next, Step up);
  // The exchange's offers for the entry as it stands: the report by mode
  // and the band's next serial, unless typed in this entry.
  void OfferExchange();
  // The field's look here: with the exchange the date and time stand on
  // the call's row and the locator after the received serial.
  FormFieldLook LookHere(FormField f) const;

  // The field's edit from `initial`; `extraFlags` are added to its own.
  int16_t Edit(const FormFieldLook& look, const std::string& initial, std::string& text,
               int16_t extraFlags = 0, const FieldWatch& watch = {});
  int16_t Edit(FormField f, const std::string& initial, std::string& text, int16_t extraFlags = 0,
               const FieldWatch& watch = {}) {
    return Edit(LookHere(f), initial, text, extraFlags, watch);
  }
  // The text of an accepted edit taken into the entry by the field's rule:
  // true, or the beep (the stored value shown again) and false.
  bool Take(FormField f, const std::string& text);
  // Esc, Up, command keys and the rest; `up` is where Up leads.
  Step NotAccepted(int16_t code, Step here, Step up, const std::string& text);
  void ShowStored(Step field);
  void Show(FormField f);
  void ShowMode(int mode);
  // "DUPE" right of the call when the log has the call on the entry's band.
  void ShowDuplicateMark(const std::string& call);

  Program& p_;
  const LoggingRules& rules_;
  const bool exchange_;  // report, serial and locator are exchanged
  Exchange typed_;
  // Fields of the exchange the operator typed in this entry (the rest
  // follow the mode and band).
  bool reportTyped_ = false, serialSentTyped_ = false;
  SerialNumbers serials_;
  bool gridVisited_ = false;
  int workingMode_ = 0;
  // Text typed but not accepted when a command key ended the edit, and the
  // stored value the field had started from.
  struct Kept {
    std::string typed, stored;
  };
  std::optional<Kept> kept_;
  std::string startedFrom_;  // the stored value of the last field edited
  bool followRadio_ = true;  // band and mode come from the radio until typed
  // With the known stations: the partial check while the call is typed,
  // the history's text on row 25, the bearing on row 22.
  PartialCheckPanel partial_;
  const bool known_;
  // Row 22 follows the grid as it is typed (also where contacts score by
  // their distance).
  const bool bearing_;
  std::string historyText_;
  bool typedInEntry_ = false;  // a key was pressed since the entry began
  // The seconds of the moment the entry was stamped, while its date and
  // time are still the stamp's; -1 not known.
  int Seconds() const;
  int stampSeconds_ = -1;
  int32_t stampDate_ = 0;
  int16_t stampTime_ = 0;
};

int EntryForm::Seconds() const {
  const QsoRecord& e = p_.form.entry;
  return e.date == stampDate_ && e.time == stampTime_ ? stampSeconds_ : -1;
}

void EntryForm::Run() {
  if (exchange_) {
    DrawExchangeLabels(p_);
    // Without the log text the numbers would start again from 001.
    if (const int16_t status = serials_.Read(p_.logbook); status != status::kOk) {
      ReportStorageFailure(p_, status);
      ShutDown(p_);
    }
  }
  Step step = Step::kNewEntry;
  for (;;) {
    Step next = step;
    switch (step) {
      case Step::kNewEntry:
        NewEntry();
        next = Step::kBand;
        break;
      case Step::kBand: next = Band(); break;
      case Step::kMode: next = Mode(); break;
      case Step::kCall: next = Call(); break;
      case Step::kDate: next = Date(); break;
      case Step::kTime: next = Time(); break;
      case Step::kGrid: next = Grid(); break;
      case Step::kLogPrompt: next = LogPrompt(); break;
      case Step::kReportReceived:
        next = ExchangeStep(ExchangeField::kReportReceived, step, Step::kSerialReceived,
                            Step::kSerialSent);
        break;
      case Step::kSerialReceived:
        next =
            ExchangeStep(ExchangeField::kSerialReceived, step, Step::kGrid, Step::kReportReceived);
        break;
      case Step::kReportSent:
        next = ExchangeStep(ExchangeField::kReportSent, step, Step::kSerialSent, Step::kTime);
        break;
      case Step::kSerialSent:
        next = ExchangeStep(ExchangeField::kSerialSent, step, Step::kReportReceived,
                            Step::kReportSent);
        break;
    }
    // Arriving in the mode field from elsewhere starts from the stored mode.
    if (next == Step::kMode && step != Step::kMode) workingMode_ = q().mode;
    step = next;
  }
}

void EntryForm::NewEntry() {
  TakeStationChange(p_);
  SetText(q().stationGrid, GetText(p_.config.stationGrid));
  SetText(q().stationState, GetText(p_.config.stationState));
  SetText(q().call, "");
  SetText(q().grid, "");
  q().date = 0;
  q().time = 0;
  stampSeconds_ = -1;
  UseColour(p_, Colour::kValue);
  gridVisited_ = false;
  followRadio_ = true;
  if (known_) ClearHistoryText(p_, historyText_);
  if (bearing_) ShowGridBearing(p_, "");
  typedInEntry_ = false;
  Blank(p_, 19, 8, 14);
  Blank(p_, 19, 28, 3);
  Blank(p_, 20, 8, 14);
  Blank(p_, 21, 8, 28);
  if (exchange_) {
    DrawExchangeLabels(p_);
    UseColour(p_, Colour::kValue);
    typed_.reportReceived.clear();
    typed_.serialReceived = 0;
    typed_.locator.clear();
    reportTyped_ = serialSentTyped_ = false;
    OfferExchange();
  }
}

void EntryForm::ShowDuplicateMark(const std::string& call) {
  QsoRecord typed = q();
  SetText(typed.call, call);
  const bool worked = !call.empty() && WorkedOnBand(p_, typed);
  const KeptColour colour(p_);
  UseColour(p_, worked ? Colour::kPrompt : Colour::kValue);
  WriteAt(p_, 20, kDuplicateMarkColumn, worked ? "DUPE" : "    ");
}

void EntryForm::OfferExchange() {
  if (!reportTyped_) typed_.reportReceived = ReportFor(q().mode);
  // The report sent stays as the last contact had it, but not across a
  // change between RS and RST.
  if (typed_.reportSent.size() != ReportFor(q().mode).size())
    typed_.reportSent = ReportFor(q().mode);
  if (!serialSentTyped_) {
    int32_t serial = 0;
    if (serials_.Offer(p_.logbook, q().band, serial) != status::kOk)
      p_.form.keyBarNote = "No serial number from the server: type the number to send (Up).";
    typed_.serialSent = serial;
  }
  UseColour(p_, Colour::kValue);
  for (ExchangeField f : {ExchangeField::kReportReceived, ExchangeField::kSerialReceived,
                          ExchangeField::kReportSent, ExchangeField::kSerialSent})
    ShowExchangeField(p_, f, typed_);
}

FormFieldLook EntryForm::LookHere(FormField f) const {
  FormFieldLook look = LookOf(f);
  if (!exchange_) return look;
  if (f == FormField::kDate || f == FormField::kTime) look.row = 20;
  if (f == FormField::kGrid) {
    const ExchangeLook& at = LookOf(ExchangeField::kLocator);
    look.col = at.col;
    look.width = at.width;
    look.helpKey = at.helpKey;
  }
  return look;
}

void EntryForm::Show(FormField f) {
  if (!exchange_ || (f != FormField::kDate && f != FormField::kTime && f != FormField::kGrid)) {
    ShowFormField(p_, f, q());
    return;
  }
  const FormFieldLook look = LookHere(f);
  if (f == FormField::kGrid) {
    ShowExchangeField(p_, ExchangeField::kLocator, typed_);
    return;
  }
  WriteAt(p_, look.row, look.col,
          f == FormField::kDate ? FormatDateTime(q().date, "/", datetime::kDay)
                                : FormatDateTime(q().time, ":", datetime::kHhmm));
}

Step EntryForm::ExchangeStep(ExchangeField f, Step here, Step next, Step up) {
  if (f == ExchangeField::kReportReceived) gridVisited_ = true;
  const ExchangeLook& at = LookOf(f);
  const FormFieldLook look{at.row, at.col, at.width, 0, at.flags, at.list, at.helpKey};
  std::string text;
  const std::string shown = ExchangeText(f, typed_);
  const int16_t code = Edit(look, shown, text);
  if (code != exitcode::kEnter && code != exitcode::kDown) {
    UseColour(p_, Colour::kValue);
    ShowExchangeField(p_, f, typed_);
    return NotAccepted(code, here, up, text);
  }
  const bool taken = TakeExchangeField(f, text, rules_, typed_);
  UseColour(p_, Colour::kValue);
  ShowExchangeField(p_, f, typed_);
  if (!taken) {  // what was typed stays in the field
    Alert(p_, Beep::kError);
    kept_ = Kept{text, shown};
    return here;
  }
  if (text != shown) {
    if (f == ExchangeField::kReportReceived) reportTyped_ = true;
    if (f == ExchangeField::kSerialSent) serialSentTyped_ = true;
  }
  return next;
}

int16_t EntryForm::Edit(const FormFieldLook& look, const std::string& initial, std::string& text,
                        int16_t extraFlags, const FieldWatch& watch) {
  UseColour(p_, Colour::kValue);
  if (look.blank > 0) Blank(p_, look.row, look.col, look.blank);
  ShowKeyBar(p_, bar::kLogging);
  if (!p_.form.keyBarNote.empty()) {
    UseColour(p_, Colour::kPrompt);
    Blank(p_, 24, 1, 80);
    WriteAt(p_, 24, 1, p_.form.keyBarNote.substr(0, 80));
    p_.form.keyBarNote.clear();
    UseColour(p_, Colour::kValue);
  }
  p_.form.helpKey = look.helpKey;
  int16_t flags = int16_t(look.flags | extraFlags);
  startedFrom_ = initial;
  std::string start = initial;
  // Back from a command: the operator goes on typing where they were,
  // unless the command itself put another value into the field.
  if (kept_ && (initial == kept_->stored || initial == kept_->typed)) {
    start = kept_->typed;
    flags |= field::kAppend;
    if (watch) {  // what was typed is shown as it was
      const KeptColour colour(p_);
      watch(start);
    }
  }
  kept_.reset();
  int16_t code = 0;
  EditField(p_, int16_t(look.row), int16_t(look.col), int16_t(look.width), start, text, flags,
            look.list, code, watch);
  if (code != exitcode::kNews) typedInEntry_ = true;  // every other end is a key
  return code;
}

bool EntryForm::Take(FormField f, const std::string& text) {
  const Taken taken = TakeFormField(f, text, q());
  Show(f);
  if (taken == Taken::kRefused) Alert(p_, Beep::kError);
  return taken == Taken::kYes;
}

Step EntryForm::NotAccepted(int16_t code, Step here, Step up, const std::string& text) {
  ShowStored(here);
  if (code == exitcode::kEsc) return here;
  if (code == exitcode::kUp) {
    if (here != Step::kBand) return up;
    Alert(p_, Beep::kError);
    return here;
  }
  if (IsCommand(code)) {
    p_.form.fieldText = text;
    DoCommand(p_, code);
    if (code == cmd::kNewEntry) return Step::kNewEntry;
    if (here != Step::kMode && text != startedFrom_) kept_ = Kept{text, startedFrom_};
    return here;
  }
  Alert(p_, Beep::kError);
  return here;
}

void EntryForm::ShowStored(Step field) {
  switch (field) {
    case Step::kBand: Show(FormField::kBand); break;
    case Step::kMode: Show(FormField::kMode); break;
    case Step::kCall: Show(FormField::kCall); break;
    case Step::kDate: Show(FormField::kDate); break;
    case Step::kTime: Show(FormField::kTime); break;
    case Step::kGrid: Show(FormField::kGrid); break;
    case Step::kReportReceived:
      ShowExchangeField(p_, ExchangeField::kReportReceived, typed_);
      break;
    case Step::kSerialReceived:
      ShowExchangeField(p_, ExchangeField::kSerialReceived, typed_);
      break;
    case Step::kReportSent:
      ShowExchangeField(p_, ExchangeField::kReportSent, typed_);
      break;
    case Step::kSerialSent:
      ShowExchangeField(p_, ExchangeField::kSerialSent, typed_);
      break;
    default: break;
  }
}

void EntryForm::ShowMode(int mode) {
  QsoRecord shown = q();
  shown.mode = uint8_t(mode);
  ShowFormField(p_, FormField::kMode, shown);
}

Step EntryForm::Band() {
  // A printer that stopped asks before the entry's first key, not while
  // the operator types.
  if (!typedInEntry_) AskPrinterNotReady(p_);
  if (followRadio_ && TakeRadioBandMode(p_, q())) {
    Show(FormField::kBand);
    ShowMode(q().mode);
  }
  const std::string shown = FormFieldText(FormField::kBand, q());
  std::string text;
  // News from the radio ends the field while it is untouched; it is then
  // edited again with the radio's band.
  int16_t code = Edit(FormField::kBand, shown, text, field::kNews);
  if (code == exitcode::kNews) {
    // Another workstation moved the station: a form that holds no call yet
    // is this station's next entry, and takes the move now.
    if (GetTrimmed(q().call).empty() && TakeStationChange(p_)) {
      SetText(q().stationGrid, GetText(p_.config.stationGrid));
      SetText(q().stationState, GetText(p_.config.stationState));
    }
    return Step::kBand;
  }
  if (code != exitcode::kEnter && code != exitcode::kDown)
    return NotAccepted(code, Step::kBand, Step::kBand, text);
  if (!Take(FormField::kBand, text)) return Step::kBand;
  if (text != shown) {  // typed: this entry keeps it
    followRadio_ = false;
    ShowAntennaFrequency(p_);  // a transverter may go with the band typed
  }
  return Step::kMode;
}

Step EntryForm::Mode() {
  // The one-character field sits on the working mode's whole text.
  UseColour(p_, Colour::kValue);
  ShowMode(workingMode_);
  std::string text;
  QsoRecord working = q();
  working.mode = uint8_t(workingMode_);
  int16_t code = Edit(FormField::kMode, FormFieldText(FormField::kMode, working), text);
  if (code == exitcode::kFull) {  // the space bar: next mode
    followRadio_ = false;
    workingMode_ = NextMode(uint8_t(workingMode_), FormModes(p_));
    ShowMode(workingMode_);
    return Step::kMode;
  }
  if (code != exitcode::kEnter && code != exitcode::kDown) {
    Step next = NotAccepted(code, Step::kMode, Step::kBand, text);
    if (IsCommand(code)) workingMode_ = q().mode;  // a command may change the mode
    return next;
  }
  if (!FindMode(workingMode_)) {
    ShowMode(q().mode);
    Alert(p_, Beep::kError);
    return Step::kMode;
  }
  q().mode = uint8_t(workingMode_);
  ShowMode(q().mode);
  // Another workstation on this band and mode is told of; asked under
  // rules that ask, where no means another band.
  if (!ClaimBand(p_)) return Step::kBand;
  return Step::kCall;
}

Step EntryForm::Call() {
  std::string text;
  FieldWatch watch;
  if (known_) watch = [this](const std::string& typed) { partial_.Show(typed); };
  if (exchange_) {
    // Once per call per band: said beside the call while it is typed.
    watch = [this, partial = std::move(watch)](const std::string& typed) {
      if (partial) partial(typed);
      ShowDuplicateMark(typed);
    };
  }
  int16_t code = Edit(FormField::kCall, FormFieldText(FormField::kCall, q()), text, 0, watch);
  partial_.GiveBack();  // the map again, before anything else uses the panel
  if (exchange_ && (code == exitcode::kEsc || code == exitcode::kUp))
    ShowDuplicateMark(GetTrimmed(q().call));
  if (code != exitcode::kEnter && code != exitcode::kDown)
    return NotAccepted(code, Step::kCall, Step::kMode, text);
  if (!Take(FormField::kCall, text)) return Step::kCall;
  // A clock far from the server's is set right (or kept knowingly)
  // before the contact takes its time.
  if (q().date + q().time == 0 && !ClockAgreed(p_)) return Step::kCall;
  SearchEarlierContacts(p_, q());
  if (known_) {
    TakeHistory(p_, q(), historyText_);
    if (!GetTrimmed(q().grid).empty()) ShowGridBearing(p_, GetTrimmed(q().grid));
  }
  if (q().date + q().time == 0) {  // stamped once, when the call is first taken
    q().date = p_.config.utcDate;
    q().time = p_.config.utcTime;
    const LocalTime now = p_.dev.clock->Local();
    stampSeconds_ = now.minute == q().time % 100 ? now.second : -1;
    stampDate_ = q().date;
    stampTime_ = q().time;
  }
  Show(FormField::kDate);
  Show(FormField::kTime);
  if (exchange_) {
    OfferExchange();  // the band and mode are the contact's now
    if (typed_.locator.empty()) typed_.locator = HistoryLocator(p_, GetTrimmed(q().call));
  }
  if (gridVisited_) return Step::kDate;
  return exchange_ ? Step::kReportReceived : Step::kGrid;
}

Step EntryForm::Date() {
  std::string text;
  int16_t code = Edit(FormField::kDate, FormFieldText(FormField::kDate, q()), text);
  if (code != exitcode::kEnter && code != exitcode::kDown)
    return NotAccepted(code, Step::kDate, Step::kCall, text);
  return Take(FormField::kDate, text) ? Step::kTime : Step::kDate;
}

Step EntryForm::Time() {
  std::string text;
  int16_t code = Edit(FormField::kTime, FormFieldText(FormField::kTime, q()), text);
  if (code != exitcode::kEnter && code != exitcode::kDown)
    return NotAccepted(code, Step::kTime, Step::kDate, text);
  if (!Take(FormField::kTime, text)) return Step::kTime;
  return exchange_ ? Step::kReportReceived : Step::kGrid;
}

Step EntryForm::Grid() {
  gridVisited_ = true;
  std::string text;
  FieldWatch watch;
  if (bearing_) {
    // The bearing follows the grid as it is typed, so the antenna can be
    // turned before the contact is logged.
    ShowGridBearing(p_, GetTrimmed(q().grid));
    watch = [this](const std::string& typed) { ShowGridBearing(p_, typed); };
  }
  const std::string stored = exchange_ ? typed_.locator : FormFieldText(FormField::kGrid, q());
  int16_t code = Edit(FormField::kGrid, stored, text, 0, watch);
  if (bearing_ && (code == exitcode::kEsc || code == exitcode::kUp))
    ShowGridBearing(p_, GetTrimmed(q().grid));  // what was typed is dropped
  if (code != exitcode::kEnter && code != exitcode::kDown)
    return NotAccepted(code, Step::kGrid, exchange_ ? Step::kSerialReceived : Step::kTime, text);
  if (exchange_) {
    if (!TakeExchangeField(ExchangeField::kLocator, text, rules_, typed_)) {
      Alert(p_, Beep::kError);  // what was typed stays in the field
      kept_ = Kept{text, startedFrom_};
      return Step::kGrid;
    }
    SetText(q().grid, typed_.locator.substr(0, 4));
    Show(FormField::kGrid);
    if (typed_.serialSent == 0) {  // no number to send yet: the operator gives one
      Alert(p_, Beep::kError);
      return Step::kSerialSent;
    }
  } else if (!Take(FormField::kGrid, text)) {
    return Step::kGrid;
  }
  return code == exitcode::kDown ? Step::kBand : Step::kLogPrompt;
}

Step EntryForm::LogPrompt() {
  AskPrinterNotReady(p_);
  UseColour(p_, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p_, "", "Log contact (" + kEnterSymbol + " ENTER or N)? ", "", "Nn\r", answer);
  if (answer == 1 || answer == 2) return Step::kBand;
  ContactDetails details = FormDetails(p_, q(), Seconds());
  if (exchange_)
    AddExchange(typed_, GetTrimmed(p_.config.stationGrid) + GetTrimmed(p_.config.stationSubsquare),
                details);
  const EntryOutcome outcome = LogEntry(p_, q(), details);
  if (exchange_ && outcome == EntryOutcome::kLogged)
    serials_.Used(p_.logbook, q().band, typed_.serialSent);
  switch (outcome) {
    case EntryOutcome::kLogged:
      TellContact(p_, q());
      return Step::kNewEntry;
    case EntryOutcome::kDuplicate:
    case EntryOutcome::kWaiting:
      return Step::kNewEntry;
    case EntryOutcome::kKept:
      break;
  }
  return Step::kGrid;
}

}  // namespace

void QsoEntryLoop(Program& p) {
  EntryForm form(p);
  form.Run();
}

}  // namespace kelvor
