// The service's writes and reads of the details file (.DT7): a contact's
// details stand under its log key 0 while it is in the log, written in the
// same transaction as its record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/contact_details.h"
#include "contest/core/log_journal.h"
#include "contest/core/logbook_context.h"

namespace kelvor {
// The text the details file holds for `q` (what its ADD line carries
// after the 46 characters); empty, and 0, when it holds none.
[[nodiscard]] int16_t ReadDetailsText(LogbookContext& book, const QsoRecord& q, std::string& text);
// `q`'s details and exact mode as the log keeps them: the details file,
// or for a DIG contact of an earlier version (no row) the exact mode its
// line gives.
[[nodiscard]] int16_t ReadDetails(LogbookContext& book, const QsoRecord& q, ContactDetails& d);
// The same from the text ReadDetailsText read.
ContactDetails DetailsOf(const LogbookContext& book, const QsoRecord& q, const std::string& text);
// Makes the details file hold `text` for `q`: inserted, replaced, or
// (empty text) deleted. 0 or the status.
[[nodiscard]] int16_t PutDetailsText(LogbookContext& book, const QsoRecord& q,
                                     const std::string& text);
// After a correction (`now`) or deletion (none) of `old`, whose row held
// `oldText` as ReadDetailsText read it just before (the details file's
// block still on that row): the rows made to say `nowText` for `now` and
// nothing for `old`. 0 or the status.
[[nodiscard]] int16_t MoveDetails(LogbookContext& book, const QsoRecord& old,
                                  const std::string& oldText, const QsoRecord* now,
                                  const std::string& nowText);
// A new row for `q`, which has none: 0, 5 when it has one, or the status.
[[nodiscard]] int16_t InsertDetailsText(LogbookContext& book, const QsoRecord& q,
                                        const std::string& text);
// The details file made to say what the journal's standing ADD lines say
// of their contacts, for those of them the log holds; rows of contacts
// the log no longer holds go. 0 or the first status.
[[nodiscard]] int16_t RestoreDetails(LogbookContext& book, const Journal& journal);
}  // namespace kelvor
