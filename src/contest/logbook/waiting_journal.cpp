/*
 * Keeps contacts that wait to be logged in a journal file, with book.waiting as its copy in
 * memory. A W entry adds a contact at the end of the queue and a D entry takes the oldest one off,
 * so reading the entries in order rebuilds the queue. KeepWaiting adds, SendWaiting logs from the
 * front, and both sync the journal before they change the queue. Entries that do not read, and
 * contacts that cannot be logged, are copied to a second file with the reason.
 */
#include "contest/logbook/waiting_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/regular_file.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/logbook.h"

namespace kelvor {

namespace {

constexpr size_t kSumWidth = 10;  // " #" and eight hex digits

// The hex digits are padded with zeros to eight, so the sum has a fixed width and the reader can
// cut it off the end of an entry without searching for it.
std::string Sum(const std::string& text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return std::string(" #") + hex;
}

// The text "D" becomes eleven characters and a newline: the D, then the ten of the sum.
std::string Entry(const std::string& text) { return text + Sum(text) + "\n"; }

bool WriteAll(int fd, const std::string& text) {
  // write may take fewer bytes than it was given, so the loop goes on from where the last call
  // ended.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// A new file's name is on the disk only once its directory is synced.
bool SyncDirectory(const std::filesystem::path& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

// Appends to a file of the contest's, synced before it returns.
bool AppendSynced(const std::filesystem::path& path, const std::string& text) {
  // Asked before the open, because O_CREAT would make the answer true every time.
  const bool existed = std::filesystem::exists(path);
  const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is closed even when the write or
  // sync failed.
  ok = close(fd) == 0 && ok;
  return ok && (existed || SyncDirectory(path.parent_path()));
}

// The journal replaced as a whole by `text` (a new file renamed over it).
bool ReplaceJournal(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path fresh = path.string() + ".new";
  const int fd = OpenRegularFile(fresh, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  // The new file is synced before the rename, so that the journal's name does not come to stand
  // for contents not yet on the disk. Until the rename the old journal is untouched.
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(fresh.c_str(), path.c_str()) == 0;
  return ok && SyncDirectory(path.parent_path());
}

std::filesystem::path JournalPath(const LogbookContext& book) { return book.ContestPath(".WAIT"); }
std::filesystem::path KeptPath(const LogbookContext& book) { return book.ContestPath(".KEPT"); }

std::string ContactLine(const WaitingContact& w) {
  return LineWithDetails(FormatLogLine(w.contact), w.details);
}

// The contact a W entry's text holds.
bool ReadContact(const std::string& text, WaitingContact& w) {
  // Only an ADD line whose details also read is accepted. The line is parsed twice: once for the
  // contact, once to split off the details.
  LineKind kind = LineKind::kAdd;
  std::string tail;
  bool detailsRead = false;
  if (!ParseLogLine(text, w.contact, kind, tail, detailsRead) || kind != LineKind::kAdd ||
      !detailsRead)
    return false;
  std::string contact;
  return SplitDetailedLine(text, contact, w.details, detailsRead) && detailsRead;
}

}  // namespace

std::string KeptLine(const WaitingContact& w, const std::string& why) {
  return ContactLine(w) + " || " + why + "\n";
}

int16_t ReadWaitingJournal(LogbookContext& book, WaitingDamage& damage) {
  // Cleared before the file is looked for, so a contest without a journal ends up with an empty
  // queue.
  book.waiting.clear();
  const std::filesystem::path path = JournalPath(book);
  if (!std::filesystem::exists(path)) return status::kOk;
  std::string bytes;
  if (!ReadRegularFile(path, bytes)) return status::kWaitingJournalFailed;
  std::string kept;  // the entries that read, as the journal is to hold them
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    // Each entry ends with a newline, so a last piece without one was cut off while being written.
    // It counts as torn, even if its sum would match.
    const bool whole = end != std::string::npos;
    const std::string entry = bytes.substr(at, whole ? end - at : std::string::npos);
    at = whole ? end + 1 : bytes.size();
    ++number;
    const std::string text =
        entry.size() >= kSumWidth ? entry.substr(0, entry.size() - kSumWidth) : "";
    WaitingContact w;
    const bool sound = whole && entry.size() >= kSumWidth && Sum(text) == entry.substr(text.size());
    // A D with nothing waiting falls through to the damaged entries. For example, W a, W b, D
    // leaves b waiting, while a second and third D would leave nothing and report the third.
    if (sound && text == "D" && !book.waiting.empty()) {
      book.waiting.erase(book.waiting.begin());
    } else if (sound && text.rfind("W ", 0) == 0 && ReadContact(text.substr(2), w)) {
      book.waiting.push_back(w);
    } else {
      (whole ? damage.damaged : damage.torn).push_back(number);
      damage.texts.push_back(entry);
      continue;
    }
    kept += entry + "\n";
  }
  if (damage.texts.empty()) return status::kOk;
  // Nothing that did not read is lost: it goes to the kept file, named.
  std::string copies;
  for (size_t i = 0; i < damage.texts.size(); ++i)
    copies += damage.texts[i] + " || unreadable entry of " + path.filename().string() + "\n";
  // The copies are synced before the journal is replaced. A stop between the two leaves the bad
  // entries in both files, to be copied again at the next read, rather than in neither.
  if (!AppendSynced(KeptPath(book), copies)) return status::kWaitingJournalFailed;
  // With an empty queue the entries that read cancel each other out, so the journal is emptied
  // instead of keeping them.
  return ReplaceJournal(path, book.waiting.empty() ? "" : kept) ? status::kOk
                                                                : status::kWaitingJournalFailed;
}

int16_t KeepWaiting(LogbookContext& book, const QsoRecord& q, const ContactDetails& details,
                    QsoRecord& same) {
  // Only the waiting contacts are compared here; a clash with the log itself shows when
  // SendWaiting logs the contact. `same` is set only with kDuplicateKey.
  const std::string key = LogKey0(q);
  for (const WaitingContact& w : book.waiting)
    if (LogKey0(w.contact) == key) {
      same = w.contact;
      return status::kDuplicateKey;
    }
  const WaitingContact w{q, details};
  // The journal comes first: if the append fails, the contact is not queued and the caller gets
  // the status.
  if (!AppendSynced(JournalPath(book), Entry("W " + ContactLine(w))))
    return status::kWaitingJournalFailed;
  book.waiting.push_back(w);
  return status::kOk;
}

int16_t SendWaiting(LogbookContext& book, std::vector<SentContact>& sent) {
  while (!book.waiting.empty()) {
    SentContact s;
    // A copy, since the queue's front is erased below while `s` is still needed.
    s.waited = book.waiting.front();
    const QsoRecord& q = s.waited.contact;
    const LogReport r = LogContact(book, q, s.waited.details);
    std::string kept;
    switch (r.outcome) {
      case LogOutcome::kLogged:
        s.as = r.foundLogged ? SentAs::kWasThere : SentAs::kLogged;
        s.newSquare = r.newSquare && !r.foundLogged;
        break;
      case LogOutcome::kDuplicate: {
        ContactDetails theirs;
        // The log's contact may be this same one, logged by an earlier run that stopped before its
        // D entry was written. Equal record bytes and the same workstation in the details tell
        // that case from a real duplicate, and then nothing goes to the kept file.
        if (const int16_t st = ReadDetails(book, r.stored, theirs); st != status::kOk) return st;
        const bool mine = std::memcmp(&r.stored, &q, sizeof q) == 0 &&
                          theirs.workstation == s.waited.details.workstation;
        s.as = mine ? SentAs::kWasThere : SentAs::kDuplicate;
        s.other = r.stored;
        s.otherWorkstation = theirs.workstation;
        if (!mine)
          kept =
              KeptLine(s.waited, "not counted: duplicate of " + FormatLogLine(r.stored) + " from " +
                                     (theirs.workstation.empty() ? "?" : theirs.workstation));
        break;
      }
      case LogOutcome::kRefused:
        s.as = SentAs::kDuplicate;
        kept = KeptLine(s.waited, "not a contact the log can hold");
        break;
      case LogOutcome::kHeld:
      case LogOutcome::kFailed:
        // The contact stays at the front with no D entry, so the next call starts with it again.
        // `sent` holds those finished before it.
        return r.status;
    }
    // The kept line is synced before the D entry, so a contact that was not logged does not leave
    // the journal before its copy is on the disk.
    if (!kept.empty() && !AppendSynced(KeptPath(book), kept)) return status::kWaitingJournalFailed;
    if (!AppendSynced(JournalPath(book), Entry("D"))) return status::kWaitingJournalFailed;
    book.waiting.erase(book.waiting.begin());
    sent.push_back(s);
  }
  // Nothing waits: the journal starts again empty.
  return ReplaceJournal(JournalPath(book), "") ? status::kOk : status::kWaitingJournalFailed;
}

}  // namespace kelvor
