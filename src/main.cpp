// kelvor: the contest logger's entry point. GNU-style options are taken out
// first; what remains is the legacy command line (/M /P /2 /3 /4 /N name).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/conveniences.h"
#include "app/startup.h"
#include "base/digital/wsjtx_message.h"
#include "base/platform/real/hamlib_library.h"
#include "base/platform/real/radio_choice.h"
#include "base/platform/real/real_platform.h"
#include "base/storage/away_backend.h"
#include "base/storage/conninfo.h"
#include "base/storage/pg_backend.h"
#include "base/storage/pq_library.h"
#include "contest/core/band_plan.h"
#include "contest/core/contact_details.h"
#include "contest/core/kept_copy.h"
#include "contest/core/program.h"
#include "contest/core/rules_help.h"
#include "screens/stations/station_lists.h"
#include "tools/import_adif.h"
#include "tools/import_contest.h"
#include "tools/rebuild.h"
#include "tools/run_export.h"
#include "tools/run_report.h"
#include "tools/tool_args.h"

namespace {

const char* const kUsage =
    "Usage: kelvor [OPTION]... [/M] [/P] [/2|/3|/4] [/N NAME]\n"
    "Contest logger for VHF, UHF and microwave contests.\n"
    "\n"
    "  --keyer DEVICE       serial device whose DTR keys the transmitter, or 'none'\n"
    "                       (default: the port of /2, /3, /4, else the first)\n"
    "  --audio wav:FILE     write every tone into a WAV file instead of sounding it\n"
    "  --backup-dir DIR     directory of the running backup copy (Alt-F4;\n"
    "                       default /media/$USER/KELVOR, a stick labelled KELVOR)\n"
    "  --printer DEV|CMD    line printer device or print command (Alt-F3)\n"
    "  --rig MODEL:DEVICE[:BAUD] | rigctld[:HOST[:PORT]] | none\n"
    "                       radio whose band and mode new contacts take (hamlib)\n"
    "  --transverter CODE:IF_MHZ:LO_MHZ\n"
    "                       radio IF_MHZ plus LO_MHZ is band CODE (repeatable)\n"
    "  --rotator MODEL:DEVICE[:BAUD] | rotctld[:HOST[:PORT]] | none\n"
    "                       antenna rotator Alt-F7 turns to the last grid (hamlib)\n"
    "  --operator CALL      sign CALL in as the operator of this workstation (kept\n"
    "                       for later starts; an empty CALL signs out); every\n"
    "                       contact keeps who logged it\n"
    "  --call-history FILE  known stations: call, grid and text (an optional\n"
    "                       !!Order!! line names the columns); fills a blank grid\n"
    "  --scp FILE           check-partial list, one call a line (with either list\n"
    "                       the known calls holding what is typed are listed)\n"
    "  --wsjtx HOST:PORT    log the contacts a digital-mode program (WSJT-X, JTDX,\n"
    "                       MSHV) sends to this UDP address or multicast group, e.g.\n"
    "                       127.0.0.1:2237; adds DIG to the modes of the space bar\n"
    "  --wsjtx-highlight    colour the decoded calls that are duplicates or new grids\n"
    "                       in that program's window (its \"Accept UDP requests\")\n"
    "  --rules NAME         the rules a new contest is logged by (listed below; kept\n"
    "                       with the contest, default ARRL-VHF)\n"
    "  --store URI          keep the contest on a PostgreSQL server shared by several\n"
    "                       workstations (a libpq connection string or URI;\n"
    "                       default: $KELVOR_STORE, else files in this directory)\n"
    "  --export FORMAT NAME write the contest's log as cabrillo, adif or edi (its\n"
    "                       options: kelvor --export --help, --export edi --help)\n"
    "  --report NAME        write the contest at a glance as one HTML page (score,\n"
    "                       maps of the squares worked, contacts per hour; its\n"
    "                       options: kelvor --report --help)\n"
    "  --import NAME        copy the contest's files from this directory onto the\n"
    "                       server of --store (refused when it has that contest)\n"
    "  --import-adif FILE NAME\n"
    "                       log the contacts of an ADIF file (wsjtx_log.adi, or\n"
    "                       NAME.DIG.adi once mended) into the contest, each once\n"
    "  --rebuild NAME       make the log, score and grid files again from NAME.DT5\n"
    "                       (the old ones are kept as NAME.DT2.damaged-TIME ...)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "  /M  monochrome colours    /P  third colour scheme\n"
    "  /2 /3 /4  key through the second, third or fourth serial port\n"
    "  /N NAME   offer NAME as the contest name\n"
    "\n"
    "Without --store the contest's files are kept in the current directory.\n";

// Descriptors 0, 1 and 2 are opened on /dev/null where they are closed,
// before anything else is opened: a file opened meanwhile would take the
// number, and what is meant for standard output would land in it. This
// runs from the executable's preinit array, ahead of the libraries' own
// initializers (hamlib's opens a socket pair as it loads). The stand-in is
// opened close-on-exec, which no descriptor that came through exec can
// be, and that is how main() tells it from a real output.
void OpenStandardDescriptors(int, char**, char**) {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free number is this one.
      const int standIn = open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
      if (standIn != fd) _exit(1);
    }
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const kOpenStandardDescriptors)(
    int, char**, char**) = OpenStandardDescriptors;

// True when descriptor fd was closed when the program started.
bool ClosedAtStart(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  return flags != -1 && (flags & FD_CLOEXEC) != 0;
}

std::filesystem::path ProgramDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path();
}

// A password given in --store is blanked in the program's own copy of its
// arguments, which is what ps and /proc show; the program works on a copy
// taken before.
void HideStorePasswords(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    char* value = nullptr;
    if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc)
      value = argv[i + 1];
    else if (std::strncmp(argv[i], "--store=", 8) == 0)
      value = argv[i] + 8;
    if (!value) continue;
    for (const auto& [at, length] : kelvor::PasswordSpans(value))
      std::memset(value + at, '*', length);
  }
}

// Takes "--store URI" (or "--store=URI") out of the arguments, wherever it
// is; without it the environment's KELVOR_STORE. Empty: local files. The
// exit status when the value cannot be used, else 0.
int TakeStore(std::vector<std::string>& args, std::string& store) {
  store.clear();
  bool given = false;
  for (size_t i = 0; i < args.size();) {
    if (args[i] == "--store") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::fprintf(stderr, "kelvor: --store needs a value\n");
        return 2;
      }
      store = args[i + 1];
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
      given = true;
    } else if (args[i].rfind("--store=", 0) == 0) {
      store = args[i].substr(8);
      args.erase(args.begin() + long(i));
      given = true;
      if (store.empty()) {
        std::fprintf(stderr, "kelvor: --store needs a value\n");
        return 2;
      }
    } else {
      ++i;
    }
  }
  if (!given)
    if (const char* env = std::getenv("KELVOR_STORE")) store = env;
  if (store.empty()) return 0;
  std::string why;
  if (!kelvor::pg::LoadPq(why)) {
    std::fprintf(stderr, "kelvor: %s: %s\n", given ? "--store" : "KELVOR_STORE", why.c_str());
    return 1;
  }
  // Not a connection string at all: said so, rather than tried as the name
  // of a database. The value itself may hold a password and is not shown.
  if (!kelvor::ConnInfoWellFormed(store, why)) {
    std::fprintf(stderr, "kelvor: %s is neither a postgresql:// URI nor key=value pairs (%s)\n",
                 given ? "--store" : "KELVOR_STORE", why.c_str());
    return 2;
  }
  return 0;
}

// The server, reached before anything else happens: when it cannot be,
// one line says which server and why, and nothing is created anywhere.
// The logger (`later`) goes on without it when this workstation kept a
// copy of a contest to start from.
bool ConnectStore(const std::string& store, bool later,
                  std::shared_ptr<kelvor::StoreBackend>& backend,
                  std::shared_ptr<kelvor::AwayBackend>& away) {
  if (store.empty()) return true;
  std::string error;
  std::shared_ptr<kelvor::PgBackend> server = kelvor::PgBackend::Connect(store, error, later);
  if (server && error.empty()) {
    backend = server;
    return true;
  }
  if (server) {
    backend = away = std::make_shared<kelvor::AwayBackend>(server);
    return true;
  }
  std::fprintf(stderr, "kelvor: cannot reach the database server %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed output stays a failing one: what is written there is lost,
  // and an export to it must not report success.
  if (ClosedAtStart(1)) std::cout.setstate(std::ios::badbit);
  if (ClosedAtStart(2)) std::cerr.setstate(std::ios::badbit);
  std::vector<std::string> args(argv + 1, argv + argc);
  HideStorePasswords(argc, argv);
  std::string store;
  if (const int failed = TakeStore(args, store)) return failed;
  // The rebuild mends the files in this directory; a contest on a server
  // has no files here to mend.
  if (!args.empty() && args[0] == "--rebuild") {
    if (!store.empty()) {
      std::fprintf(stderr,
                   "kelvor: --rebuild mends a contest's files in this directory, not a contest "
                   "on a server (--store or KELVOR_STORE is set)\n");
      return 2;
    }
    return kelvor::RunRebuild({args.begin() + 1, args.end()}, std::cout, std::cerr);
  }
  std::shared_ptr<kelvor::StoreBackend> backend;
  std::shared_ptr<kelvor::AwayBackend> away;
  const bool tool = !args.empty() &&
                    (args[0] == "--export" || args[0] == "--import" || args[0] == "--report" ||
                     args[0] == "--import-adif");
  const bool help = std::find(args.begin(), args.end(), "--help") != args.end() ||
                    std::find(args.begin(), args.end(), "--version") != args.end();
  // A tool's help needs no server either.
  if (!(tool ? kelvor::AsksForHelp(args) : help) &&
      !ConnectStore(store, !tool && kelvor::HoldsKeptCopies("."), backend, away))
    return 1;
  // The export, the report and the imports run without a terminal and never touch the
  // screen.
  if (tool && args[0] == "--import")
    return kelvor::RunImport({args.begin() + 1, args.end()}, backend, ".", std::cout, std::cerr);
  if (tool && args[0] == "--import-adif")
    return kelvor::RunImportAdif({args.begin() + 1, args.end()}, backend, ".", std::cout,
                                 std::cerr);
  if (tool && args[0] == "--report")
    return kelvor::RunReport({args.begin() + 1, args.end()}, backend, std::cout, std::cerr);
  if (tool) return kelvor::RunExport({args.begin() + 1, args.end()}, backend, std::cout, std::cerr);
  kelvor::ProgramOptions options;
  options.store = backend;
  options.away = away;
  options.backupDir = kelvor::DefaultBackupDir();
  kelvor::RealOptions real;
  kelvor::StationListFiles lists;
  std::string legacy;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "kelvor: %s needs a value\n", name);
        std::exit(2);
      }
      return args[++i];
    };
    if (a == "--help") {
      return kelvor::WriteHelp(std::string(kUsage) + kelvor::RulesHelp(), std::cout, std::cerr);
    } else if (a == "--version") {
      return kelvor::WriteHelp(std::string("kelvor ") + KELVOR_VERSION + "\n", std::cout,
                               std::cerr);
    } else if (a == "--keyer") {
      real.keyerDevice = value("--keyer");
    } else if (a == "--audio") {
      real.audio = value("--audio");
    } else if (a == "--printer") {
      real.printer = value("--printer");
    } else if (a == "--rig" || a == "--rotator") {
      const bool rig = a == "--rig";
      const std::string text = value(a.c_str());
      auto choice = rig ? kelvor::ParseRadioChoice(text, "rigctld", 4532)
                        : kelvor::ParseRadioChoice(text, "rotctld", 4533);
      if (!choice) {
        std::fprintf(stderr,
                     "kelvor: %s %s: expected MODEL:DEVICE[:BAUD], %s[:HOST[:PORT]] or none\n",
                     a.c_str(), text.c_str(), rig ? "rigctld" : "rotctld");
        return 2;
      }
      // Said before the terminal is taken, on the terminal as it was.
      std::string why;
      if (choice->model != 0 && !kelvor::LoadHamlib(why)) {
        std::fprintf(stderr, "kelvor: %s: %s\n", a.c_str(), why.c_str());
        return 1;
      }
      (rig ? real.rig : real.rotator) = *choice;
    } else if (a == "--transverter") {
      const std::string text = value("--transverter");
      auto transverter = kelvor::ParseTransverter(text);
      if (!transverter) {
        std::fprintf(stderr,
                     "kelvor: --transverter %s: expected CODE:IF_MHZ:LO_MHZ, e.g. E:144:1152\n",
                     text.c_str());
        return 2;
      }
      options.transverters.push_back(*transverter);
    } else if (a == "--wsjtx") {
      const std::string text = value("--wsjtx");
      real.wsjtx = kelvor::ParseUdpAddress(text);
      if (!real.wsjtx) {
        std::fprintf(stderr, "kelvor: --wsjtx %s: expected HOST:PORT, e.g. 127.0.0.1:2237\n",
                     text.c_str());
        return 2;
      }
      real.wsjtxKeep = kelvor::WorthKeeping;
    } else if (a == "--wsjtx-highlight") {
      options.wsjtxHighlight = true;
    } else if (a == "--operator") {
      const std::string text = value("--operator");
      options.operatorCall = kelvor::OperatorCallOf(text);
      if (!options.operatorCall) {
        std::fprintf(stderr, "kelvor: --operator %s: expected a call sign, e.g. K1ABC\n",
                     text.c_str());
        return 2;
      }
    } else if (a == "--rules") {
      const std::string text = value("--rules");
      options.rules = kelvor::RulesNamed(text);
      if (!options.rules) {
        std::fprintf(stderr, "kelvor: --rules %s: unknown rules (kelvor --help lists them)\n",
                     text.c_str());
        return 2;
      }
    } else if (a == "--backup-dir") {
      options.backupDir = value("--backup-dir");
    } else if (a == "--call-history") {
      lists.callHistory = value("--call-history");
    } else if (a == "--scp") {
      lists.checkPartial = value("--scp");
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "kelvor: unknown option %s (try --help)\n", a.c_str());
      return 2;
    } else {
      legacy += (legacy.empty() ? "" : " ") + a;
    }
  }
  // Anything else is a mistake to be told, not a switch to be ignored.
  if (const std::string unknown = kelvor::UnknownArgument(legacy); !unknown.empty()) {
    std::fprintf(stderr, "kelvor: unknown argument %s (try --help)\n", unknown.c_str());
    return 2;
  }
  options.commandLine = legacy;
  options.helpDirs = {ProgramDir(), KELVOR_DATADIR};
  real.keyingPort = kelvor::KeyingPortFor(legacy);
  // Read whole before the terminal is taken: a list that cannot be used is
  // one line on the terminal as it was.
  if (lists.Any()) {
    std::string why;
    options.knownStations = kelvor::ReadStationLists(lists, why);
    if (!options.knownStations) {
      std::fprintf(stderr, "kelvor: %s\n", why.c_str());
      return 2;
    }
  }

  std::string why;
  auto platform = kelvor::MakeRealPlatform(real, why);
  if (!platform) {
    std::fprintf(stderr, "kelvor: %s\n", why.c_str());
    return 1;
  }
  kelvor::Program program(platform->devices(), options);
  return kelvor::RunProgram(program);
}
