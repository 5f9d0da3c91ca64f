// A contest whose files cannot be used is refused right after its name is
// given, before anything of it is written: row 24 says which file is wrong
// and why, row 25 what mends it, and the program ends with status 1.
#include "app/digital_leftovers.h"
#include "app/score_check.h"
#include "app/startup.h"
#include "contest/core/contest_file_check.h"
#include "contest/core/program_exit.h"
#include "contest/logbook/log_repair.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/log_report.h"

namespace kelvor {

namespace {

std::string End() { return "Press  " + kEnterSymbol + " ENTER  to end program. "; }

// "kelvor --rebuild NAME " + what the rebuild does, and Enter.
std::string Rebuild(const Program& p, const std::string& does) {
  return "kelvor --rebuild " + p.logbook.contestName + " " + does + ". Press " + kEnterSymbol +
         " ENTER ";
}

// "TEST.DT3, .DT4, .DT5": the first file in full, the others by extension.
std::string Listed(const std::vector<std::string>& files) {
  std::string s;
  for (size_t i = 0; i < files.size(); ++i)
    s += i == 0 ? files[i] : ", " + files[i].substr(files[i].find('.'));
  return s;
}

[[noreturn]] void Refuse(Program& p, const std::string& line1, const std::string& line2) {
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  AskKey(p, line1, line2, "", "", answer);
  p.exitStatus = 1;
  ShutDown(p);
}

// What mends a damaged keyed file: the rebuild, when there is a log text
// to rebuild the log from (a damaged schedule file is only set aside).
std::string MendOf(const Program& p, const std::string& file, bool server) {
  const std::string ext = file.substr(file.find('.'));
  if (server) return End();
  if (ext == ".DT1") return Rebuild(p, "sets it aside, schedules lost");
  if (!LogTextCanRebuild(p.options.dataDir, p.logbook.contestName)) return End();
  if (ext == ".DT2") return Rebuild(p, "rebuilds it from " + p.logbook.contestName + ".DT5");
  return Rebuild(p, "counts it again from the log");
}

std::string RoleOf(const std::string& file) {
  for (const ContestKeyedFile& k : ContestKeyedFiles())
    if (file.size() > 4 && file.compare(file.size() - 4, 4, k.extension) == 0) return k.role;
  return "file";
}

}  // namespace

void RefuseLostContacts(Program& p, int lost) {
  const std::string log = p.logbook.contestName + ".DT2";
  const std::string contacts = lost == 1 ? "a contact" : std::to_string(lost) + " contacts";
  if (p.files.records.Server())
    Refuse(p, log + " on the server lacks " + contacts + " its log text holds.", End());
  Refuse(p, log + " lacks " + contacts + " that " + p.logbook.contestName + ".DT5 holds.",
         Rebuild(p, "rebuilds it from " + p.logbook.contestName + ".DT5"));
}

void RefuseUnusableContest(Program& p) {
  // With the contest on a server the files in this directory are not the
  // contest's, and the rebuild mends only those.
  const bool server = p.files.records.Server() != nullptr;
  ContestFileProblem found;
  if (!server) found = FindUnusableFile(p.options.dataDir, p.logbook.contestName, true);
  if (found.kind == ContestFileProblem::kNone)
    found = FindKeyedFileProblem(p.files.records, p.options.dataDir, p.logbook.contestName);
  if (server && found.kind == ContestFileProblem::kLogMissing) {
    std::erase(found.present, p.logbook.contestName + ".DT5");
    if (found.present.empty()) found.kind = ContestFileProblem::kNone;
  }
  // A contact the log cannot take from a digital-mode program is kept
  // only in this file: found unusable now, not when the first one is lost.
  if (found.kind == ContestFileProblem::kNone && p.dev.wsjtx)
    if (const std::string problem = LeftoversFileProblem(p); !problem.empty())
      Refuse(p, problem, End());
  switch (found.kind) {
    case ContestFileProblem::kNone:
      break;
    case ContestFileProblem::kNotAFile:
      Refuse(p, found.file + " is " + found.what + ", not a file.", End());
    case ContestFileProblem::kNoPermission:
      Refuse(p, found.file + " cannot be " + found.what + " (permission).", End());
    case ContestFileProblem::kDamaged:
      Refuse(p, found.file + " is damaged.", MendOf(p, found.file, server));
    case ContestFileProblem::kOtherFile:
      Refuse(p, found.file + " holds another file's records, not the " + RoleOf(found.file) + "'s.",
             MendOf(p, found.file, server));
    case ContestFileProblem::kLogMissing:
      if (server)
        Refuse(p, found.file + " is missing on the server; " + Listed(found.present) +
                      " still there.", End());
      Refuse(p, found.file + " is missing; " + Listed(found.present) + " still there.",
             Rebuild(p, "rebuilds it from " + p.logbook.contestName + ".DT5"));
  }
  // The files read; the log against its text, still before anything is
  // written (the counts are put right later, once the contest is open).
  LogFindings look;
  const int16_t status = FirstLook(p.logbook, look);
  FailOnLogText(p, status);
  if (status == status::kOk && look.lost > 0) RefuseLostContacts(p, look.lost);
  // Lines no contact was read from are told once, at the form's first field.
  p.form.keyBarNote = LeftOutLinesNote(p, look);
}

// The refusal as the other start-up checks give it.
void RefuseContest(Program& p, const std::string& line1, const std::string& line2) {
  Refuse(p, line1, line2);
}

std::string EndProgramLine() { return "Press  " + kEnterSymbol + " ENTER  to end program. "; }

}  // namespace kelvor
