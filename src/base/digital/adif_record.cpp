#include "base/digital/adif_record.h"

namespace kelvor {

namespace {

// No field of a contact comes near this; a larger count is no ADIF.
constexpr size_t kLongestValue = 100'000;

bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

struct Tag {
  std::string name;
  std::string_view value;
  size_t end = 0;  // just after the value
};

// The tag at text[at] == '<': its name, the length count and an optional
// type letter, then the value of that many bytes.
bool ReadTag(std::string_view text, size_t at, Tag& tag) {
  size_t i = at + 1;
  tag.name.clear();
  while (i < text.size() && NameCharacter(text[i])) tag.name += Upper(text[i++]);
  if (tag.name.empty() || i >= text.size()) return false;
  size_t length = 0;
  if (text[i] == ':') {
    size_t digits = 0;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      length = length * 10 + size_t(text[i] - '0');
      if (length > kLongestValue) return false;
    }
    if (digits == 0) return false;
    if (i < text.size() && text[i] == ':') {  // the data type: one letter
      ++i;
      if (i < text.size() && NameCharacter(text[i])) ++i;
    }
  }
  if (i >= text.size() || text[i] != '>') return false;
  ++i;
  if (text.size() - i < length) return false;
  tag.value = text.substr(i, length);
  tag.end = i + length;
  return true;
}

}  // namespace

std::string AdifRecord::Get(std::string_view name) const {
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return {};
}

bool ReadAdifRecord(std::string_view text, AdifRecord& out) {
  size_t at = 0;
  return NextAdifRecord(text, at, out) == AdifRead::kRecord;
}

AdifRead NextAdifRecord(std::string_view text, size_t& at, AdifRecord& out) {
  AdifRecord r;
  size_t start = std::string_view::npos;
  // Past the next <EOR> of any case, where reading can start again.
  auto damaged = [&](size_t from) {
    for (at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1))
      if (text.size() - at >= 5 && Upper(text[at + 1]) == 'E' && Upper(text[at + 2]) == 'O' &&
          Upper(text[at + 3]) == 'R' && text[at + 4] == '>') {
        at += 5;
        return AdifRead::kDamaged;
      }
    at = text.size();
    return AdifRead::kDamaged;
  };
  for (size_t i = text.find('<', at); i != std::string_view::npos; i = text.find('<', i)) {
    Tag tag;
    if (!ReadTag(text, i, tag)) return damaged(i + 1);
    if (tag.name == "EOH") {
      // What came before was the header: the record starts after it.
      r.fields.clear();
      start = std::string_view::npos;
    } else if (tag.name == "EOR") {
      at = tag.end;
      if (start == std::string_view::npos) return AdifRead::kDamaged;  // a record of no fields
      r.text = std::string(text.substr(start, tag.end - start));
      out = std::move(r);
      return AdifRead::kRecord;
    } else {
      if (start == std::string_view::npos) start = i;
      r.fields.emplace_back(tag.name, std::string(tag.value));
    }
    i = tag.end;
  }
  // Cut short: fields without their <EOR>.
  const bool cutShort = start != std::string_view::npos;
  at = text.size();
  return cutShort ? AdifRead::kDamaged : AdifRead::kEnd;
}

std::string AdifField(const std::string& name, const std::string& value) {
  if (value.empty()) return {};
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

}  // namespace kelvor
