// Contacts logged by a digital-mode program (WSJT-X, JTDX, MSHV) and sent
// over UDP, logged here while the operator types: the datagrams are an
// event source, so they are taken only in the fields that take idle work,
// and a contact that arrives while a question or a window is open waits in
// the socket's inbox until the logging screen waits again. Each goes in
// through the contest-log service; the form, the cursor and what is typed
// stay as they are, the score table and the map are drawn again, and row
// 24 says what became of it.
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/digital_contact.h"
#include "contest/core/program.h"

namespace kelvor {

// Makes the datagrams of --wsjtx an event source of the run.
void ListenToDigitalModeProgram(Program& p);
// The idle second's hook: the contacts whose time has come get their turn.
void DigitalContactsTick(Program& p);

// What the source's routine drives.
//
// A Logged ADIF is the contact. A QSO Logged waits kPairSeconds for the
// Logged ADIF of the same contact (senders send both) and is logged only
// when none came. Every copy of a contact after the first (the other
// message, a second interface, a repeat) changes nothing.
class DigitalDesk {
 public:
  static constexpr double kPairSeconds = 3;
  // --wsjtx-highlight: the program's decoded calls, coloured in its
  // window while they are duplicates or in a new grid.
  static constexpr HighlightColour kDuplicateColour{255, 112, 112};
  static constexpr HighlightColour kNewGridColour{112, 255, 112};

  explicit DigitalDesk(Program& p) : p_(p) {}
  // Takes the datagrams that arrived since the last call (oldest first)
  // and logs the first contact whose time has come. True while more wait
  // to be logged now: call again (a key may be typed in between).
  bool TakeNews(const std::deque<std::string>& datagrams);

 private:
  struct Waiting {
    DigitalContact contact;
    double due = 0;
    bool told = false;  // row 24 has said it waits
  };
  void Take(std::string_view datagram);
  void Handle(const Waiting& w);
  void KeepForHand(const DigitalContact& c, const std::string& why);
  // Logged, with details the program sent that were not sound left out:
  // its record goes to the leftovers file with a note.
  void KeptInPart(const DigitalContact& c);
  void Retry(const Waiting& w, double seconds, const std::string& why);
  bool Seen(const std::string& key) const { return seen_.count(key) > 0; }
  void Remember(const std::string& key);
  void Say(const std::string& text, bool problem);
  // The station the program's operator is working, before the contact:
  // shown, never logged.
  void ShowStatus(const StatusFields& s);
  void WriteRow24(const std::string& text);

  enum class Mark { kNone, kDuplicate, kNewGrid };
  struct Marked {
    std::string grid;  // the square the call was decoded with, if any
    Mark mark = Mark::kNone;
  };
  void MarkDecoded(const WsjtxMessage& m);
  // Sends what changed of a call's colour; called for every call decoded
  // and again for those coloured after a contact or a change of band.
  void MarkCall(const std::string& call, Marked& marked);
  // After a contact (only the calls it touches), or a change of band (all).
  void MarkAgain(const QsoRecord* logged = nullptr);

  Program& p_;
  std::vector<Waiting> alone_;    // QSO Logged without its Logged ADIF yet
  std::vector<Waiting> retries_;  // the log could not take them yet
  std::deque<Waiting> ready_;     // to be logged now, in order
  std::set<std::string> seen_;
  std::deque<std::string> seenOrder_;
  char band_ = 0;                         // of the program's dial, from its Status
  std::string programId_;                 // the sender's name, to address it
  std::map<std::string, Marked> marked_;  // calls decoded, by call
  std::string shownStatus_;    // the call, grid and band row 24 tells of
  bool problemShown_ = false;  // row 24 tells of a problem of this news
};

}  // namespace kelvor
