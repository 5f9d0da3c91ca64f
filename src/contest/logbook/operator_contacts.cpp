#include "contest/logbook/operator_contacts.h"

#include <algorithm>

#include "contest/core/contact_details.h"
#include "contest/core/contest_files.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/logbook_files.h"

namespace kelvor {

namespace {

// The operator a row of the details file names; "" for none (or a row
// whose details cannot be read).
std::string OperatorOf(const std::string& text) {
  const size_t bar = text.find("| ");
  if (bar == std::string::npos) return "";
  ContactDetails d;
  if (!ParseDetails(text.substr(bar + 2), d)) return "";
  return d.operatorCall;
}

}  // namespace

int16_t OperatorContacts(LogbookContext& book, const std::string& call,
                         std::vector<QsoRecord>& contacts) {
  contacts.clear();
  if (const int16_t opened = OpenLogbookFiles(book); opened != status::kOk) return opened;
  std::vector<std::string> keys;
  std::string key(19, ' ');
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    int16_t length = int16_t(sizeof(DetailsRecord));
    const int16_t st = RecordOp(book.records, book.files.details, operation, length, key, 0, 0);
    if (st == status::kEndOfFile) break;
    if (st != status::kOk) return st;
    if (OperatorOf(GetTrimmed(book.files.details.record.text)) == call)
      keys.push_back(GetText(book.files.details.record.key));
  }
  for (std::string k : keys) {
    int16_t length = int16_t(sizeof(QsoRecord));
    const int16_t st = RecordOp(book.records, book.files.log, op::kGetEqual, length, k, 0, 0);
    // A row whose contact went meanwhile (or one a run left behind) lists
    // nothing.
    if (st == status::kKeyNotFound) continue;
    if (st != status::kOk) return st;
    contacts.push_back(book.files.log.record);
  }
  std::stable_sort(contacts.begin(), contacts.end(), [](const QsoRecord& a, const QsoRecord& b) {
    return a.date != b.date ? a.date < b.date : a.time < b.time;
  });
  return status::kOk;
}

}  // namespace kelvor
