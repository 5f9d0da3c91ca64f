// kelvor --export cabrillo|adif NAME [-o FILE | --split-grids DIR] [options for the sponsor]
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <sstream>
#include <system_error>

#include "contest/core/calendar.h"
#include "contest/core/contest_files.h"
#include "tools/atomic_file.h"
#include "tools/band_names.h"
#include "tools/contest_log.h"
#include "tools/contest_rules.h"
#include "tools/formats.h"
#include "tools/run_edi_export.h"
#include "tools/run_export.h"
#include "tools/sections.h"
#include "tools/tool_args.h"
#include "tools/tool_input.h"

namespace kelvor {

namespace {

// ParseArgs leaves format and name in capitals. At most one of outFile and splitDir is set; with
// both empty the export goes to standard output.
struct ExportRequest {
  std::string format;
  std::string name;
  std::string outFile;
  std::string splitDir;
  ExportFields fields;
};

// A Cabrillo header line holds this much of a value.
constexpr size_t kHeaderValueLimit = 75;

// Returns the reason for a refusal, or "" when the value is taken, as all the checks below do. The
// comparison is exact, so the options using it have their values put in capitals first.
std::string MustBeOneOf(const std::string& option, const std::string& value,
                        const std::vector<std::string>& choices) {
  for (const std::string& c : choices)
    if (value == c) return "";
  return option + " must be " + ChoiceList(choices);
}

// A header value stays on its own line and in the characters every log
// checker reads: printable ASCII.
std::string HeaderText(const std::string& option, const std::string& value, size_t limit) {
  for (unsigned char c : value)
    if (c < ' ' || c > '~') return option + " must be one line of ASCII text";
  // Only ASCII is left by now, so the size in bytes is the number of characters. With a limit of
  // 75, a value of 75 characters passes and one of 76 is refused.
  if (value.size() > limit)
    return option + " is " + std::to_string(value.size()) + " characters; a Cabrillo header " +
           "takes " + std::to_string(limit);
  return "";
}

std::string CheckEmail(const std::string& v) {
  std::string error = HeaderText("--email", v, kHeaderValueLimit);
  if (!error.empty()) return error;
  // Splits at the first @. Without one both parts stay empty and the address is refused; a second
  // @ falls into the domain, where the character test refuses it.
  const size_t at = v.find('@');
  const std::string local = at == std::string::npos ? "" : v.substr(0, at);
  const std::string domain = at == std::string::npos ? "" : v.substr(at + 1);
  // The search for a dot comes before front() and back(), which need a domain that is not empty.
  bool plausible = !local.empty() && domain.find('.') != std::string::npos &&
                   domain.front() != '.' && domain.back() != '.' &&
                   domain.find("..") == std::string::npos;
  for (char c : local)
    plausible = plausible && std::string(" ()<>[]\\,;:\"@").find(c) == std::string::npos;
  for (char c : domain)
    plausible = plausible && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.');
  return plausible ? "" : "--email " + v + " is no e-mail address";
}

std::string CheckOperators(const std::string& v) {
  // The list as a whole may be longer than one header line, so SIZE_MAX turns the length test off
  // and leaves the test for ASCII.
  std::string error = HeaderText("--operators", v, SIZE_MAX);
  std::istringstream words(v);
  // Words are split at blanks only, so calls joined by commas without a blank count as one word
  // and must fit the 75 characters together.
  for (std::string w; error.empty() && words >> w;)
    if (w.size() > kHeaderValueLimit) error = "--operators holds a word longer than a header line";
  return error;
}

std::string CheckContest(const std::string& v) {
  // These names are caught before the lookup so that the user reads why they are refused, and what
  // to give instead where there is something, rather than the plain list of choices.
  if (v == "ARRL-222" || v == "ARRL-10-GHZ")
    return "--contest " + v + " is not written: its points are distances between " +
           "six-character locators, and the log keeps four";
  if (v == "CQ-VHF-SSBCW" || v == "CQ-VHF-DIGI")
    return "--contest " + v + ": the CQ World-Wide VHF contest is one weekend of every mode, " +
           "1800 UTC Saturday to 2100 UTC Sunday; give CQ-VHF";
  return FindContest(v) ? "" : "--contest must be " + ContestChoices();
}

std::string CheckLocation(const std::string& v) {
  // Sections are tried before states, so a name that is both is taken as the section.
  if (v == "DX" || IsSection(v)) return "";
  const std::vector<std::string> sections = SectionsOfState(v);
  if (sections.size() > 1)
    return "--location " + v + " is a state of several sections: " + ChoiceList(sections);
  // A state is refused even when it has a single section: the message names the section, and the
  // user gives it. Nothing is replaced silently.
  if (sections.size() == 1) return "--location " + v + " is a state; its section is " + sections[0];
  return "--location " + v + " is no ARRL/RAC section nor DX; nearest: " +
         ChoiceList(NearestSections(v, 4));
}

std::string CheckCallOption(const std::string& v) {
  // CheckCall works on a copy and leaves it empty for a call it does not accept. The value itself
  // stays whole for the message.
  std::string call = v;
  CheckCall(call);
  return call.empty() ? "--call " + v + " is not a plausible call" : "";
}

// One option of the export: its names, the field it fills, whether its
// value is written in capitals, and its check (the reason it is refused,
// empty when it is taken).
struct ExportOption {
  std::vector<std::string> names;
  // Gives the address of the field within the request passed in, so one shared table serves every
  // request.
  std::string* (*field)(ExportRequest&);
  bool capitals;
  // Runs after the value has been put in capitals, and only for an option that was given with a
  // value.
  std::string (*check)(const std::string& value);
};

const std::vector<ExportOption>& ExportOptions() {
  using R = ExportRequest;
  // Built once, at the first call. ParseArgs pairs its own list with this one by index, so the
  // order may change but must stay the same between calls. The lambdas capture nothing, which lets
  // them convert to the plain function pointers ExportOption holds.
  static const std::vector<ExportOption> kOptions = {
      {{"-o", "--output"}, [](R& r) { return &r.outFile; }, false,
       [](const std::string&) { return std::string(); }},
      {{"--split-grids"}, [](R& r) { return &r.splitDir; }, false,
       [](const std::string&) { return std::string(); }},
      {{"--contest"}, [](R& r) { return &r.fields.contest; }, true, CheckContest},
      {{"--operators"}, [](R& r) { return &r.fields.operators; }, true, CheckOperators},
      {{"--name"}, [](R& r) { return &r.fields.name; }, false,
       [](const std::string& v) { return HeaderText("--name", v, kHeaderValueLimit); }},
      {{"--email"}, [](R& r) { return &r.fields.email; }, false, CheckEmail},
      {{"--power"}, [](R& r) { return &r.fields.power; }, true,
       [](const std::string& v) { return MustBeOneOf("--power", v, {"HIGH", "LOW", "QRP"}); }},
      {{"--category-operator"}, [](R& r) { return &r.fields.categoryOperator; }, true,
       [](const std::string& v) {
         return MustBeOneOf("--category-operator", v, {"SINGLE-OP", "MULTI-OP", "CHECKLOG"});
       }},
      {{"--category-transmitter"}, [](R& r) { return &r.fields.categoryTransmitter; }, true,
       [](const std::string& v) {
         return MustBeOneOf("--category-transmitter", v,
                            {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"});
       }},
      {{"--category-station"}, [](R& r) { return &r.fields.categoryStation; }, true,
       [](const std::string& v) {
         return MustBeOneOf("--category-station", v,
                            {"FIXED", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED"});
       }},
      {{"--other-band"}, [](R& r) { return &r.fields.otherBand; }, true,
       [](const std::string& v) {
         return OtherBandDesignator(v) ? "" : "--other-band must be " + OtherBandChoices();
       }},
      {{"--location"}, [](R& r) { return &r.fields.location; }, true, CheckLocation},
      {{"--call"}, [](R& r) { return &r.fields.call; }, true, CheckCallOption},
      {{"--digital-mode"}, [](R& r) { return &r.fields.digitalMode; }, true,
       [](const std::string& v) {
         // The test is made on the mode the name resolves to, not on the text as typed.
         return FitsLogLine(DigitalModeNamed(v))
                    ? ""
                    : std::string("--digital-mode must name a mode, such as FT8, FT4 or MSK144");
       }},
  };
  return kOptions;
}

std::string ExportHelp() {
  // The contests and the other bands come from the functions the checks use. The remaining classes
  // are typed out here, so a change to their lists in ExportOptions needs the same change in this
  // text.
  return "Usage: kelvor --export cabrillo|adif NAME [-o FILE | --split-grids DIR] [OPTION]...\n"
         "       kelvor --export edi NAME [--band BAND] [-o FILE|DIR] [OPTION]...\n"
         "Writes contest NAME's log (its files in this directory, or with --store the\n"
         "server's) as a Cabrillo 3.0 log or an ADIF 3.1 file, or a Region 1 contest's\n"
         "EDI files (kelvor --export edi --help). The contest is only read.\n"
         "\n"
         "  -o, --output FILE     write FILE (replaced whole), a FIFO or a device;\n"
         "                        default: standard output\n"
         "  --split-grids DIR     ADIF: DIR/NAME-GRID.adi for each station grid\n"
         "  --contest ID          score by the rules of " + ContestChoices() + "\n"
         "                        (default: the ARRL contest of the log's month)\n"
         "  --other-band BAND     the band of the Other band's contacts: " +
         OtherBandChoices() + "\n"
         "  --location SECTION    the ARRL/RAC section, or DX\n"
         "  --call CALL           the call sent, in place of the setup's station call\n"
         "  --operators CALLS     the operators' calls\n"
         "  --name TEXT, --email ADDRESS\n"
         "                        the operator's name and e-mail address\n"
         "  --power CLASS         HIGH, LOW or QRP\n"
         "  --category-operator CLASS     SINGLE-OP, MULTI-OP or CHECKLOG\n"
         "  --category-transmitter CLASS  ONE, TWO, LIMITED, UNLIMITED or SWL\n"
         "  --category-station CLASS      FIXED, PORTABLE, ROVER, ROVER-LIMITED or\n"
         "                                ROVER-UNLIMITED\n"
         "  --digital-mode MODE   ADIF: the mode of DIG contacts typed by hand (FT8)\n"
         "  --help                show this help and exit\n"
         "\n"
         "Each option is taken once; see man kelvor, EXPORT.\n";
}

// Fills r from the words after --export. On false, error holds one reason, the first one met, and
// r may be partly filled, so it is not to be used.
bool ParseArgs(const std::vector<std::string>& args, ExportRequest& r, std::string& error) {
  std::vector<ToolOption> read;
  // Each entry points straight into r, so ReadToolOptions stores the values in the request itself.
  // r must stay where it is while read is in use.
  for (const ExportOption& o : ExportOptions()) read.push_back({o.names, o.field(r)});
  std::vector<std::string> positional;
  if (!ReadToolOptions(args, "export", read, positional, error)) return false;
  for (size_t i = 0; i < read.size() && error.empty(); ++i) {
    const ExportOption& o = ExportOptions()[i];
    std::string& value = *o.field(r);
    // An option left out keeps its empty field and skips the check, which could refuse an empty
    // value.
    if (!read[i].given) continue;
    // Refusing an empty value here lets the rest of the export take an empty field to mean that
    // the option was not given, as the tests of splitDir and outFile do.
    if (value.empty()) {
      error = o.names.front() + (o.names.front() == "-o" ? " needs a file name" : " needs a value");
      break;
    }
    // Capitals come before the check, since the checks compare in capitals: --power low becomes
    // LOW and is taken. Names, e-mail addresses and paths keep their case.
    if (o.capitals) value = UpperCase(value);
    error = o.check(value);
  }
  if (!error.empty()) return false;
  // Exactly two words are left once the options are taken out: the format and the contest name.
  if (positional.size() != 2) {
    error = positional.empty() ? "--export needs a format (cabrillo, adif or edi) and a contest name"
            : positional.size() == 1 ? "--export needs a contest name after the format"
                                     : "--export takes one format and one contest name";
    return false;
  }
  r.format = UpperCase(positional[0]);
  r.name = UpperCase(positional[1]);
  // These tests need the whole request, so they wait until each option has passed its own check.
  // The chain stops at the first that applies, and one message goes out.
  if (r.format != "CABRILLO" && r.format != "ADIF")
    error = "unknown export format " + positional[0] + " (cabrillo, adif or edi)";
  else if (!ContestNameAccepted(r.name))
    error = "'" + positional[1] + "' is not a contest name";
  else if (!r.splitDir.empty() && r.format != "ADIF")
    error = "--split-grids writes ADIF files, one per station grid: it goes with --export adif";
  else if (!r.splitDir.empty() && !r.outFile.empty())
    error = "-o and --split-grids both say where the export goes: give one";
  else if (r.format == "CABRILLO" && r.fields.categoryOperator == "MULTI-OP" &&
           r.fields.categoryTransmitter.empty())
    error = "--category-operator MULTI-OP needs --category-transmitter ONE, TWO, LIMITED, "
            "UNLIMITED or SWL";
  return error.empty();
}

// Letters and digits only, and at least one of them. A slash or a dot in a grid would change which
// file the path names, so a grid such as FN31 passes and one with a slash does not.
bool NamesAFile(const std::string& grid) {
  for (char c : grid)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return !grid.empty();
}

// DIR/NAME-GRID.adi for each station grid. Every path is checked before
// the first is written; each file is written whole or not at all.
int WriteSplit(const ExportRequest& r, const ContestLog& log, bool local,
               const std::string& warnings, std::ostream& err) {
  // The directory must exist already; it is not created here. stat follows links, so a link to a
  // directory will do.
  struct stat st {};
  if (stat(r.splitDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    err << "kelvor: --split-grids " << r.splitDir << " is no directory\n";
    return 1;
  }
  std::ostringstream formatWarnings;
  // The texts for all the grids are made in memory before any path is looked at. The format's
  // warnings are kept apart until the files are written.
  const auto files = WriteAdifByGrid(log, r.fields, std::time(nullptr), formatWarnings);
  std::vector<std::filesystem::path> paths;
  for (const auto& [grid, file] : files) {
    if (!NamesAFile(grid)) {
      err << "kelvor: the station grid '" << grid << "' cannot be part of a file name\n";
      return 1;
    }
    paths.push_back(std::filesystem::path(r.splitDir) / (r.name + "-" + grid + ".adi"));
    // Only a contest read from local files can have one of them overwritten, so with a store this
    // test is left out.
    if (local && IsContestFile(paths.back(), r.name)) {
      err << "kelvor: " << paths.back().string() << " is one of the contest's own files\n";
      return 1;
    }
    std::string refused;
    if (!OutputTakes(paths.back(), refused)) {
      err << "kelvor: " << refused << "\n";
      return 1;
    }
  }
  std::string error, written;
  // Counts along with files: paths was filled in the same order, so paths[i] belongs to the i-th
  // grid in this loop and in the one that reports.
  size_t i = 0;
  for (const auto& [grid, file] : files) {
    if (!WriteOutput(paths[i], file.text, error)) {
      // The files already written are not taken back, so the message lists them. Each path in
      // written starts with a blank, which sets it off from the colon.
      err << "kelvor: " << error << (written.empty() ? "" : "; written before it:" + written)
          << "\n";
      return 1;
    }
    written += " " + paths[i].string();
    ++i;
  }
  // Reached only when every file is written, so the warnings and the list of files never go with a
  // failure.
  err << warnings << formatWarnings.str();
  i = 0;
  for (const auto& [grid, file] : files)
    err << "kelvor: wrote " << paths[i++].string() << " (" << file.contacts
        << (file.contacts == 1 ? " contact" : " contacts") << " from " << grid << ")\n";
  return 0;
}

}  // namespace

// Without a store the contest is read from its local files.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunExport(args, nullptr, out, err);
}

int RunExport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              std::ostream& out, std::ostream& err) {
  // Region 1's files have options of their own.
  if (!args.empty() && UpperCase(args.front()) == "EDI")
    return RunEdiExport(args, store, out, err);
  // Asked before the arguments are parsed, so --help works without a format or a contest name.
  if (AsksForHelp(args)) return WriteHelp(ExportHelp(), out, err);
  ExportRequest r;
  std::string error;
  if (!ParseArgs(args, r, error)) {
    err << "kelvor: " << error << "\n";
    // Code 2 stands for arguments that have to be changed and code 1 for a failure in reading or
    // writing. Scripts can tell the two apart, so new refusals should keep to this.
    return 2;
  }
  // Warnings go out only with a finished export: a failure is one line.
  std::ostringstream readWarnings;
  ContestLog log;
  if (!ReadToolInput(r.name, r.outFile, store, log, readWarnings, err)) return 1;
  // A log without contacts has one thing to say.
  const std::string empty =
      log.qsos.empty() ? "kelvor: warning: " + r.name + " has no contacts\n" : "";
  if (!r.splitDir.empty()) {
    // Without contacts there are no grids and so no files to write. This ends with the warning and
    // code 0, before the directory is looked at.
    if (!empty.empty()) {
      err << readWarnings.str() << empty;
      return 0;
    }
    // Having no store is what makes the contest local, and WriteSplit then guards the contest's
    // own files.
    return WriteSplit(r, log, !store, readWarnings.str(), err);
  }
  std::ostringstream formatWarnings;
  std::string text;
  if (r.format == "CABRILLO") {
    // What the Cabrillo export refuses wants an option: a wrong argument.
    if (!WriteCabrillo(log, r.fields, text, error, formatWarnings)) {
      err << "kelvor: " << r.name << ": " << error << "\n";
      return 2;
    }
  } else {
    // WriteAdif reports no failure, unlike WriteCabrillo, so there is nothing to test. The current
    // time is passed in, as it is for the split files.
    WriteAdif(log, r.fields, std::time(nullptr), text, formatWarnings);
  }
  // For a log without contacts the format's warnings are dropped and the one about the empty log
  // takes their place. The warnings from reading stay in both cases, and the export itself is
  // still written.
  const std::string warnings = readWarnings.str() + (empty.empty() ? formatWarnings.str() : empty);
  if (!r.outFile.empty()) {
    // The text is complete before the file is touched, so a refusal by the format leaves an
    // existing file as it was.
    if (!WriteOutput(r.outFile, text, error)) {
      err << "kelvor: " << error << "\n";
      return 1;
    }
    err << warnings;
    return 0;
  }
  out << text;
  // Buffered text may fail to go out only at the flush, for example into a closed pipe or a full
  // disk. Testing the stream before it could report success for an export that was cut short.
  out.flush();
  if (!out) {
    err << "kelvor: cannot write the export to standard output (closed, or a write failed)\n";
    return 1;
  }
  err << warnings;
  return 0;
}

}  // namespace kelvor
