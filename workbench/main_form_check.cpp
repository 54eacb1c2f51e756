// "Check Schema": the schema diagnostics in the console, and the SCHEMA
// page's caret moved to the place a diagnostic line names.

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <optional>

#include "workbench/main_form.h"
#include "workbench/schema_check_console.h"

namespace qelm {

void MainForm::addSchemaCheck() {
  addItem(mnuSchema, "mnuCheckSchema", "&Check Schema", &MainForm::mnuCheckSchema_Click);
  new ConsoleLineActivation(txtConsole, [this](const QString& line) { console_ActivateLine(line); });
}

void MainForm::mnuCheckSchema_Click() {
  handle("In menu Check Schema.", [this] {
    buffers_.tbb_Sync(*txtSchema, kAroundCaret, true);
    // Copies: events during the check may change the state.
    const std::string path = st_.schemaPath;
    const std::string text = st_.schema.text;
    // A run of its own: Stop, Suspend and Step act on it, and the menus
    // follow. It leaves the last run's failure line and RESULT alone.
    const bool stoppedBefore = stoppedByUser_;
    stoppedByUser_ = false;
    mode_Set("PROCESSING", "");
    std::optional<tralvex::SchemaCheckResult> result;
    handle("In menu Check Schema.", [&] {
      // The check compiles into a fresh engine, reset again afterwards: the
      // next run starts afresh.
      compiler_Reset();
      send_DebugAndSuspendToDll();
      st_.currentActivity = "Checking schema " + path + " ... ";
      runEngine([&](tralvex::ConverterEngine& engine) { result = tralvex::CheckSchema(engine, path, text); });
    });
    const bool stopped = stoppedByUser_ || st_.stopping;
    stoppedByUser_ = stoppedBefore;
    mode_Set("EDIT", "");
    compiler_Reset();
    if (!result) return;
    console_.console_WriteBlock("Check Schema " + path + "\r\n" +
                                (stopped ? std::string("Check Schema stopped before its end: no diagnostics.\r\n")
                                         : CheckReportText(*result)));
    gui_SetCurrentElementAndTabTo("CONSOLE");
  });
}

void MainForm::console_ActivateLine(const QString& line) {
  handle("In console line.", [&] {
    const std::optional<DiagnosticPlace> place = DiagnosticPlaceInLine(line);
    if (!place || place->file != st_.schemaPath) return;
    ElementBox& box = *txtSchema;
    buffers_.tbb_Sync(box, kAroundCaret, true);
    const std::int64_t offset = OffsetOfLineColumn(st_.schema.text, place->line, place->column);
    gui_SetCurrentElementAndTabTo("SCHEMA");
    // The window moves to the place when it lies outside.
    buffers_.tbb_Select(box, offset + 1, 0);
    box.setFocus();
  });
}

}  // namespace qelm
