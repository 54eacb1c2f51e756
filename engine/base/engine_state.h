#pragma once

// The engine-wide store: one record per thread, shared by every
// ConverterEngine created on that thread. It lives on the heap; the thread
// keeps one pointer to the store it is working on (State()), which is the
// thread's own store, or, during a call on an engine of another thread, that
// engine's store (engine/base/store_entry.h). Sub-records are plain data
// grouped by the subsystem that owns them; routines reach them through
// State().
//
// A new engine (RunCreationSequence, driver/creation.cpp) sets again what the
// system's own creation sets: the alphabet, the settings but save_file_mode,
// the variables, the compiled schema and its places, the nest, the queue, the
// interpreter's output state, the run flags but detailedDebug, restart and
// generalPath, the dialog number and nest maximum, the failure counts and
// notes, the stop request and the disk variables. The rest survives, by
// design: the store stands for the system's module state, which outlives its
// engine objects, so a second engine on a thread keeps the bound console
// objects and host, the result text, the last token, the unit names, the
// round's counts and clock, the saved error and the status line. A unit, a
// round, a text and a failure each set the fields they read before reading
// them; what a new engine shows of its predecessor is its console binding,
// save_file_mode and the kept switches. Each sub-record below says which of
// its fields survive.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/beneath.h"
#include "engine/base/run_clock.h"
#include "engine/base/runtime_caches.h"
#include "engine/base/schema_places.h"
#include "tralvex/disk_variables.h"
#include "tralvex/host.h"
#include "tralvex/unit_files.h"

namespace tralvex {

// 1-based character positions into the current text.
using Pos = std::int64_t;

// A fresh value for a generation counter, never handed out before in this
// process. Stores start their generations from one, so that a cache built for
// one store is never taken for another's, even after the store is reset; the
// large step leaves room for the increments each store makes itself.
inline std::uint64_t NewStamp() {
  static std::atomic<std::uint64_t> next{std::uint64_t{1} << 48};
  return next.fetch_add(std::uint64_t{1} << 32, std::memory_order_relaxed);
}

// The fourteen marks of the schema syntax; eleven can be changed by commands
// (the value is the whole parameter text), three are fixed.
struct Alphabet {
  std::string StateEsc = "=";
  std::string ShiftUp = ">";
  std::string ShiftDown = "<";
  std::string Event = "+";
  std::string LateEvent = "*";
  std::string Immidiate = "|";
  std::string Action = ":";
  std::string Comment = "'";
  std::string Variable = "$";
  std::string EscInText = "\\";
  std::string TextStringEsc = "\"";
  static constexpr char kAbsolute = 'A';
  static constexpr char kClusterSeparator = '.';
  static constexpr char kNestListSeparator = ',';
};

// Settings keyed by the command words schemas use (misspellings are keys):
// each field is the setting of the command of its name; the p_ fields are
// also predefined variables. A new engine resets them all through the
// "GENERIC" percept and the creation sequence, except save_file_mode.
struct Settings {
  bool save_file_mode = false;
  bool block_html_encoding = false;
  bool separators_are_global = true;
  bool no_change_outside_result = true;
  bool native_separators = true;
  bool skip_project = false;
  bool recognize_numbers = false;
  bool word_case_sensetive = true;
  bool allow_orphan_states = false;
  bool keyword_case_sensetive = true;
  bool make_indent_at_each_state = false;
  bool separator_case_sensetive = true;
  bool each_char_is_separator = false;
  bool tz_strip_qmarks = false;
  bool output_text_to_console = true;
  bool recongnize_strings = false;
  bool recognize_vb_strings = false;
  std::string tz_conv_str;
  std::string tz_word_case;
  std::string tz_separator_case;
  std::string tz_id_case;
  std::string tz_keyword_case;
  std::string tz_string_case;
  std::string output_case = "N";
  std::string indent = "   ";
  // Switches exposed as predefined variables.
  bool p_keywords_enabled = true;
  bool p_id_is_case_sensetive = true;
  bool p_clear_variables_at_eot = false;
  bool p_recognize_vbtype_decl_chars = false;
  // Bumped whenever a setting that the tokenizer caches on changes.
  std::uint64_t generation = NewStamp();
};

// A new engine clears them all but detailedDebug, restart and generalPath.
struct RunFlags {
  bool debug = false;               // the dialog trace ("debug")
  bool detailedDebug = false;       // numbers in traces ("ddebug"); kept by a new engine
  bool programDebug = false;        // traces of named operations ("pdebug")
  bool suspended = false;           // the host holds the run at the step gate
  bool stepPermitted = false;       // one step may pass the gate while suspended
  bool stop = false;                // all processing stops (command_stop, 2064)
  bool endOfText = false;           // the current text ends at the next gate
  bool restart = false;             // restart_project: the unit runs another round; kept
  bool projectUnitStarted = false;  // a unit's "bop" has been queued
  // Forces the general per-token routines, which the fast ones must match
  // (the reference of the differential tests). Creation leaves it alone.
  bool generalPath = false;
};

// Console binding and the result text. A new engine clears the two modes;
// the bound objects and the result text stay until they are bound or
// written again.
struct OutputBinding {
  bool desktopMode = false;            // "D" binding: write to `console`, else to `web`
  bool messageBoxesPermitted = false;  // failures may be shown through the host
  OutputSink* console = nullptr;       // the desktop console object
  OutputSink* web = nullptr;           // the web console object
  EngineHost* host = nullptr;          // message boxes and yields
  const void* boundBy = nullptr;       // the engine that bound the objects above last
  std::string resultText;              // the current text's result
  std::string pendingEcho;             // result echo gathered, not yet written to the console
};

// One compiled action, and one entry of the global queue.
struct ActionRecord {
  std::string kind;        // event, late event, action, state mark or "A"
  std::string operand1;    // first part (for a nest change, the target state's name)
  std::string actionType;  // second part: what an action does, or an event's type
  std::string target;      // third part: the variable written, if any
  std::string operand2;    // fourth part
  std::int32_t stateIndex = 0;  // a nest change's target state, once indexed
  std::int32_t nestShift = 0;   // a nest change's depth change (or depth for "A")
  std::string operand1Mode = "p";
  std::string operand2Mode = "p";
};

// A nest-change record: kind "A" (absolute depth) or the state mark.
inline bool IsStateShift(const ActionRecord& record, const Alphabet& alphabet) {
  return (record.kind.size() == 1 && record.kind[0] == Alphabet::kAbsolute) || record.kind == alphabet.StateEsc;
}

struct EventStatement {
  std::vector<std::int32_t> nest;  // state indexes, innermost last
  std::string pattern;
  bool patternIsV = false;  // pattern kind "V": expand at every use
  std::string eventType;          // the token type answered, "a", "l", "?", a ":"-list ...
  std::string scope;              // "g", "l" or empty: where a separator statement is active
  std::int32_t firstAction = 0;   // rows of CompiledSchema::actions; 0 = no actions
  std::int32_t lastAction = 0;
};

inline constexpr std::int32_t kMaxStates = 1012;
inline constexpr std::int32_t kMaxStatements = 999;
inline constexpr std::int32_t kMaxQueue = 4999;
inline constexpr std::int32_t kMaxNestDepth = 1000000;
inline constexpr std::int32_t kInitialNestLevels = 1000;

// State registry, statements and the compiled action table; all 1-based
// (element 0 is an unused placeholder). A new engine starts them again from
// the built-in states and the built-in schema text.
struct CompiledSchema {
  std::vector<std::string> states{""};
  std::unordered_map<std::string, std::int32_t> stateIndex;  // name -> first index
  std::vector<EventStatement> statements{EventStatement{}};
  std::vector<ActionRecord> actions{ActionRecord{}};
  std::uint64_t generation = NewStamp();  // bumped whenever statements are added

  std::int32_t stateCount() const { return static_cast<std::int32_t>(states.size()) - 1; }
  std::int32_t statementCount() const { return static_cast<std::int32_t>(statements.size()) - 1; }
  std::int32_t actionCount() const { return static_cast<std::int32_t>(actions.size()) - 1; }
};

// The dialog stack of state indexes, levels 1..depth. A new engine sets it
// to the root and schema states.
struct Nest {
  std::vector<std::int32_t> levels = std::vector<std::int32_t>(kInitialNestLevels + 1, 0);
  std::int32_t depth = 1;
  std::uint64_t generation = NewStamp();  // bumped whenever depth or a level changes
  // indentCounts[k]: the indenting levels among levels 1..k, valid for k up to
  // indentCountsValid; whoever changes a level lowers the mark (nest_indent.h).
  std::vector<std::int32_t> indentCounts = std::vector<std::int32_t>(1, 0);
  std::int32_t indentCountsValid = 0;

  // The state on top of the nest; -1 when the depth lies outside the levels.
  std::int32_t top() const {
    return depth >= 1 && static_cast<std::size_t>(depth) < levels.size() ? levels[static_cast<std::size_t>(depth)] : -1;
  }
};

// One entry of the global queue: a row of the compiled action table, or a
// record of its own (events queued by the engine or the host, and raised
// events that recognition completed with the token). Queuing a compiled
// action by its row spares copying its texts for every token.
struct QueueEntry {
  std::int32_t action = 0;  // row of CompiledSchema::actions (row 0 is an empty record)
  std::int32_t owned = -1;  // when >= 0: the record is GlobalQueue::owned[owned]
};

// The global queue: a stack whose top (entries.back()) runs next. A new
// engine empties it.
struct GlobalQueue {
  std::vector<QueueEntry> entries;
  std::vector<ActionRecord> owned;       // records of their own; slots are reused
  std::vector<std::int32_t> freeSlots;   // slots of `owned` that no entry uses
  std::string skipMode;  // "", "1" or "2"
  std::int32_t lastTakenAction = 0;  // action-table row of the entry taken last (0: a record of its own)
};

// Current text, position and the current token. A new engine sets the text
// and position (to the built-in schema text); the other fields survive until
// a text or a token sets them.
struct TextCursor {
  std::string text;                  // the text being compiled or converted
  Pos position = 1;                  // where the next read starts
  std::string tokenText;             // the current token
  std::string tokenType;             // its type ("w", "s", "k", ... or a raised event's)
  Pos tokenStartPosition = 1;        // where it starts in the text
  std::int32_t endOfTextCount = 0;   // "eot" tokens read at the end of this text
  Pos immediateActionPosition = 0;   // where the last immediate action began
  std::string p_vbtype;              // the type character cut from the last word
};

// Output state of the action interpreter; a new engine clears it.
struct InterpreterState {
  std::string pendingBreak;               // a line break to write before the next output
  std::vector<std::int32_t> openStreams;  // variables that catch output, by index
};

// Schema variables: indexes in creation order, 1-40 predefined. A new engine
// keeps only the predefined ones; the marks below are set again by the
// compilation and by each text.
struct VariableStore {
  std::vector<std::string> names{""};  // 1-based
  std::unordered_map<std::string, std::int32_t> index;  // name -> index
  std::vector<std::string> values{""};                  // by index
  std::vector<char> hasValue{0};                        // a value was assigned
  std::vector<std::string> perLevel = std::vector<std::string>(1001);  // "@" per nest level
  std::int32_t compileBoundary = 0;  // variables created by the schema's compilation
  std::int32_t textStartCount = 0;   // variables that existed when the text started
  std::int32_t clearFrom = 0;        // first variable cleared at the end of a text
  std::int32_t lookupVariable = 0;   // the variable of the last key lookup
  Pos lookupPosition = 0;            // where that lookup found its key
};

inline constexpr std::int32_t kPredefinedVariables = 40;

// Names of the project unit and of the current item; the p_ fields are the
// predefined variables of their names. A new engine sets p_shield,
// fileInProgress and resultTree again; a unit sets the rest when it starts.
struct UnitNames {
  std::string p_source;
  std::string p_umbrella;
  std::string p_shield = "RESULT_FILES";
  std::string resultRoot;   // the folder results are written beneath
  std::string resultName;   // the result of a single file or the unit's result folder
  std::string p_local_path;
  std::string p_file;
  std::string p_basic;
  std::string p_extension;
  std::string p_rfile;
  std::string p_rbasic;
  std::string p_rextension;
  std::string currentSourceFolder;  // the folder being walked
  std::string currentResultFolder;  // its counterpart in the result tree
  std::string p_processed_files;
  std::string p_stop_browsing_project_tree;
  std::string fileInProgress = "Sleeping ... ";  // what GetProgress reports
  std::int32_t p_round = 0;
  std::int32_t folderDepth = 0;  // depth of the walk below the unit's folder
  bool diskMode = false;         // the source comes from disk
  std::string savingRequested;  // upper-cased SaveResultsToDisk_v
  // Handle on the result root that contained writes go through; opened at
  // the unit's start when results are saved, dropped with the next unit.
  std::shared_ptr<TreeBeneath> resultTree;
  // Handle on the folder the walk is in (-1 outside a walk); owned by the walk.
  int walkFolder = -1;
  // The current file of a walk or of a unit's file, opened before its text
  // begins (-1: read it by its name), and its size; owned by the opener.
  int sourceFile = -1;
  std::size_t sourceSize = 0;
};

// Counts for the run's statistics. A new engine sets the dialog number and
// the nest maximum; a round sets the file and byte counts and the clock.
struct Statistics {
  std::int32_t maxNestDepth = 0;    // the deepest nest reached
  std::int32_t maxQueue = 0;        // the longest queue reached
  std::int32_t dialogNumber = 0;    // tokens read in this text (D# of the trace)
  std::int32_t filesProcessed = 0;  // files converted in this round
  std::int64_t totalBytes = 0;      // their bytes
  std::int64_t startTick = 0;       // the clock when the unit started
};

// The status line. The tokenizer sets it on every token to
// "TZ: POSITION: p ", which is only read by reports and traces, so that text
// is made when it is read.
class StatusLine {
 public:
  StatusLine() = default;
  StatusLine(std::string text) : text_(std::move(text)) {}  // NOLINT: reads as a text
  StatusLine& operator=(std::string text) {
    text_ = std::move(text);
    positionPending_ = false;
    return *this;
  }
  void SetPosition(Pos position) {
    position_ = position;
    positionPending_ = true;
  }
  const std::string& text() const {
    if (positionPending_) {
      text_ = "TZ: POSITION: " + std::to_string(position_) + " ";
      positionPending_ = false;
    }
    return text_;
  }
  operator const std::string&() const { return text(); }  // NOLINT: reads as a text
  friend bool operator==(const StatusLine& line, const std::string& text) { return line.text() == text; }
  friend bool operator==(const StatusLine& line, const char* text) { return line.text() == text; }

 private:
  mutable std::string text_;
  Pos position_ = 0;
  mutable bool positionPending_ = false;
};

// A failure as the one-line summary tells it.
struct FailureNote {
  bool set = false;
  std::int32_t number = 0;
  std::string description;  // its first line
  std::string state;        // the state at the top of the nest
  std::string event;        // token text "." token type
  Pos position = 0;         // in the current text
  std::string file;         // the schema file of the failing action or compilation, else the text's file
  std::int32_t line = 0;    // 0: unknown
  std::int32_t column = 0;  // 0: unknown
  std::string report;       // the report a 2056 queued as an "exc" event
};

// A new engine clears the failure counts and notes; the saved error and the
// status line stay until the next failure or token sets them.
struct Diagnostics {
  std::int32_t savedNumber = 0;  // the error being reported
  std::string savedDescription;
  StatusLine statusLine;         // where the engine is, for reports
  std::int32_t failureReports = 0;  // reported failures since creation (the runner's exit status)
  // Writes of a result, SAVE, MKDI, WOPEN or PUT$ that failed or were refused.
  std::int32_t failedWrites = 0;
  // Entries of a folder unit skipped because they could not be read (also
  // counted in failureReports).
  std::int32_t skippedEntries = 0;
  FailureNote firstFailure;   // the first failure that counted since creation
  FailureNote pendingEvent;   // the last failure turned into an "exc" event
};

// Between calls of the step gate: when the host last ran its events, and the
// calls since the clock was last looked at (engine/base/step_gate.h).
struct GateCounters {
  std::uint32_t yieldCalls = 0;
  std::chrono::steady_clock::time_point lastHostYield{};
};

// Which thread is inside a call on the store (none: the default id), and how
// deeply (a host's event handler may call the engine during a run on the same
// thread). Only the holding thread reads or writes `depth`. The claim belongs
// to the store object, not to its value: assigning a store keeps it.
struct StoreClaim {
  StoreClaim() = default;
  StoreClaim(const StoreClaim&) {}
  StoreClaim& operator=(const StoreClaim&) { return *this; }

  std::atomic<std::thread::id> holder{};
  std::int32_t depth = 0;
};

// A stop asked from outside the run (a signal handler or another thread),
// taken at the step gate (engine/base/stop_request.h). Assigning a store
// copies the request.
struct StopRequestFlag {
  StopRequestFlag() = default;
  StopRequestFlag(const StopRequestFlag& other) : requested(other.requested.load()) {}
  StopRequestFlag& operator=(const StopRequestFlag& other) {
    requested.store(other.requested.load());
    return *this;
  }

  std::atomic<bool> requested{false};
};

struct EngineState {
  Alphabet alphabet;
  Settings settings;
  RunFlags flags;
  OutputBinding output;
  CompiledSchema schema;
  SchemaPlaces places;  // where the schema was written; diagnostics only
  Nest nest;
  GlobalQueue queue;
  TextCursor cursor;
  InterpreterState interp;
  VariableStore vars;
  UnitNames unit;
  Statistics stats;
  Diagnostics diag;
  std::unique_ptr<Disk_variables> diskVariables;  // a new one for each engine
  mutable RuntimeCachesSlot runtimeCaches;         // tables only: made again whenever they no longer hold
  StopRequestFlag stopRequest;  // a new engine clears it
  GateCounters gate;
  RunClock clock = SystemRunClock();  // the run frame's date and tick; tests put their own
  std::int32_t indirectionDepth = 0;  // variable names being resolved inside each other
  std::string loweredToken;           // the tokenizer's lower-cased copy of a keyword candidate
  FileDispatcher* fileDispatcher = nullptr;  // takes over the files of folder walks; kept
  // What converting a unit's files one by one keeps from file to file; its
  // type belongs to engine/project/unit_file.cpp. A new engine drops it.
  std::shared_ptr<void> unitFiles;
  StoreClaim claim;
};

namespace state_detail {
// The store the calling thread works on. Constant-initialised, so that
// reaching it costs no initialisation guard.
inline constinit thread_local EngineState* current = nullptr;
// Makes the calling thread's own store current, creating it on first use.
EngineState& CreateState();
}  // namespace state_detail

// The store the calling thread works on.
inline EngineState& State() {
  EngineState* state = state_detail::current;
  if (state == nullptr) [[unlikely]]
    return state_detail::CreateState();
  return *state;
}

// The calling thread's own store, created on first use; the engines created
// on the thread hold it, so that it lives on while one of them does.
std::shared_ptr<EngineState> ThreadStore();

// The record a queue entry stands for; valid until the queue or the action
// table changes.
inline const ActionRecord& EntryRecord(const EngineState& s, const QueueEntry& entry) {
  if (entry.owned >= 0) return s.queue.owned[static_cast<std::size_t>(entry.owned)];
  return s.schema.actions[static_cast<std::size_t>(entry.action)];
}

}  // namespace tralvex
