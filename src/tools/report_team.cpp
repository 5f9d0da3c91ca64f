/*
 * Counts a log's contacts by operator and by workstation and writes the counts as HTML tables.
 * TeamSection runs Count twice over the same log, each time with another function to name the row,
 * and gets two Tally values back. BandTable and HourTable only read a Tally, so both show its rows
 * in the same order. A kind of row that no contact names gets no table.
 */
#include "tools/report_team.h"

#include <array>
#include <map>
#include <vector>

#include "base/text/number_format.h"
#include "contest/core/bands.h"
#include "contest/core/printable_text.h"
#include "tools/report_svg.h"

namespace kelvor {

namespace {

// What a contact names for a row: its operator's call, or its
// workstation in printable text; "" for none.
using RowOf = std::string (*)(const ExportQso&);

std::string OperatorRow(const ExportQso& q) { return q.details.operatorCall; }
// Rows are keyed by the printable form, so workstations whose names come out alike share one row.
std::string WorkstationRow(const ExportQso& q) { return PrintableText(q.details.workstation); }

// Rows in the order of their first contact, the contacts without a name
// last.
struct Tally {
  std::vector<std::string> rows;
  // Holds an entry for each of rows, the nameless "" included, as hours does; the tables rely on
  // that when they look rows up with at().
  std::map<std::string, std::array<int, kBandCount>> bands;
  std::map<std::string, std::map<int64_t, int>> hours;  // by day number x 24 + hour
  std::array<int, kBandCount> bandTotals{};
};

Tally Count(const ContestLog& log, RowOf rowOf) {
  Tally t;
  bool unnamed = false;
  for (const ExportQso& q : log.qsos) {
    const std::string row = rowOf(q);
    // This must come before the increments below, which create the row's entry: a name joins rows
    // at its first contact and not again.
    if (row.empty())
      unnamed = true;
    else if (!t.bands.count(row))
      t.rows.push_back(row);
    // A new row starts with zeros on every band. The band is the array index, so it must lie in 0
    // to kBandCount - 1.
    t.bands[row][size_t(q.band)]++;
    // Day 2 at hour 18 gives key 66 and day 3 at hour 0 gives 72, so the map sorts by time across
    // midnight.
    t.hours[row][int64_t(q.day) * 24 + q.hour]++;
    t.bandTotals[size_t(q.band)]++;
  }
  if (unnamed) t.rows.push_back("");
  return t;
}

// The attribute goes in as given, so a caller escapes text from the log before passing it.
std::string Cell(int v, const std::string& attribute) {
  return "<td " + attribute + ">" + IntText(v, false) + "</td>";
}

std::string RowHead(const std::string& row) {
  return row.empty() ? "<th>(none)</th>" : "<th>" + Escaped(row) + "</th>";
}

// Contacts per row per band, over the bands the log has contacts on.
std::string BandTable(const Tally& t, const std::string& id, const std::string& caption,
                      const std::string& head, const std::string& rowName) {
  std::string out =
      "<table id=\"" + id + "\"><caption>" + caption + "</caption><thead><tr><th>" + head + "</th>";
  // Heading, body and foot must skip the same bands, those with a total of 0, or cells would slip
  // out from under their headings.
  for (int b = 0; b < kBandCount; ++b)
    if (t.bandTotals[size_t(b)] > 0) out += "<th>" + Escaped(BandName(b)) + "</th>";
  out += "<th>Total</th></tr></thead><tbody>";
  for (const std::string& row : t.rows) {
    const auto& bands = t.bands.at(row);
    out += "<tr data-" + rowName + "=\"" + Escaped(row) + "\">" + RowHead(row);
    int total = 0;
    for (int b = 0; b < kBandCount; ++b) {
      if (t.bandTotals[size_t(b)] == 0) continue;
      out += Cell(bands[size_t(b)], std::string("data-band=\"") + kBands[b].code + "\"");
      total += bands[size_t(b)];
    }
    out += Cell(total, "data-band=\"all\"") + "</tr>";
  }
  out += "</tbody><tfoot><tr><th>TOTAL</th>";
  int total = 0;
  for (int b = 0; b < kBandCount; ++b) {
    if (t.bandTotals[size_t(b)] == 0) continue;
    out += Cell(t.bandTotals[size_t(b)], std::string("data-band=\"") + kBands[b].code + "\"");
    total += t.bandTotals[size_t(b)];
  }
  return out + Cell(total, "data-band=\"all\"") + "</tr></tfoot></table>";
}

// Contacts per operator in each hour that has any, a column an operator.
std::string HourTable(const Tally& t) {
  // Sums the rows per hour: 3 contacts by one operator and 4 by another give 7. The sorted map
  // also sets the order of the table's lines.
  std::map<int64_t, int> hours;
  for (const auto& [row, counts] : t.hours)
    for (const auto& [hour, n] : counts) hours[hour] += n;
  std::string out =
      "<table id=\"operator-hours\"><caption>Contacts by operator per hour</caption><thead>"
      "<tr><th>Hour (UTC)</th>";
  for (const std::string& row : t.rows) out += RowHead(row);
  out += "<th>Total</th></tr></thead><tbody>";
  for (const auto& [hour, total] : hours) {
    out +=
        "<tr data-hour=\"" + std::to_string(hour) + "\"><th>" + Escaped(HourText(hour)) + "</th>";
    for (const std::string& row : t.rows) {
      const auto& counts = t.hours.at(row);
      // An operator idle in this hour has no entry, and the cell then counts 0.
      const auto it = counts.find(hour);
      out += Cell(it == counts.end() ? 0 : it->second, "data-operator=\"" + Escaped(row) + "\"");
    }
    out += Cell(total, "data-operator=\"all\"") + "</tr>";
  }
  return out + "</tbody></table>";
}

}  // namespace

std::string TeamSection(const ContestLog& log) {
  const Tally operators = Count(log, OperatorRow);
  const Tally workstations = Count(log, WorkstationRow);
  // The nameless row stands last, so it is at the front only when no contact has a name.
  const bool named = !operators.rows.empty() && !operators.rows.front().empty();
  const bool placed = !workstations.rows.empty() && !workstations.rows.front().empty();
  if (!named && !placed) return "";
  std::string out = "<section id=\"team\"><h2>Operators and workstations</h2>";
  if (named)
    out += BandTable(operators, "operators", "Contacts by operator", "Operator", "operator") +
           HourTable(operators);
  if (placed)
    out += BandTable(workstations, "workstations", "Contacts by workstation", "Workstation",
                     "workstation");
  return out + "</section>\n";
}

}  // namespace kelvor
