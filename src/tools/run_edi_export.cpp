/*
 * Exports a contest log as EDI, one file per band worked or a single band's to a file or standard
 * output. RunEdiExport has ParseArgs turn the words into an EdiRequest, reads the log, picks the
 * bands and builds each band's text in memory as a BandFile. The output paths are checked in that
 * same pass, and writing starts only after it. Warnings gather in a stream of their own and go out
 * when the export is done, or with the refusal when no band is left.
 */
#include "tools/run_edi_export.h"

#include <sys/stat.h>

#include <set>
#include <sstream>

#include "contest/core/contest_files.h"
#include "tools/atomic_file.h"
#include "tools/edi.h"
#include "tools/tool_args.h"
#include "tools/tool_input.h"

namespace kelvor {

namespace {

// After ParseArgs the name and band are in capitals. An empty band asks for every band worked, and
// output is then a directory; with a band it is a file, or empty for standard output.
struct EdiRequest {
  std::string name, band, output;
  EdiHeader header;
};

std::string EdiHelp() {
  std::string text =
      "Usage: kelvor --export edi NAME [--band BAND] [-o FILE | -o DIR] [OPTION]...\n"
      "Writes contest NAME's log as EDI (REG1TEST) files for a Region 1 contest, one\n"
      "file per band: with --band the one band's to FILE (default: standard output),\n"
      "without it DIR/NAME-BAND.edi for every band worked. The contest is only read.\n"
      "\n"
      "  --band BAND               one band's file, BAND one of\n"
      "      " +
      EdiBandChoices() +
      "\n"
      "  -o, --output PATH         the file (with --band) or the directory\n";
  // Wide enough for the longest option with its value.
  constexpr size_t kHelpColumn = 28;
  // Walks the same table ParseArgs reads, so a new header option shows up here too. A head of 17
  // characters gets 11 spaces, and one of 28 or more still gets one.
  for (const EdiHeaderOption& o : EdiHeaderOptions()) {
    std::string head = std::string("  ") + o.option + " TEXT";
    head.append(head.size() < kHelpColumn ? kHelpColumn - head.size() : 1, ' ');
    text += head + o.help + (o.mandatory ? " (needed)" : "") + "\n";
  }
  return text +
         "  --help                    show this help and exit\n"
         "\n"
         "Each option is taken once; see man kelvor, EXPORT.\n";
}

std::string OneLine(const std::string& option, const std::string& v) {
  // Tabs, line breaks and the bytes of non-ASCII characters are refused; an empty value passes.
  for (unsigned char c : v)
    if (c < ' ' || c > '~') return option + " must be one line of ASCII text";
  return "";
}

bool ParseArgs(const std::vector<std::string>& args, EdiRequest& r, std::string& error) {
  std::vector<ToolOption> read = {{{"--band"}, &r.band}, {{"-o", "--output"}, &r.output}};
  // Sized once and not grown afterwards, because read keeps pointers to its elements.
  std::vector<std::string> values(EdiHeaderOptions().size());
  for (size_t i = 0; i < values.size(); ++i)
    read.push_back({{EdiHeaderOptions()[i].option}, &values[i]});
  std::vector<std::string> positional;
  if (!ReadToolOptions(args, "export", read, positional, error)) return false;
  for (size_t i = 0; i < values.size() && error.empty(); ++i) {
    const EdiHeaderOption& o = EdiHeaderOptions()[i];
    error = OneLine(o.option, values[i]);
    if (o.key == std::string("PWWLo") || o.key == std::string("MOpe") ||
        o.key == std::string("RCall"))
      values[i] = UpperCase(values[i]);
    // A header option left out or given an empty value sets no key.
    if (!values[i].empty()) r.header[o.key] = values[i];
  }
  if (!error.empty()) return false;
  // The first positional word is the format, edi, and the second the contest.
  if (positional.size() != 2) {
    error = "--export edi takes one contest name";
    return false;
  }
  r.name = UpperCase(positional[1]);
  if (!ContestNameAccepted(r.name))
    error = "'" + positional[1] + "' is not a contest name";
  else if (read[0].given && !EdiBandNamed(UpperCase(r.band)))
    error = "--band must be " + EdiBandChoices() + " (a band of Region 1 contests)";
  else if (!read[0].given && r.output.empty())
    error = "without --band the files go into a directory: give -o DIR";
  r.band = UpperCase(r.band);
  return error.empty();
}

bool IsDirectory(const std::string& path) {
  // stat follows symbolic links, so a link to a directory counts as one.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct BandFile {
  std::filesystem::path path;
  std::string text;
  const EdiBand* band;
};

}  // namespace

// Returns 2 for wrong arguments or when WriteEdi refuses, 1 when reading or writing fails, an
// output path is refused or no band is left, and 0 when the export is done.
int RunEdiExport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
                 std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return WriteHelp(EdiHelp(), out, err);
  EdiRequest r;
  std::string error;
  if (!ParseArgs(args, r, error)) {
    err << "kelvor: " << error << "\n";
    return 2;
  }
  const bool oneBand = !r.band.empty();
  if (!oneBand && !IsDirectory(r.output)) {
    err << "kelvor: -o " << r.output << " is no directory (without --band, one file per band)\n";
    return 2;
  }
  std::ostringstream warnings;
  ContestLog log;
  // Without --band there is no single output path to pass on; the files' paths are checked one by
  // one below.
  if (!ReadToolInput(r.name, oneBand ? r.output : std::string(), store, log, warnings, err))
    return 1;

  std::vector<const EdiBand*> bands;
  if (oneBand) {
    bands.push_back(EdiBandNamed(r.band));
  } else {
    // The set drops repeats and sorts, so the files come in the order of the band numbers.
    std::set<int> worked;
    for (const ExportQso& q : log.qsos) worked.insert(q.band);
    for (int b : worked)
      if (const EdiBand* e = EdiBandOf(b))
        bands.push_back(e);
      else
        warnings << "kelvor: warning: the contacts on " << TrimRight(BandText(b))
                 << " are in no EDI file: Region 1 contests have no such band\n";
    if (bands.empty()) {
      err << warnings.str() << "kelvor: " << r.name
          << ": no contact on a band of Region 1 contests\n";
      return 1;
    }
  }
  // Every file made before the first is written: a refusal writes none.
  std::vector<BandFile> files;
  for (const EdiBand* b : bands) {
    BandFile f{oneBand ? std::filesystem::path(r.output)
                       : std::filesystem::path(r.output) / (r.name + "-" + b->name + ".edi"),
               "", b};
    if (!WriteEdi(log, *b, r.header, f.text, error, warnings)) {
      err << "kelvor: " << r.name << ": " << error << "\n";
      return 2;
    }
    // Only a contest read without a store is checked against its own files here; an empty path
    // means standard output.
    if (!f.path.empty() && !store && IsContestFile(f.path, r.name)) {
      err << "kelvor: " << f.path.string() << " is one of the contest's own files\n";
      return 1;
    }
    if (!f.path.empty() && !OutputTakes(f.path, error)) {
      err << "kelvor: " << error << "\n";
      return 1;
    }
    files.push_back(std::move(f));
  }
  if (oneBand && r.output.empty()) {
    out << files.front().text;
    // A write to a buffered stream may fail only when flushed, so the stream is tested after this.
    out.flush();
    if (!out) {
      err << "kelvor: cannot write the export to standard output (closed, or a write failed)\n";
      return 1;
    }
    err << warnings.str();
    return 0;
  }
  std::string written;
  for (const BandFile& f : files) {
    if (!WriteOutput(f.path, f.text, error)) {
      // Files written before the failure stay in place, so the message names them.
      err << "kelvor: " << error << (written.empty() ? "" : "; written before it:" + written)
          << "\n";
      return 1;
    }
    written += " " + f.path.string();
  }
  err << warnings.str();
  if (!oneBand)
    for (const BandFile& f : files) err << "kelvor: wrote " << f.path.string() << "\n";
  return 0;
}

}  // namespace kelvor
