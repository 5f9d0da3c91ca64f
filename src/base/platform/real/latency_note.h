// The note a keying span leaves while a CPU's resume latency reads "n/a"
// because of it: the CPU and the value found there, in a small file of the
// user's runtime directory, written before "n/a" is. A run killed while
// keying cannot put the value back (SIGKILL runs no handler), and the next
// run would take "n/a" for the machine's own setting; a later start, and
// the end of every keying span, put back what such a note of a run that is
// over says. A run holds its note's lock for as long as the note stands,
// so a note whose lock can be taken is a dead run's.
#pragma once
#include <string>

namespace kelvor {

// $XDG_RUNTIME_DIR; where that is not set (or not the user's own
// directory), /run/user/UID, else /tmp/kelvor-UID, made for the purpose.
// Empty when none of them can be used.
std::string LatencyNoteDirectory();

class LatencyNote {
 public:
  LatencyNote() = default;
  ~LatencyNote() { Remove(); }
  LatencyNote(const LatencyNote&) = delete;
  LatencyNote& operator=(const LatencyNote&) = delete;

  // Notes that CPU cpu read `value`, in directory; false when the note
  // cannot be written whole (then nothing is left of it).
  bool Write(const std::string& directory, int cpu, const std::string& value);
  // The note's path while it stands, else empty.
  const std::string& path() const { return path_; }
  void Remove();

 private:
  std::string path_;
  int fd_ = -1;  // holds the lock
};

// For every note in noteDirectory that no living run holds: CPU N's file
// under cpuDirectory (cpuN/power/pm_qos_resume_latency_us) gets the
// noted value back if it still reads "n/a", and the note goes.
void PutBackLeftLatencies(const std::string& cpuDirectory, const std::string& noteDirectory);

}  // namespace kelvor
