/*
 * Checks a connection string with libpq's parser, finds where passwords stand in it, and adds a
 * hint to a failure's reason. The search for passwords scans the text itself, because the parser
 * hands back values and not their places. The offsets count from the start of the string passed in
 * and hold only while it is unchanged; an empty password gives no span.
 */
#include "base/storage/conninfo.h"

#include "base/storage/pq_library.h"

namespace kelvor {

namespace {

bool IsUri(std::string_view s) {
  return s.rfind("postgresql://", 0) == 0 || s.rfind("postgres://", 0) == 0;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// "...?a=1&password=x&b=2": the value of each password parameter.
void QueryPasswords(std::string_view s, size_t from, std::vector<std::pair<size_t, size_t>>& out) {
  for (size_t at = from; at < s.size();) {
    size_t end = s.find('&', at);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view pair = s.substr(at, end - at);
    // The name must begin the parameter, and its nine characters are stepped over: a query
    // "a=1&password=x" scanned from 0 gives offset 13, length 1.
    if (pair.rfind("password=", 0) == 0 && pair.size() > 9)
      out.emplace_back(at + 9, pair.size() - 9);
    // After the last parameter this passes the end of the string, which ends the loop.
    at = end + 1;
  }
}

// key = value pairs: a value runs to the next blank, or is quoted with
// single quotes, backslashes escaping.
void PairPasswords(std::string_view s, std::vector<std::pair<size_t, size_t>>& out) {
  size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && Space(s[at])) ++at;
    const size_t keyStart = at;
    while (at < s.size() && s[at] != '=' && !Space(s[at])) ++at;
    const std::string_view key = s.substr(keyStart, at - keyStart);
    while (at < s.size() && Space(s[at])) ++at;
    if (at >= s.size() || s[at] != '=') return;  // not pairs after all
    ++at;
    while (at < s.size() && Space(s[at])) ++at;
    size_t valueStart = at;
    // The span covers the raw text between the quotes, backslashes included, so that blanking it
    // leaves no part of the value.
    if (at < s.size() && s[at] == '\'') {
      valueStart = ++at;
      while (at < s.size() && s[at] != '\'') at += s[at] == '\\' ? 2 : 1;
      // A backslash at the very end makes the scan step one past the string; the length must not
      // count that.
      at = std::min(at, s.size());
      if (key == "password" && at > valueStart) out.emplace_back(valueStart, at - valueStart);
      ++at;
    } else {
      while (at < s.size() && !Space(s[at])) ++at;
      if (key == "password" && at > valueStart) out.emplace_back(valueStart, at - valueStart);
    }
  }
}

}  // namespace

bool ConnInfoWellFormed(const std::string& conninfo, std::string& why) {
  if (!pg::LoadPq(why)) return false;
  char* error = nullptr;
  PQconninfoOption* options = pg::Pq().PQconninfoParse(conninfo.c_str(), &error);
  if (options) {
    pg::Pq().PQconninfoFree(options);
    return true;
  }
  // libpq leaves the message null when it ran out of memory.
  why = error ? error : "out of memory";
  // Freed only after the text was copied into `why`, and by libpq's own function, as it was
  // allocated there.
  if (error) pg::Pq().PQfreemem(error);
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  return false;
}

std::vector<std::pair<size_t, size_t>> PasswordSpans(std::string_view s) {
  std::vector<std::pair<size_t, size_t>> spans;
  if (!IsUri(s)) {
    PairPasswords(s, spans);
    return spans;
  }
  const size_t authority = s.find("://") + 3;
  const size_t query = s.find('?', authority);
  // The user part ends at the first "@" before the path.
  const size_t path = s.find_first_of("/?", authority);
  const size_t at = s.substr(0, path).find('@', authority);
  if (at != std::string_view::npos) {
    const size_t colon = s.substr(0, at).find(':', authority);
    if (colon != std::string_view::npos && at > colon + 1)
      spans.emplace_back(colon + 1, at - colon - 1);
  }
  if (query != std::string_view::npos) QueryPasswords(s, query + 1, spans);
  return spans;
}

std::string WithPasswordHint(const std::string& reason) {
  // libpq's wording when the server asked for a password and got none; other reasons pass through
  // unchanged.
  if (reason.find("no password supplied") == std::string::npos) return reason;
  return reason +
         " (the server asks for a password: put it in ~/.pgpass, mode 0600, as"
         " HOST:PORT:DATABASE:USER:PASSWORD, or in PGPASSWORD)";
}

}  // namespace kelvor
