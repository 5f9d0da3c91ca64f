#include "tools/run_report.h"

#include <optional>
#include <sstream>

#include "contest/core/contest_files.h"
#include "tools/atomic_file.h"
#include "tools/band_names.h"
#include "tools/contest_rules.h"
#include "tools/formats.h"
#include "tools/report_page.h"
#include "tools/tool_args.h"
#include "tools/tool_input.h"

namespace kelvor {

namespace {

struct ReportRequest {
  std::string name, outFile;
  ExportFields fields;  // --contest and --other-band, for the claimed score
};

std::string ReportHelp() {
  return "Usage: kelvor --report NAME [-o FILE] [--contest ID] [--other-band BAND]\n"
         "Writes contest NAME at a glance as one HTML page: the score per band, maps of\n"
         "the squares worked, the contacts of every hour, the longest contacts. The\n"
         "contest is only read (its files in this directory, or with --store the server).\n"
         "\n"
         "  -o, --output FILE     write FILE (replaced whole); default: standard output\n"
         "  --contest ID          add the claimed score by the rules of\n"
         "                        " + ContestChoices() + "\n"
         "  --other-band BAND     the band of the Other band's contacts, for that score:\n"
         "                        " + OtherBandChoices() + "\n"
         "  --help                show this help and exit\n";
}

bool ParseArgs(const std::vector<std::string>& args, ReportRequest& r, std::string& error) {
  std::vector<ToolOption> options = {{{"-o", "--output"}, &r.outFile},
                                     {{"--contest"}, &r.fields.contest},
                                     {{"--other-band"}, &r.fields.otherBand}};
  std::vector<std::string> names;
  if (!ReadToolOptions(args, "report", options, names, error)) return false;
  if (names.size() != 1) {
    error = "--report takes one contest name";
    return false;
  }
  r.name = UpperCase(names[0]);
  r.fields.contest = UpperCase(r.fields.contest);
  r.fields.otherBand = UpperCase(r.fields.otherBand);
  if (!ContestNameAccepted(r.name))
    error = "'" + names[0] + "' is not a contest name";
  else if (!r.fields.contest.empty() && !FindContest(r.fields.contest))
    error = "--contest must be " + ContestChoices();
  else if (!r.fields.otherBand.empty() && !OtherBandDesignator(r.fields.otherBand))
    error = "--other-band must be " + OtherBandChoices();
  else if (options[0].given && r.outFile.empty())
    error = "-o needs a file name";
  return error.empty();
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return WriteHelp(ReportHelp(), out, err);
  ReportRequest r;
  std::string error;
  if (!ParseArgs(args, r, error)) {
    err << "kelvor: " << error << "\n";
    return 2;
  }
  // As with the export, warnings go out only with a finished page.
  std::ostringstream warnings;
  ContestLog log;
  if (!ReadToolInput(r.name, r.outFile, store, log, warnings, err)) return 1;
  std::optional<ReportClaim> claimed;
  if (const ContestRules* rules =
          r.fields.contest.empty() ? nullptr : FindContest(r.fields.contest))
    claimed = ReportClaim{rules->id, CabrilloClaimedScore(log, r.fields, *rules)};
  const std::string page = ReportPage(log, claimed);
  if (!r.outFile.empty()) {
    if (!WriteOutput(r.outFile, page, error)) {
      err << "kelvor: " << error << "\n";
      return 1;
    }
  } else {
    out << page;
    out.flush();
    if (!out) {
      err << "kelvor: cannot write the report to standard output\n";
      return 1;
    }
  }
  err << warnings.str();
  return 0;
}

}  // namespace kelvor
