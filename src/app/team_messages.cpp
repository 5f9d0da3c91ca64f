/*
 * Carries short messages between the workstations of a shared contest. Sending runs from
 * TeamMessageKey through the choice of recipient and the text prompt to the server; receiving runs
 * through TakeTeamMessages, which remembers the highest message id seen in
 * p.outside.lastTeamMessage and puts the newest message on row 24. Text and names that came from
 * elsewhere pass through PrintableText before they are drawn, and widths are measured on the
 * escaped form.
 */
#include "app/team_messages.h"

#include <algorithm>
#include <vector>

#include "base/storage/contest_server.h"
#include "contest/core/config_file.h"
#include "contest/core/printable_text.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/panel.h"
#include "screens/ui/prompt_field.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

namespace {

constexpr int kBoxTop = 3, kBoxLeft = 2, kBoxWidth = 74;
constexpr int kChoices = 9;  // workstations the keys 1..9 choose
constexpr size_t kWhoWidth = 18;
const std::string kPrompt = "Message: ";

// A name from outside, escaped, cut in the middle to `room` characters:
// the host at its start and the directory at its end tell workstations
// apart.
std::string ShortName(const std::string& name, size_t room) {
  const std::string shown = PrintableText(name);
  if (shown.size() <= room) return shown;
  // Room 18 leaves 15 beside the dots: 7 from the front, 8 from the end. Room must be at least 3,
  // since the subtraction is unsigned and would wrap below that.
  const size_t head = (room - 3) / 2, tail = room - 3 - head;
  return shown.substr(0, head) + "..." + shown.substr(shown.size() - tail);
}

std::string Sender(const TeamMessage& m, size_t room) {
  const std::string op = m.fromOperator.empty() ? "" : " (" + PrintableText(m.fromOperator) + ")";
  // The operator is shown only if at least 4 characters remain for the name, which also keeps
  // ShortName's room above its minimum of 3. With room 18, an operator part of 14 characters still
  // fits; one of 15 is dropped and the name takes the whole room.
  if (op.size() + 4 > room) return ShortName(m.from, room);
  return ShortName(m.from, room - op.size()) + op;
}

void WriteRow24(Program& p, const std::string& text) {
  // The operator may be in the middle of a field, so the cursor is put back after the write;
  // KeptColour does the same for the colour when it goes out of scope.
  const CursorState cursor = p.screen.cells.cursor;
  const KeptColour colour(p);
  UseColour(p, Colour::kPrompt);
  std::string line = text.substr(0, kCols);
  line.resize(kCols, ' ');
  WriteAt(p, 24, 1, line);
  p.screen.cells.cursor = cursor;
}

// The window of the last messages, one line each, until a key.
void ShowLastMessages(Program& p, ContestServer& server, const std::string& me) {
  std::vector<TeamMessage> last;
  if (const int16_t st =
          server.ReadTeamMessages(p.logbook.contestName, me, 0, kLastTeamMessages, last);
      st != status::kOk) {
    ReportStorageFailure(p, st);
    return;
  }
  std::vector<std::string> lines = {"The last messages (any key)"};
  for (const TeamMessage& m : last) {
    // Each form fits kWhoWidth, 18, so the texts line up: "to " and 15 characters of name, a
    // sender of up to 18, or a sender of up to 14 followed by " all". Shorter ones are padded
    // below.
    std::string who =
        m.from == me ? "to " + (m.to.empty() ? "all" : ShortName(m.to, kWhoWidth - 3))
                     : Sender(m, kWhoWidth - (m.to.empty() ? 4 : 0)) + (m.to.empty() ? " all" : "");
    who.resize(kWhoWidth, ' ');
    lines.push_back(PrintableText(m.hhmm) + " " + who + " " + PrintableText(m.text));
  }
  if (last.empty()) lines.push_back("No messages yet.");
  // The title in lines[0] is not counted as a row of the box.
  const int n = int(lines.size()) - 1;
  const KeptColour colour(p);
  DrawBox(p, kBoxTop, kBoxLeft, n, kBoxWidth, lines);
  WaitKey(p);
  CloseBox(p, kBoxTop, kBoxLeft, lines);
}

// The workstation a message goes to: empty for all, nullopt for none (Esc,
// or the last messages read instead).
std::optional<std::string> ChooseRecipient(Program& p, ContestServer& server,
                                           const std::string& me) {
  std::vector<std::string> names;
  if (const int16_t st = server.ReadMessageRecipients(p.logbook.contestName, names);
      st != status::kOk) {
    ReportStorageFailure(p, st);
    return std::nullopt;
  }
  // This workstation is taken out before the cut to nine, so it does not use up one of the number
  // keys.
  std::erase(names, me);
  if (names.size() > size_t(kChoices)) names.resize(size_t(kChoices));
  std::vector<std::string> lines = {"Message to (Esc: none)", "0  all workstations"};
  for (size_t i = 0; i < names.size(); ++i)
    lines.push_back(std::to_string(i + 1) + "  " + ShortName(names[i], size_t(kBoxWidth) - 3));
  lines.push_back("L  read the last messages again");
  const int n = int(lines.size()) - 1;
  const KeptColour colour(p);
  DrawBox(p, kBoxTop, kBoxLeft, n, kBoxWidth, lines);
  std::optional<std::string> chosen;
  bool readAgain = false;
  for (;;) {
    const Key k = WaitKey(p);
    if (k == Key::Char(27)) break;
    if (!k.extended && (k.code == 'L' || k.code == 'l')) {
      readAgain = true;
      break;
    }
    // Key 0 passes even when no other workstation is listed, because 0 <= names.size() holds for
    // an empty list. With two names, 1 and 2 are taken and 3 falls through to the error beep.
    if (!k.extended && k.code >= '0' && size_t(k.code - '0') <= names.size()) {
      // An empty string is a real choice, all workstations; leaving chosen without a value is what
      // tells the caller to send nothing.
      chosen = k.code == '0' ? std::string() : names[size_t(k.code - '1')];
      break;
    }
    Alert(p, Beep::kError);
  }
  CloseBox(p, kBoxTop, kBoxLeft, lines);
  // The choice box is closed first, so the second box opens over the restored screen. chosen is
  // still without a value here, and TeamMessageKey then ends without asking for a text.
  if (readAgain) ShowLastMessages(p, server, me);
  return chosen;
}

}  // namespace

std::string TeamMessageLine(const TeamMessage& m) {
  const std::string text = PrintableText(m.text);
  const size_t fixed = std::string("From : ").size() + text.size();
  // The sender gets what the text leaves of the row, but at least 10 characters. If kCols is 80, a
  // text of 50 makes fixed 57 and leaves 23; a text whose escapes make it 70 long still leaves 10,
  // and WriteRow24 cuts the overlong line at its end.
  const size_t room = fixed < size_t(kCols) - 10 ? size_t(kCols) - fixed : 10;
  return "From " + Sender(m, room) + ": " + text;
}

int16_t SendTeamMessageTo(Program& p, const std::string& to, const std::string& text) {
  ContestServer* server = p.files.records.Server();
  if (!server) return status::kInvalidOperation;
  TeamMessage m;
  m.from = WorkstationName(p);
  m.fromOperator = SignedInOperator(p.config);
  m.to = to;
  m.text = text;
  return server->SendTeamMessage(p.logbook.contestName, m);
}

void TeamMessageKey(Program& p) {
  ContestServer* server = p.files.records.Server();
  if (!server) {
    Alert(p, Beep::kError);
    p.form.keyBarNote = "Messages go between workstations of a contest shared on a server.";
    return;
  }
  const std::string me = WorkstationName(p);
  const std::optional<std::string> to = ChooseRecipient(p, *server, me);
  if (!to) return;
  const std::string toText = to->empty() ? "all workstations" : PrintableText(*to);
  WriteRow24(p, "To " + toText + ". Enter sends it, Esc does not.");
  std::string text;
  int16_t code = 0;
  PromptField(p, kPrompt, kTeamMessageWidth, "", field::kRefuseWhenFull, "", text, code);
  ClearPromptRow(p);
  ShowKeyBar(p, bar::kLogging);
  // A message of spaces alone counts as empty and is dropped without a note, as is one left by a
  // key other than Enter.
  if (code != exitcode::kEnter || text.find_first_not_of(' ') == std::string::npos) return;
  if (const int16_t st = SendTeamMessageTo(p, *to, text); st != status::kOk) {
    ReportStorageFailure(p, st);
    return;
  }
  p.form.keyBarNote = "Sent to " + toText + ".";
}

void TakeTeamMessages(Program& p) {
  ContestServer* server = p.files.records.Server();
  if (!server) return;
  const std::string me = WorkstationName(p);
  std::vector<TeamMessage> got;
  if (p.outside.lastTeamMessage < 0) {
    // The first look: what was sent before this run is in the window.
    if (server->ReadTeamMessages(p.logbook.contestName, me, -1, 1, got) != status::kOk) return;
    // An empty record sets 0, not a negative number, so the next call takes the ordinary path and
    // announces the first message ever sent. A failed read leaves the value negative and the first
    // look is made again.
    p.outside.lastTeamMessage = got.empty() ? 0 : got.back().id;
    return;
  }
  if (server->ReadTeamMessages(p.logbook.contestName, me, p.outside.lastTeamMessage,
                               kLastTeamMessages, got) != status::kOk)
    return;
  const TeamMessage* newest = nullptr;
  for (const TeamMessage& m : got) {
    // This workstation's own messages move the mark too, or they would be fetched again at each
    // look. With the mark at 41, an own message 42 and another's 43 move it to 43, and only 43 is
    // shown.
    p.outside.lastTeamMessage = std::max(p.outside.lastTeamMessage, m.id);
    if (m.from != me) newest = &m;
  }
  if (!newest) return;
  const std::string line = TeamMessageLine(*newest);
  WriteRow24(p, line);
  // The next field shows it once more before the key bar comes back (an
  // older message gives way; another note does not).
  if (p.form.keyBarNote.empty() || p.form.keyBarNote == p.outside.teamMessageLine)
    p.form.keyBarNote = line;
  // Stored after the comparison above, which needs the previous line to recognise a note that is
  // merely an older message.
  p.outside.teamMessageLine = line;
  Alert(p, Beep::kTeamMessage);
}

}  // namespace kelvor
