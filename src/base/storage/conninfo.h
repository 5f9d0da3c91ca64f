// The --store value, a libpq connection string, before it is used: whether
// it is one at all, and where a password stands in it (so that the
// program's own copy of its arguments can be blanked there).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvor {

// A postgresql:// (or postgres://) URI, or key=value pairs. False, with
// libpq's reason, for anything else: a bare word would otherwise be taken
// for a database's name.
bool ConnInfoWellFormed(const std::string& conninfo, std::string& why);

// Where the password's characters are (offset, length): the URI's
// user:password@ part, a password=... parameter of the URI, or a password
// pair (quoted or not).
std::vector<std::pair<size_t, size_t>> PasswordSpans(std::string_view conninfo);

// A connection failure's reason with a word on where the password goes
// when the server asked for one that was not given.
std::string WithPasswordHint(const std::string& reason);

}  // namespace kelvor
