// A shared library opened by name while the program runs, for the options
// that need it: a run without them never maps it (nor what it pulls in).
#pragma once
#include <string>
#include <type_traits>

namespace kelvor {

class SharedLibrary {
 public:
  // Opens `soname` through the system's search path. A library once opened
  // stays for the rest of the process: threads it started and exit
  // handlers it registered may outlive any owner.
  explicit SharedLibrary(const char* soname);

  // Points `entry` at the library's function `name`. A name the library
  // lacks leaves the entry null and is told by Failure.
  template <typename Function>
  void Bind(Function& entry, const char* name) {
    entry = reinterpret_cast<Function>(Find(name));
  }

  // Empty when the library and every bound name were found; else one line
  // that names the library's file and what went wrong.
  const std::string& Failure() const { return failure_; }

 private:
  void* Find(const char* name);

  const std::string soname_;
  void* handle_ = nullptr;
  std::string failure_;
};

// A library's table of entries, bound once for the process and never
// changed after (the system's loader, too, keeps one copy of a library a
// process).
template <typename Table>
struct BoundTable {
  Table entries{};
  std::string failure;  // empty: the library and every entry were found

  // The entries; null when they are not there, with a line in why: the
  // library (`name`) and what went wrong.
  const Table* Found(const std::string& name, std::string& why) const {
    if (failure.empty()) return &entries;
    why = name + " cannot be loaded: " + failure;
    return nullptr;
  }
};

// `soname`'s table, bound by kBind at the first call.
template <typename Table, void (*kBind)(SharedLibrary&, Table&)>
const BoundTable<Table>& BindOnce(const char* soname) {
  static const BoundTable<Table> bound = [soname] {
    BoundTable<Table> b;
    SharedLibrary library(soname);
    kBind(library, b.entries);
    b.failure = library.Failure();
    return b;
  }();
  return bound;
}

}  // namespace kelvor

// Binds the entry `table.name` to the library's function of that name,
// and holds its written type to the library header's declaration.
#define KELVOR_BIND_ENTRY(library, table, name)                                    \
  static_assert(std::is_same_v<decltype((table).name), decltype(&::name)>, #name); \
  (library).Bind((table).name, #name)
