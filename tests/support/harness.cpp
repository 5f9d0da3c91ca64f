#include "support/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "base/storage/contest_server.h"
#include "base/storage/pg_backend.h"
#include "support/pg_server.h"

namespace kelvor::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelvor-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Harness::Harness(std::string commandLine, LocalTime start) : sim(start) {
  options.commandLine = std::move(commandLine);
  options.dataDir = dir.path();
  options.helpDirs = {std::filesystem::path(KELVOR_SOURCE_DIR) / "data"};
  options.backupDir = dir.path() / "backup";
  // The simulated clock reads 1991 unless a test sets it to the real time.
  options.compareClocks = false;
}

void Harness::Setup(const std::string& name, const std::string& offset,
                    const std::string& grid, const std::string& state,
                    const std::string& call) {
  Type(" ");  // credits box
  for (const std::string* v : {&name, &offset, &grid, &state, &call}) {
    Type(*v);
    Enter();
  }
}

void Harness::Exit() {
  Key(FKey(10));
  Type("y");
}

void Harness::OnServer() {
  storeUri = PgServer::Get().NewDatabase();
  std::string error;
  options.store = PgBackend::Connect(storeUri, error);
  if (!options.store) throw std::runtime_error("cannot reach the test server: " + error);
}

std::string WithoutDetails(const std::string& text) {
  std::string out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end + 1 - at);
    if (const size_t open = line.find(" | "); open != std::string::npos && open >= 46)
      line = line.substr(0, open) + (line.size() > 1 && line[line.size() - 2] == '\r' ? "\r\n" : "\n");
    out += line;
  }
  return out + text.substr(at);
}

std::string Harness::ContactLines(const std::string& contest) const {
  return WithoutDetails(LogText(contest));
}

std::string Harness::LogText(const std::string& contest) const {
  if (!options.store) return ReadFile(dir / (contest + ".DT5"));
  std::vector<std::string> lines;
  if (options.store->Server()->ReadLines(contest, lines) != 0) ADD_FAILURE() << "server lost";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

Harness::~Harness() {
  // Routines run on a Make()d program have no Run to report this.
  if (pendingChecks_ > 0)
    ADD_FAILURE() << pendingChecks_ << " Then checkpoint(s) never ran: the routine returned first";
}

Program& Harness::Make() {
  if (!program) {
    program = std::make_unique<Program>(sim.devices(), options);
    InstallHooks(*program);  // single routines behave as in the running program
  }
  return *program;
}

int Harness::Run() {
  Program& p = Make();
  int code = -1;
  try {
    code = RunProgram(p);
  } catch (const sim::ScriptExhausted& e) {
    ADD_FAILURE() << "the key script ran out: " << e.what() << "\nscreen:\n" << ScreenText();
    return -1;
  }
  if (pendingChecks_ > 0)
    ADD_FAILURE() << pendingChecks_ << " Then checkpoint(s) never ran: the program ended first";
  pendingChecks_ = 0;
  return code;
}

std::string Harness::Row(int row) const { return program->screen.cells.RowText(row); }

std::string Harness::Text(int row, int col, int width) const {
  return program->screen.cells.RowText(row, col, col + width - 1);
}

uint8_t Harness::Attr(int row, int col) const { return program->screen.cells.At(row, col).attr; }

std::string Harness::Snapshot() const {
  std::string s;
  if (!program) return s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      Cell cell = program->screen.cells.At(r, c);
      s += char(cell.ch);
      s += char(cell.attr);
    }
  }
  return s;
}

std::string Harness::ScreenText() const {
  std::string s;
  if (!program) return s;
  for (int r = 1; r <= kRows; ++r) s += program->screen.cells.RowText(r) + "\n";
  return s;
}

int Harness::Beeps() const {
  int n = 0;
  for (const auto& t : sim.speaker.tones)
    if (t.hz == 1000 && std::fabs(t.seconds - 5 / 18.2) < 1e-6) ++n;
  return n;
}

}  // namespace kelvor::test
