// The program context: everything one run of the logger shares. No
// mutable globals exist, so a test can run a whole program in-process.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/platform/devices.h"
#include "base/platform/text_screen.h"
#include "base/storage/away_backend.h"
#include "base/storage/record_manager.h"
#include "base/storage/store_backend.h"
#include "contest/core/band_plan.h"
#include "contest/core/distance_score.h"
#include "contest/core/logbook_context.h"
#include "contest/core/logging_rules.h"
#include "contest/core/read_only_file.h"
#include "contest/core/records.h"
#include "contest/core/schedule_record.h"
#include "contest/core/station_watch.h"
#include "contest/core/text_file.h"

namespace kelvor {
class Program;
class KnownStations;  // screens/stations/known_stations.h
struct KeyBar;        // screens/ui/key_bar.h

// How the program was started: options already taken out of the command line.
struct ProgramOptions {
  // The legacy command line ("/M", "/P", "/2".."/4", "/N name").
  std::string commandLine;
  // Where the contest's files are: the directory the program starts in.
  std::filesystem::path dataDir = ".";
  // Where else the help file may be (beside the installed program).
  std::vector<std::filesystem::path> helpDirs;
  // Removable media for the running backup copy ("drive A:").
  std::filesystem::path backupDir = "/media/kelvor";
  // What the radio's frequency goes through on its way to the antenna.
  std::vector<Transverter> transverters;
  // The operator who signs in at this workstation (--operator CALL; empty
  // signs out); none: the one signed in before stays.
  std::optional<std::string> operatorCall;
  // Tests: start with the record manager absent.
  bool recordManagerLoaded = true;
  // The contest on a database server (--store), connected already; null:
  // the files in dataDir.
  std::shared_ptr<StoreBackend> store;
  // The server of --store could not be reached at the start: `store` is
  // this, and the contest starts from the copy this workstation kept of
  // it, if it has one.
  std::shared_ptr<AwayBackend> away;
  // The call-history and check-partial lists (--call-history, --scp),
  // read before the terminal is taken. Null when neither was given: the
  // logging screen is then as it always was.
  std::shared_ptr<const KnownStations> knownStations;
  // --wsjtx-highlight: the digital-mode program's decoded calls that are
  // duplicates or new grids are coloured in its window.
  bool wsjtxHighlight = false;
  // --rules NAME: the rules a new contest is made with; an existing
  // contest of other rules is refused. Null: a new contest takes the
  // default, an existing one keeps its own.
  const LoggingRules* rules = nullptr;
  // A shared contest compares this workstation's UTC with the server's.
  // Tests on the simulated clock, which need not read the real time, set
  // it for themselves.
  bool compareClocks = true;
};

// Ends the program in order: thrown by ShutDown, caught at the entry.
struct ProgramExit {
  int code = 0;
};

// An unexpected run-time failure; ErrorTrap shows its number.
struct ProgramError {
  int number;
  std::string what;
  std::filesystem::path file;  // the file that could not be used, if any
};

// Error numbers shown by the error trap.
namespace error {
constexpr int kHelpFile = 53;      // help file missing or cut short
constexpr int kLogText = 61;       // log text file cannot be written
constexpr int kPrinter = 27;       // printer not ready
constexpr int kBackupDrive = 71;   // backup drive not ready
constexpr int kConfigFile = 75;    // configuration file cannot be used
constexpr int kInternal = 5;       // anything else
}  // namespace error

// Routines of higher floors that lower ones call: the schedule alarm from
// the idle tick, the storage message from the wrappers. The start-up
// installs them (InstallHooks); a context without them runs silent.
struct ProgramHooks {
  // On each new UTC minute.
  void (*minute)(Program& p) = nullptr;
  // On each second of the idle tick (contacts that wait for their time).
  void (*second)(Program& p) = nullptr;
  // A status to show; returns once the operator has pressed Enter.
  void (*storageError)(Program& p, int16_t status) = nullptr;
  // A line just written to the log text: to the printer and the backup
  // copy, when they are on.
  void (*copyLine)(Program& p, const std::string& line) = nullptr;
  // The logging screen's key bar, which the screens it opens put back.
  const KeyBar* loggingKeyBar = nullptr;
};

// Light grey on black: the terminal's plain text, outside the schemes.
constexpr uint8_t kPlainAttribute = 0x07;

struct ColourState {
  std::array<int, 9> fg{};  // by element 1..8
  std::array<int, 9> bg{};
  int current = 0;
  int previous = 0;
  uint8_t attr = kPlainAttribute;  // what text is written in now
};

// What is on the terminal: the 80 x 25 cells every screen writes into,
// the colour text is written in now, and the key bar on row 24.
struct Screen {
  TextScreen cells;
  ColourState colour;
  int16_t currentKeyBar = 1;
  // The bar that number shows now; null: the bar the number stands for.
  const KeyBar* keyBarShown = nullptr;
  // A window that comes up of itself (the schedule alarm) waits here while
  // the operator types: its title and lines, and whether it has sounded.
  std::vector<std::string> alarmLines;
  bool alarmSounded = false;
  // The alarm window is up, or waits its moment to come: no second one is
  // begun from the waits inside it.
  bool alarmOpen = false;
  // The top rows of the windows open over the screen (DrawBox), in order.
  std::vector<int> openBoxTops;
  // Questions and windows waiting for a key: the idle tick's turn of
  // each second waits for them (it would write on their rows).
  int keyWaits = 0;
  // The logging screen is drawn: from then on every wait for a key runs
  // the idle tick (before it, there is no header to keep).
  bool loggingScreenUp = false;
  // Other workstations' news came while a window was open: the screen
  // beneath shows it once the last window is closed.
  bool newsHeld = false;
};

// The run's switches: from the command line, the calibration, and the
// operator's keys.
struct RunSwitches {
  int16_t keyingPort = comport::kCom1;
  int32_t loopRate = 0;
  int16_t cursorLines = 7;
  bool printerOn = false;
  bool backupOn = false;
  bool scoreAllView = false;
  // Under distance rules the score panel lists each band's ODX (call,
  // locator, km) instead of the figures.
  bool odxView = false;
  bool sidetoneOn = false;
  std::string defaultName;  // from "/N"
};

// The contest's keyed files as the screens use them, on the record manager
// that holds all four: the schedule file's block to read and write, the
// others only to read (the contest-log service writes them in blocks of
// its own); and the backup copy of the log text (.DT6).
struct ContestFiles {
  explicit ContestFiles(std::shared_ptr<StoreBackend> store) : records(std::move(store)) {}
  RecordManager records;
  KeyedFile<ScheduleRecord> scheduleFile;
  ReadOnlyFile<QsoRecord> logFile;
  ReadOnlyFile<ScoreRecord> scoreFile;
  ReadOnlyFile<WorkedGridRecord> gridFile;
  ReadOnlyFile<DetailsRecord> detailsFile;
  TextFile backupText;
};

// The logging form and what its commands share.
struct LoggingForm {
  // The contact being typed: the form's own record, which the log's
  // readers leave alone.
  QsoRecord entry{};
  // The text of the field being edited when a command key was pressed
  // (not yet accepted); commands may read it.
  std::string fieldText;
  std::string helpKey;
  std::string lastGrid;
  // The call and the earlier station grid the lookups look for.
  std::string lookupCall;
  std::string lookupGrid;
  // A note for row 24 that the form's next field shows in place of the
  // key bar (once; the bar comes back with the field after).
  std::string keyBarNote;
  // Set by an event source's routine when its news changes what the field
  // being edited should show; a field with field::kNews then ends untouched
  // so that its caller can show the news and edit it again.
  bool newsForField = false;
};

// The worked-grid map of the panel and of the map screen.
struct MapState {
  std::string mapCorner;
  char mapBand = 'A';
  std::string mapOtherGrid;
  // The map panel shows a worked-grid map (not borrowed): its own of
  // mapBand from mapCorner, or while mapPage is set the map screen's page.
  bool mapPanelShown = false;
  struct MapPage {
    std::string grid;  // the station grid whose squares are shown
    int fieldLon = 0, fieldLat = 0, squareLon = 0, squareLat = 0, band = 0;
  };
  std::optional<MapPage> mapPage;
};

// What the world outside the keyboard last told: the other workstations
// of a shared contest, the radio and the rotator, a digital-mode program.
struct OutsideNews {
  // The event source of the server's news of other workstations; 0 none.
  int newsSource = 0;
  // Ctrl-C gave up the last wait for the server's answer: the operator
  // chose to, so the entry stays on the form rather than waiting here.
  bool waitGivenUp = false;
  // The copy of the contest kept for a start while the server is away is
  // behind the server: the idle second writes it again.
  bool copyDue = false;
  // The event source of a digital-mode program's contacts (--wsjtx); 0 none.
  int digitalSource = 0;
  // The outside sources this run added (EventSources ids): they go with
  // the run, as their routines work on it.
  std::vector<int> eventSources;
  // The contest's station grid, state and call as another workstation has
  // just set them (a rover's move): the header shows them at once, the
  // logging form takes them at its next entry.
  struct StationChange {
    std::string grid, state, call;
  };
  std::optional<StationChange> stationChange;
  // This station's own change of them has not reached the server yet (it
  // was not reachable): sent again before the server's are taken.
  bool stationUnsent = false;
  // The newest team message this workstation has taken from the server;
  // -1 before the first look (which takes none that were sent before).
  int64_t lastTeamMessage = -1;
  // The row 24 line of the newest one shown, which a newer one replaces as
  // the form's note.
  std::string teamMessageLine;
  // Schedules announced as due on a shared contest, which leave the file
  // once their minute is over (every workstation announces them).
  std::vector<ScheduleRecord> announcedDue;
  // The radio and the rotator as last heard (their event sources keep
  // these current).
  RigReading rig;
  RotatorReading rotator;
  // The other workstations at a glance, and this one's clock.
  StationWatch stations;
};

// The parts travel separately where a routine needs only one (the
// contest-log service takes `logbook` alone); the program holds them all.
class Program {
 public:
  Program(Devices devices, ProgramOptions options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Devices dev;
  ProgramOptions options;
  ProgramHooks hooks;
  Screen screen;
  RunSwitches switches;
  // The contest configuration record (.DT0).
  ContestConfig config{};
  ContestFiles files;
  // The contest-log service's part: the contest's name and directory, the
  // log's calls, the log text file and the service's own blocks, on the
  // record manager of `files`.
  LogbookContext logbook;
  LoggingForm form;
  MapState map;
  OutsideNews outside;
  // The score table's contacts under distance rules.
  KnownContacts distances;
  // The process exit status ShutDown hands to the entry.
  int exitStatus = 0;

  // Paths of the contest's files.
  std::filesystem::path ContestPath(const std::string& extension) const;

  // Brings the display up to date; called before every wait.
  void Present();
};

}  // namespace kelvor
