// "Check Schema": the schema diagnostics in the console, and the SCHEMA
// page's caret moved to the place a diagnostic line names.

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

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
    // The check compiles in the engine store: the next run starts afresh.
    dropEngine();
    const tralvex::SchemaCheckResult result = tralvex::CheckSchema(st_.schemaPath, st_.schema.text);
    compiler_Reset();
    console_.console_WriteBlock("Check Schema " + st_.schemaPath + "\r\n" + CheckReportText(result));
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
