// The topics of the help file by name: every topic a field asks for, and
// the topics that tell of a screen's keys (reached from the fields' topics
// by continuation lines). data/KELVOR.HLP holds one topic for each.
#pragma once

namespace kelvor::help {
// The start-up prompts.
inline constexpr char kContestName[] = "NAME";
inline constexpr char kUtcOffset[] = "UTC";
inline constexpr char kStationGrid[] = "SGRID";
inline constexpr char kStationState[] = "SSTATE";
inline constexpr char kStationCall[] = "SCALL";
// The fields of the logging form (and of a correction in the browser).
inline constexpr char kBandField[] = "CBAND";
inline constexpr char kModeField[] = "CMODE";
inline constexpr char kCallField[] = "CCALL";
inline constexpr char kDateField[] = "CDATE";
inline constexpr char kTimeField[] = "CTIME";
inline constexpr char kGridField[] = "CGRID";
// The exchange of a distance-scored contest.
inline constexpr char kReportField[] = "CRST";
inline constexpr char kSerialField[] = "CSERIAL";
inline constexpr char kLocatorField[] = "CLOC";
// The prompts of the logging screen's commands.
inline constexpr char kSpeed[] = "SPEED";
inline constexpr char kNewGrid[] = "NGRID";
inline constexpr char kNewState[] = "NSTATE";
// The operator's sign-in and the list of an operator's contacts.
inline constexpr char kOperator[] = "OPER";
// The worked-grid map and its prompts.
inline constexpr char kMap[] = "MMAP";
inline constexpr char kOtherGrid[] = "OGRID";
inline constexpr char kMapField[] = "MGRID";
inline constexpr char kMapBand[] = "MBAND";
// The schedule form.
inline constexpr char kScheduleFrequency[] = "SCFREQ";
inline constexpr char kScheduleCall[] = "SCCALL";
inline constexpr char kScheduleDate[] = "SCDATE";
inline constexpr char kScheduleTime[] = "SCTIME";
inline constexpr char kScheduleGrid[] = "SCGRID";
// The log browser and the schedule list.
inline constexpr char kLogBrowser[] = "LEDIT";
inline constexpr char kScheduleList[] = "SEDIT";
// The lookups: the prompt, then the list.
inline constexpr char kCallLookup[] = "QCALL";
inline constexpr char kCallContacts[] = "DQSO";
inline constexpr char kGridLookup[] = "QGRID";
inline constexpr char kGridContacts[] = "DGRID";
// The stored-message editor: lines 1 and 3, line 2, the description.
inline constexpr char kMessageLines[] = "EFKEY";
inline constexpr char kMessageLine2[] = "EKEY";
inline constexpr char kMessageDescription[] = "EDESC";
// Bearing and distance.
inline constexpr char kBearing[] = "TGRID";
// The workstations of a shared contest at a glance.
inline constexpr char kStationGlance[] = "GLANCE";

// Every topic a field asks for.
inline constexpr const char* kFieldTopics[] = {
    kContestName,       kUtcOffset,          kStationGrid,
    kStationState,      kStationCall,        kBandField,
    kModeField,         kCallField,          kDateField,
    kTimeField,         kGridField,          kSpeed,
    kNewGrid,           kNewState,           kMap,
    kOtherGrid,         kMapField,           kMapBand,
    kScheduleFrequency, kScheduleCall,       kScheduleDate,
    kScheduleTime,      kScheduleGrid,       kLogBrowser,
    kScheduleList,      kCallLookup,         kCallContacts,
    kGridLookup,        kGridContacts,       kMessageLines,
    kMessageLine2,      kMessageDescription, kBearing,
    kOperator,          kReportField,        kSerialField,
    kLocatorField,
    kStationGlance,
};

// The keys of the logging screen alone and with Ctrl, with Alt; the keys of
// the schedule form.
inline constexpr char kLoggingKeys[] = "LOGKEYS";
inline constexpr char kLoggingAltKeys[] = "ALOGKEYS";
inline constexpr char kScheduleKeys[] = "SCKEYS";
}  // namespace kelvor::help
