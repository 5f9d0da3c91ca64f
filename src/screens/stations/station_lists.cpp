#include "screens/stations/station_lists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/geo/grid.h"
#include "base/platform/real/cp437.h"
#include "contest/core/calendar.h"
#include "contest/core/regular_file.h"

namespace kelvor {

namespace {

constexpr size_t kMaxText = 60;  // what row 25 has room for beside the call

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Calls one line after another; `use` gets each line without its end,
// and its number from 1.
template <typename Use>
void EachLine(std::string_view text, Use&& use) {
  // A byte-order mark is no part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (size_t number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    use(text.substr(0, end), number);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void Skip(ListCount& count, size_t line) {
  ++count.skipped;
  if (count.firstSkipped.size() < ListCount::kNamedLines) count.firstSkipped.push_back(line);
}

// A line that holds nothing: blank, or a comment.
bool Empty(std::string_view line) {
  line = Trimmed(line);
  return line.empty() || line.front() == '#';
}

// A call as the call field would take it: upper case, letters, digits and
// one slash, plausible. Empty when it is none.
std::string CallOf(std::string_view field) {
  field = Trimmed(field);
  if (field.size() > CallIndex::kMaxCall) return {};
  std::string call(field);
  for (char& c : call) {
    c = Upper(c);
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return {};
  }
  CheckCall(call);
  return call;
}

// The grid square of a locator of 4, 6 or 8 characters, with its
// subsquare where it has one; false for text that is no locator (empty is
// a line without a grid).
bool SquareOf(std::string_view field, std::string& square) {
  field = Trimmed(field);
  square.clear();
  if (field.empty()) return true;
  std::string g(field);
  for (char& c : g) c = Upper(c);
  if (g.size() != 4 && g.size() != 6 && g.size() != 8) return false;
  if (!ValidGrid(g.substr(0, 4))) return false;
  for (size_t i = 4; i < g.size() && i < 6; ++i)
    if (g[i] < 'A' || g[i] > 'X') return false;
  for (size_t i = 6; i < g.size(); ++i)
    if (g[i] < '0' || g[i] > '9') return false;
  square = g.substr(0, 6);
  return true;
}

// Text of the list (UTF-8, or ASCII) in the code page of the screen, into
// `out`; a byte that begins no UTF-8 character, or a character the code
// page has not, is shown as "?".
void ScreenText(std::string_view field, std::string& out) {
  field = Trimmed(field);
  out.clear();
  for (size_t i = 0; i < field.size() && out.size() < kMaxText;) {
    const auto b = uint8_t(field[i]);
    if (b < 0x80) {
      out += b < 32 || b == 127 ? ' ' : char(b);
      ++i;
      continue;
    }
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    char32_t cp = n == 0 ? 0 : char32_t(b & (0x7F >> n));
    bool ok = n != 0 && i + n <= field.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto c = uint8_t(field[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    const std::optional<uint8_t> shown = ok ? UnicodeToCp437(cp) : std::nullopt;
    out += shown ? char(*shown) : '?';
    i += ok ? n : 1;
  }
}

// The first `wanted` fields of a line split at `sep`, as views into the
// line. A field in double quotes may hold the separator, and "" for a
// quote (such a field is unquoted into scratch). False for a quote left
// open or text after a closing quote.
bool SplitFields(std::string_view line, char sep, size_t wanted,
                 std::vector<std::string_view>& fields, std::vector<std::string>& scratch,
                 size_t& count) {
  if (fields.size() < wanted) fields.resize(wanted);
  if (scratch.size() < wanted) scratch.resize(wanted);
  count = 0;
  size_t i = 0;
  const size_t n = line.size();
  while (count < wanted) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i < n && line[i] == '"') {
      const size_t from = ++i;
      size_t close = line.find('"', i);
      if (close == std::string_view::npos) return false;
      if (close + 1 < n && line[close + 1] == '"') {
        std::string& f = scratch[count];
        f.assign(line.substr(from, close - from));
        for (i = close;;) {  // line[i] is a quote
          if (i + 1 < n && line[i + 1] == '"') {
            f += '"';
            i += 2;
          } else {
            break;
          }
          close = line.find('"', i);
          if (close == std::string_view::npos) return false;
          f.append(line.substr(i, close - i));
          i = close;
        }
        fields[count] = f;
      } else {
        fields[count] = line.substr(from, close - from);
      }
      i = close + 1;
      while (i < n && (IsBlank(line[i]) || line[i] == '\r')) ++i;
      if (i < n && line[i] != sep) return false;
    } else {
      const size_t end = std::min(n, line.find(sep, i));
      fields[count] = line.substr(i, end - i);
      i = end;
    }
    ++count;
    if (i >= n) break;
    ++i;  // the separator
  }
  return true;
}

// The separator of one line: its first comma or semicolon outside double
// quotes. Files merged from several sources mix the two under one order
// line.
char SeparatorOf(std::string_view line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && (c == ',' || c == ';'))
      return c;
  }
  return ',';
}

struct Columns {
  size_t call = 0;
  size_t grid = 1;
  size_t text = SIZE_MAX;  // none
  // The grid comes from an exchange column (Exch1), which holds other
  // exchanges too: only a field that is a locator gives one.
  bool gridWhereShaped = false;
  size_t Wanted() const {
    size_t w = std::max(call, grid) + 1;
    if (text != SIZE_MAX) w = std::max(w, text + 1);
    return w;
  }
};

constexpr std::string_view kOrder = "!!Order!!";

// The columns an order line names; false when it names no call.
bool ReadOrder(std::string_view line, Columns& c) {
  line = Trimmed(line);
  line.remove_prefix(kOrder.size());
  if (line.empty() || (line[0] != ',' && line[0] != ';')) return false;
  const char sep = line[0];
  line.remove_prefix(1);
  std::vector<std::string_view> names;
  std::vector<std::string> scratch;
  size_t count = 0;
  if (!SplitFields(line, sep, 256, names, scratch, count)) return false;
  c.call = c.grid = c.text = SIZE_MAX;
  size_t name = SIZE_MAX;      // a Name column, when there is no UserText
  size_t exchange = SIZE_MAX;  // an Exch1 column, when there is no Loc1
  for (size_t i = 0; i < count; ++i) {
    const std::string_view n = Trimmed(names[i]);
    if (SameWord(n, "Call") && c.call == SIZE_MAX) c.call = i;
    if (SameWord(n, "Loc1") && c.grid == SIZE_MAX) c.grid = i;
    if (SameWord(n, "UserText") && c.text == SIZE_MAX) c.text = i;
    if (SameWord(n, "Name") && name == SIZE_MAX) name = i;
    if (SameWord(n, "Exch1") && exchange == SIZE_MAX) exchange = i;
  }
  if (c.text == SIZE_MAX) c.text = name;
  if (c.grid == SIZE_MAX && exchange != SIZE_MAX) {
    c.grid = exchange;
    c.gridWhereShaped = true;
  }
  if (c.grid == SIZE_MAX) c.grid = c.call;  // no grid column: the call stands in, unused
  return c.call != SIZE_MAX;
}

bool StartsWithOrder(std::string_view line) {
  line = Trimmed(line);
  return line.size() >= kOrder.size() && SameWord(line.substr(0, kOrder.size()), kOrder);
}

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The whole file, or why not.
bool ReadListFile(const std::string& option, const std::string& path, std::string& bytes,
                  std::string& error) {
  auto fail = [&](const std::string& why) {
    error = option + " " + path + ": " + why;
    return false;
  };
  if (std::string what = NotARegularFile(path); !what.empty()) return fail(what + ", not a file");
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    const int e = errno;
    close(fd);
    return fail(std::strerror(e));
  }
  if (size_t(st.st_size) > kMaxListBytes) {
    close(fd);
    char why[96];
    std::snprintf(why, sizeof why, "%.1f MB, more than the %zu MB a list may have",
                  double(st.st_size) / (1 << 20), kMaxListBytes >> 20);
    return fail(why);
  }
  bytes.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  const int e = errno;
  close(fd);
  if (got != bytes.size()) return fail(got < bytes.size() && e ? std::strerror(e) : "cut short");
  const size_t lines = size_t(std::count(bytes.begin(), bytes.end(), '\n')) +
                       (!bytes.empty() && bytes.back() != '\n');
  if (lines > kMaxListLines)
    return fail(std::to_string(lines) + " lines, more than the " + std::to_string(kMaxListLines) +
                " a list may have");
  return true;
}

// "3 lines of calls.csv (lines 2, 5, 9)", with "..." after the numbers
// when there are more.
std::string SkippedLines(const ListCount& count, const std::string& file) {
  const size_t n = count.skipped;
  std::string text = std::to_string(n) + (n == 1 ? " line of " : " lines of ") + file +
                     (n == 1 ? " (line " : " (lines ");
  for (size_t i = 0; i < count.firstSkipped.size(); ++i)
    text += (i ? ", " : "") + std::to_string(count.firstSkipped[i]);
  return text + (n > count.firstSkipped.size() ? " ...)" : ")");
}

}  // namespace

bool ReadCallHistory(std::string_view text, KnownStationsBuilder& into, ListCount& count,
                     std::string& error) {
  count = {};
  Columns columns;
  bool first = true, ok = true;
  std::vector<std::string_view> fields;
  std::vector<std::string> scratch;
  std::string square, shown;
  EachLine(text, [&](std::string_view line, size_t number) {
    if (!ok || Empty(line)) return;
    if (first && StartsWithOrder(line)) {
      first = false;
      ok = ReadOrder(line, columns);
      if (!ok) error = "its !!Order!! line names no Call column";
      return;
    }
    first = false;
    size_t found = 0;
    std::string call;
    if (SplitFields(line, SeparatorOf(line), columns.Wanted(), fields, scratch, found) &&
        columns.call < found)
      call = CallOf(fields[columns.call]);
    const std::string_view grid = columns.grid < found && columns.grid != columns.call
                                      ? fields[columns.grid]
                                      : std::string_view();
    if (call.empty() || (!SquareOf(grid, square) && !columns.gridWhereShaped)) {
      Skip(count, number);
      return;
    }
    shown.clear();
    if (columns.text < found) ScreenText(fields[columns.text], shown);
    into.Add(call, square, shown);
    ++count.stations;
  });
  return ok;
}

void ReadCheckPartial(std::string_view text, KnownStationsBuilder& into, ListCount& count) {
  count = {};
  EachLine(text, [&](std::string_view line, size_t number) {
    if (Empty(line)) return;
    const std::string call = CallOf(line);
    if (call.empty()) {
      Skip(count, number);
      return;
    }
    into.Add(call, {}, {});
    ++count.stations;
  });
}

std::shared_ptr<const KnownStations> ReadStationLists(const StationListFiles& files,
                                                      std::string& error) {
  KnownStationsBuilder builder;
  ListCount history, partial;
  std::string bytes;
  if (!files.callHistory.empty()) {
    if (!ReadListFile("--call-history", files.callHistory, bytes, error)) return nullptr;
    if (!ReadCallHistory(bytes, builder, history, error)) {
      error = "--call-history " + files.callHistory + ": " + error;
      return nullptr;
    }
  }
  if (!files.checkPartial.empty()) {
    if (!ReadListFile("--scp", files.checkPartial, bytes, error)) return nullptr;
    ReadCheckPartial(bytes, builder, partial);
  }
  std::shared_ptr<KnownStations> known = builder.Finish();
  known->skippedHistory = history.skipped;
  known->skippedCheckPartial = partial.skipped;
  // A list given and yielding nothing is most likely the wrong file: said
  // first.
  std::string empty, skipped;
  for (const auto& [path, count] :
       {std::pair{files.callHistory, history}, std::pair{files.checkPartial, partial}}) {
    if (path.empty()) continue;
    if (count.stations == 0) empty += FileName(path) + " holds no station. ";
    if (count.skipped)
      skipped += (skipped.empty() ? "" : " and ") + SkippedLines(count, FileName(path));
  }
  known->skippedNote = empty + (skipped.empty() ? "" : "Skipped as malformed: " + skipped + ".");
  while (!known->skippedNote.empty() && known->skippedNote.back() == ' ')
    known->skippedNote.pop_back();
  return known;
}

}  // namespace kelvor
