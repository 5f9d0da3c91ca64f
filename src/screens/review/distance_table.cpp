/*
 * Keeps the distance figures of the log in memory and draws them as a score table or as a list of
 * longest contacts. TallyDistances brings the contacts in p.distances up to date, reading the
 * whole log the first time and only new keys later, then reuses the running tally or counts again
 * in order of time. TakeLoggedDistance adds a contact just logged without reading the files.
 * Contacts are held by log key, and the commit count tells whether they are still current.
 */
#include "screens/review/distance_table.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "base/text/number_format.h"
#include "contest/core/log_reads.h"
#include "contest/core/logging_rules.h"
#include "contest/logbook/details_steps.h"
#include "screens/ui/colour.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kLineColumn = 14;
constexpr size_t kLineRoom = 27;  // as the grid table's lines, so no digit of either stays

KnownContact Known(const Program& p, const QsoRecord& q, const ContactDetails& d) {
  const std::string grid = GetTrimmed(q.grid);
  // Where the details have no locator, the grid of the record stands in for the other station and
  // the configured locator for the own one.
  return {q.date,
          q.time,
          d.seconds,
          GetText(q.stationGrid),
          {BandIndex(q.band), GetTrimmed(q.call), d.locator.empty() ? grid : d.locator,
           d.ownLocator.empty() ? StationLocator(p.config) : d.ownLocator}};
}

KnownContact Known(const Program& p, const QsoRecord& q, const std::string& detailsText) {
  return Known(p, q, DetailsOf(p.logbook, q, detailsText));
}

// Every contact of the log with its details: the two files are both in
// log key 0 order, read side by side.
int16_t ReadWhole(Program& p, KnownContacts& known) {
  std::vector<QsoRecord> log;
  std::string key;
  int16_t st = ReadLog(p, op::kGetFirst, key, logkey::kSquare);
  for (; st == status::kOk; st = ReadLog(p, op::kGetNext, key, logkey::kSquare))
    log.push_back(p.files.logFile.Record());
  if (st != status::kEndOfFile && st != status::kKeyNotFound) return st;
  // One text for each log record, empty until a details row with the same key is found.
  std::vector<std::string> texts(log.size());
  size_t i = 0;
  st = p.files.detailsFile.Get(p, op::kGetFirst, key, 0);
  for (; st == status::kOk; st = p.files.detailsFile.Get(p, op::kGetNext, key, 0)) {
    // Both sides rise by key, so i never goes back. With log keys A and C and details rows B and
    // C, row B moves i on to C and is dropped, row C matches, and A keeps its empty text.
    const std::string rowKey = GetText(p.files.detailsFile.Record().key);
    while (i < log.size() && LogKey0(log[i]) < rowKey) ++i;
    if (i < log.size() && LogKey0(log[i]) == rowKey)
      texts[i] = GetTrimmed(p.files.detailsFile.Record().text);
  }
  if (st != status::kEndOfFile && st != status::kKeyNotFound) return st;
  // Replaced only after both files were read to their end.
  known.byKey.clear();
  for (size_t j = 0; j < log.size(); ++j) known.byKey[LogKey0(log[j])] = Known(p, log[j], texts[j]);
  known.filled = true;
  return status::kOk;
}

// After the first look, the log's keys read at one moment say which
// contacts left it and which came: only those are read.
int16_t ReadChanges(Program& p, KnownContacts& known) {
  std::vector<std::string> keys;
  int16_t st = p.files.logFile.AllKeys(p, logkey::kSquare, keys);
  if (st != status::kOk) return st;
  const std::unordered_set<std::string> now(keys.begin(), keys.end());
  std::erase_if(known.byKey, [&](const auto& k) { return !now.count(k.first); });
  for (std::string key : keys) {
    if (known.byKey.count(key)) continue;
    // ReadLog gets key by reference, so the key that the contact is stored under is kept apart.
    const std::string logKey = key;
    st = ReadLog(p, op::kGetEqual, key, logkey::kSquare);
    if (st == status::kKeyNotFound) continue;  // gone since the keys were read
    if (st != status::kOk) return st;
    const QsoRecord q = p.files.logFile.Record();
    std::string detailsKey = logKey;
    st = p.files.detailsFile.Get(p, op::kGetEqual, detailsKey, 0);
    // A contact without a details row is normal and goes in with empty details.
    if (st != status::kOk && st != status::kKeyNotFound) return st;
    known.byKey[logKey] =
        Known(p, q, st == status::kOk ? GetTrimmed(p.files.detailsFile.Record().text) : "");
  }
  return status::kOk;
}

// Compares by date, then time, then seconds.
std::tuple<int32_t, int16_t, int> Moment(const KnownContact& k) {
  return {k.date, k.time, k.seconds};
}

std::string Line(int64_t qsos, int64_t km, int64_t odx, int64_t score) {
  std::string s = FormatInt(qsos, 4) + " " + FormatInt(km, 6) + " " + FormatInt(odx, 5) + " " +
                  FormatInt(score, 8, true);
  if (s.size() < kLineRoom) s.append(kLineRoom - s.size(), ' ');
  return s;
}

}  // namespace

void ForgetDistances(Program& p) { p.distances = {}; }

void DistancesChangedElsewhere(Program& p) { p.distances.othersChanged = true; }

void TakeLoggedDistance(Program& p, const QsoRecord& q, const ContactDetails& d) {
  // The count must already include this contact's commit: with 7 seen, only 8 will do. Otherwise
  // nothing is stored, and the next look finds the counts unequal and reads the changes.
  KnownContacts& known = p.distances;
  // Only where this contact is the one change since the last look.
  if (!known.filled || known.othersChanged || known.commitsSeen + 1 != p.logbook.commits) return;
  // Stored before the tally is looked at, so a recount finds the contact in memory even when the
  // tally is dropped.
  const KnownContact& k = known.byKey[LogKey0(q)] = Known(p, q, d);
  known.commitsSeen = p.logbook.commits;
  if (!known.tally) return;
  if (Moment(k) < known.tallyLatest) {
    known.tally.reset();  // made before others counted: count in order again
  } else if (known.tallyAll || k.stationGrid == known.tallyStation) {
    // A contact from another station grid is not added outside the ALL view, and the tally stays
    // good without it.
    known.tally->Add(k.contact);
    known.tallyLatest = Moment(k);
  }
}

int16_t TallyDistances(Program& p, DistanceSheet& sheet) {
  // The screens share these file blocks, so place and record are saved here and put back before
  // the status is tested, on failure too.
  const PositionInfo logPlace = p.files.logFile.Position();
  const QsoRecord logRecord = p.files.logFile.Record();
  const PositionInfo detailsPlace = p.files.detailsFile.Position();
  const DetailsRecord detailsRecord = p.files.detailsFile.Record();
  KnownContacts& known = p.distances;
  const uint64_t commits = p.logbook.commits;
  const bool current = known.filled && !known.othersChanged && known.commitsSeen == commits;
  if (!current) known.tally.reset();
  const int16_t st = current        ? status::kOk
                     : known.filled ? ReadChanges(p, known)
                                    : ReadWhole(p, known);
  p.files.logFile.Restore(logPlace, logRecord);
  p.files.detailsFile.Restore(detailsPlace, detailsRecord);
  if (st != status::kOk) {
    // A failed read may leave the contacts half updated, so all are dropped and the next look
    // starts afresh.
    ForgetDistances(p);
    return st;
  }
  known.commitsSeen = commits;
  known.othersChanged = false;

  const std::string station = StationGrid(p);
  const bool all = p.switches.scoreAllView;
  // The tally fits only the view and station it was counted for; in the ALL view the station does
  // not matter.
  if (known.tally && known.tallyAll == all && (all || known.tallyStation == station)) {
    sheet = known.tally->Sheet();
    return status::kOk;
  }
  // Points into byKey, which must not change until the count is done.
  std::vector<const KnownContact*> timed;
  for (const auto& [key, k] : known.byKey)
    if (all || k.stationGrid == station) timed.push_back(&k);
  std::stable_sort(timed.begin(), timed.end(), [](const KnownContact* a, const KnownContact* b) {
    return Moment(*a) < Moment(*b);
  });
  known.tally.emplace(RulesOf(p.config));
  for (const KnownContact* k : timed) known.tally->Add(k->contact);
  known.tallyAll = all;
  known.tallyStation = station;
  // With nothing counted the latest moment is all zeros, so the next contact logged can simply be
  // added.
  known.tallyLatest = timed.empty() ? std::tuple<int32_t, int16_t, int>{} : Moment(*timed.back());
  sheet = known.tally->Sheet();
  return status::kOk;
}

namespace {

// Each band's longest contact, and the longest of all on the TOTAL line.
void DrawOdxList(Program& p, const DistanceSheet& sheet) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, 3, 2, "      Band  ODX call   Locator   km   ");
  UseColour(p, Colour::kValue);
  auto line = [](const BandDistances& b) {
    std::string s;
    // A negative odxKm marks a band without a longest contact; its line is written as blanks to
    // clear what stood there.
    if (b.odxKm >= 0) {
      s = b.odxCall.substr(0, 10);
      s.resize(11, ' ');
      s += b.odxLocator.substr(0, 6);
      s.resize(17, ' ');
      s += FormatInt(b.odxKm, 6);
    }
    s.resize(kLineRoom, ' ');
    return s;
  };
  const BandDistances* longest = nullptr;
  for (int i = 0; i < kBandCount; ++i) {
    const BandDistances& b = sheet.bands[size_t(i)];
    // On equal distances the earlier band keeps the TOTAL line.
    if (b.odxKm >= 0 && (!longest || b.odxKm > longest->odxKm)) longest = &b;
    WriteAt(p, 4 + i, kLineColumn - 1, " " + line(b));
  }
  WriteAt(p, 17, kLineColumn - 1, " " + line(longest ? *longest : BandDistances{}));
}

}  // namespace

void DrawDistanceTable(Program& p, const DistanceSheet& sheet) {
  if (p.switches.odxView) return DrawOdxList(p, sheet);
  UseColour(p, Colour::kLabel);
  WriteAt(p, 3, 2, "      Band   QSO     km   ODX    Score");
  // Both texts are five wide, so they overwrite each other and stop short of the Band heading.
  WriteAt(p, 3, 2, p.switches.scoreAllView ? "(ALL)" : "     ");
  UseColour(p, Colour::kValue);
  int64_t odx = 0;
  for (int i = 0; i < kBandCount; ++i) {
    const BandDistances& b = sheet.bands[size_t(i)];
    odx = std::max(odx, b.odxKm);
    // The negative mark for no contact is shown as 0.
    WriteAt(p, 4 + i, kLineColumn, Line(b.contacts, b.km, std::max<int64_t>(b.odxKm, 0), b.score));
  }
  // The ODX here is the longest of the bands, not a sum.
  WriteAt(p, 17, kLineColumn, Line(sheet.contacts, sheet.km, odx, sheet.score));
}

}  // namespace kelvor
