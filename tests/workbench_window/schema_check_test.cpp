// "Check Schema": diagnostics in the console, and a diagnostic line that
// moves the SCHEMA page's caret to its place.

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTextBlock>

#include "workbench/main_form.h"
#include "workbench/schema_check_console.h"
#include "workbench_fixture.h"

using namespace qelm;

namespace {

const std::string kFaultySchema = "Free text.\r\n\\\\\r\n-r  x.w  .&\r\n    y.w  :\"y\"  .zz\r\n    .eot  .end\r\n";

// A window whose SCHEMA page holds `schema` (saved as schema.txt too), after
// Check Schema.
std::unique_ptr<MainForm> CheckedWindow(WorkbenchApp& app, const std::string& schema) {
  // The check names this saved path in its diagnostics, and schemaPath is set to the same path so
  // that a diagnostic line is taken as pointing into the SCHEMA page.
  app.write("schema.txt", schema);
  auto form = app.started();
  form->state().schemaPath = app.path("schema.txt");
  form->buffers().tbb_Load(*form->txtSchema, schema);
  form->mnuCheckSchema_Click();
  return form;
}

// The diagnostic of the unknown action "zz" at LINE:COLUMN of schema.txt.
QString UnknownActionAt(const WorkbenchApp& app, const std::string& place) {
  return QString::fromStdString(app.path("schema.txt") + ":" + place + ": error: Unknown action type: 'zz'");
}

}  // namespace

class SchemaCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void checkSchemaStandsInTheSchemaMenuWithAnAccessKey() {
    WorkbenchApp app;
    auto form = app.started();
    // findChild looks the item up by object name, so the action must carry that name.
    auto* item = form->findChild<QAction*>(QStringLiteral("mnuCheckSchema"));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("&Check Schema"));
    QVERIFY(form->mnuSchema->actions().contains(item));
  }

  void diagnosticsGoToTheConsoleAndALineShowsItsPlace() {
    WorkbenchApp app;
    auto form = CheckedWindow(app, kFaultySchema);
    const QString line = UnknownActionAt(app, "4:16");
    QVERIFY2(ConsoleText(*form).contains(line), qPrintable(ConsoleText(*form)));
    QVERIFY(ConsoleText(*form).contains(QStringLiteral("Check Schema: 1 error(s), 0 warning(s)")));
    // After a check the console is the current element; activating a line must move focus to
    // SCHEMA.
    QCOMPARE(form->state().currentElement, std::string("CONSOLE"));

    form->console_ActivateLine(line);
    QCOMPARE(form->state().currentElement, std::string("SCHEMA"));
    const QTextCursor caret = form->txtSchema->textCursor();
    QCOMPARE(caret.blockNumber(), 3);
    QCOMPARE(caret.positionInBlock(), 15);
    QCOMPARE(caret.block().text().mid(caret.positionInBlock(), 3), QStringLiteral(".zz"));
  }

  // Return on a line of the console, and a double-click on one, are what a
  // user does to activate it.
  void returnOrDoubleClickOnAConsoleLineActivatesIt() {
    WorkbenchApp app;
    auto form = CheckedWindow(app, kFaultySchema);
    const QString text = ConsoleText(*form);
    const QString line = UnknownActionAt(app, "4:16");
    QVERIFY2(text.contains(line), qPrintable(text));

    QTextCursor onLine(form->txtConsole->document());
    // The caret is placed 3 characters inside the diagnostic line, not at its start, so any
    // position on the line activates it.
    onLine.setPosition(static_cast<int>(text.indexOf(line)) + 3);
    form->txtConsole->setTextCursor(onLine);
    QTest::keyClick(form->txtConsole, Qt::Key_Return);
    QCOMPARE(form->state().currentElement, std::string("SCHEMA"));
    QCOMPARE(form->txtSchema->textCursor().blockNumber(), 3);
    QCOMPARE(form->txtSchema->textCursor().positionInBlock(), 15);

    // The caret and the current element are reset so the double-click's result cannot be left over
    // from the Return key.
    form->txtSchema->moveCursor(QTextCursor::Start);
    form->gui_SetCurrentElementAndTabTo("CONSOLE");
    // The window must be shown and exposed before a click point can be taken from `cursorRect` and
    // the click can reach the viewport.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->txtConsole->setTextCursor(onLine);
    form->txtConsole->ensureCursorVisible();
    const QPoint at = form->txtConsole->cursorRect(onLine).center();
    QTest::mouseDClick(form->txtConsole->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(form->state().currentElement, std::string("SCHEMA"));
    QCOMPARE(form->txtSchema->textCursor().blockNumber(), 3);
    QCOMPARE(form->txtSchema->textCursor().positionInBlock(), 15);
  }

  // A schema longer than the box's window: the window moves to the place.
  void aPlaceBeyondTheShownWindowIsShown() {
    std::string schema = "Free text.\r\n\\\\\r\n-r  x.w  .&\r\n";
    for (int i = 0; i < 3000; ++i) schema += "' a comment line that makes the schema long\r\n";
    schema += "    y.w  :\"y\"  .zz\r\n    .eot  .end\r\n";
    WorkbenchApp app;
    auto form = CheckedWindow(app, schema);
    const QString line = UnknownActionAt(app, "3004:16");
    QVERIFY2(ConsoleText(*form).contains(line), qPrintable(ConsoleText(*form)));
    form->console_ActivateLine(line);
    const BoxState shown = form->buffers().tbb_ReadState(*form->txtSchema);
    const std::size_t wanted = schema.find(".zz");
    // `shown.start` is the 1-based offset of the window's first byte in the whole text, so `start
    // - 1 + caretInBox` is the caret's 0-based offset in the schema.
    QCOMPARE(static_cast<std::size_t>(shown.start - 1) + shown.caretInBox, wanted);
    QCOMPARE(form->txtSchema->textCursor().block().text().mid(form->txtSchema->textCursor().positionInBlock(), 3),
             QStringLiteral(".zz"));
  }

  void aLineOfAnotherFileOrNoDiagnosticChangesNothing() {
    WorkbenchApp app;
    auto form = app.started();
    form->state().schemaPath = app.path("schema.txt");
    form->buffers().tbb_Load(*form->txtSchema, kFaultySchema);
    const std::string before = form->state().currentElement;
    // The file differs from schemaPath, and the second line has no place at all; neither may
    // change focus.
    form->console_ActivateLine(QStringLiteral("other.txt:4:15: error: Unknown action type: 'zz'"));
    form->console_ActivateLine(QStringLiteral("STARTING PROJECT-UNIT x"));
    QCOMPARE(form->state().currentElement, before);
  }

  void placesOfLinesAndOffsets() {
    // The file part itself contains a colon, yet line and column are still found after it.
    const auto place = DiagnosticPlaceInLine(QStringLiteral("/a:b/s.txt:12:3: warning: w"));
    QVERIFY(place.has_value());
    QCOMPARE(place->file, std::string("/a:b/s.txt"));
    QCOMPARE(place->line, 12);
    QCOMPARE(place->column, 3);
    // A line with no column gives no place.
    QVERIFY(!DiagnosticPlaceInLine(QStringLiteral("s.txt:12: note")).has_value());
    QCOMPARE(OffsetOfLineColumn("ab\r\ncd\r\n", 2, 2), std::int64_t{5});
    QCOMPARE(OffsetOfLineColumn("ab\ncd", 2, 9), std::int64_t{5});  // held to the line's end
    QCOMPARE(OffsetOfLineColumn("ab\ncd", 7, 1), std::int64_t{5});  // and to the text's end
  }

  // The program itself: one line, exit status 2, nothing converted.
  void programRefusesASchemaWithoutTheEndOfItsFreeText() {
    WorkbenchApp app;
    // This schema has a rule but no free-text end marker before it.
    app.write("schema.txt", "-r  x.w  .&\r\n");
    app.write("source.txt", "x");
    QProcess qelm;
    QVERIFY(app.runProgram(qelm, {app.filePath("schema.txt"), app.filePath("source.txt")}));
    QCOMPARE(qelm.exitCode(), 2);
    const QString errors = QString::fromLocal8Bit(qelm.readAllStandardError());
    // Exactly one "qelm: " message is printed.
    QCOMPARE(errors.count(QStringLiteral("qelm: ")), 1);
    QVERIFY2(errors.contains(QStringLiteral("qelm: ") + app.filePath("schema.txt") + QStringLiteral(": ") +
                             QString::fromStdString(tralvex::MissingEndOfFreeTextMessage()) +
                             QStringLiteral("; nothing converted\n")),
             qPrintable(errors));
    // Refusal happens before any output folder is made.
    QVERIFY(!tralvex::PathExists(app.path("RESULT_FILES")));
  }

  void commandLineRefusesASchemaWithoutTheEndOfItsFreeText() {
    WorkbenchApp app;
    app.write("schema.txt", "-r  x.w  .&\r\n");
    app.write("good.txt", kFaultySchema);
    const QString schema = QString::fromStdString(app.path("schema.txt"));
    const std::string folder = app.dir.path();
    // The message is the program's stderr line without its trailing newline.
    const std::optional<std::string> refusal = RefusalOfCommandLine({schema, QStringLiteral("source.txt")}, folder);
    QVERIFY(refusal.has_value());
    QCOMPARE(*refusal, "qelm: " + app.path("schema.txt") + ": " + tralvex::MissingEndOfFreeTextMessage() +
                           "; nothing converted");
    QVERIFY(!RefusalOfCommandLine({QString::fromStdString(app.path("good.txt")), QStringLiteral("source.txt")}, folder));
    // With no source name the command line is not refused, even though the schema is faulty.
    QVERIFY(!RefusalOfCommandLine({schema}, folder));  // without a source nothing runs unasked
    // A relative name counts from the application folder.
    QVERIFY(RefusalOfCommandLine({QStringLiteral("schema.txt"), QStringLiteral("source.txt")}, folder).has_value());
  }
};

QTEST_MAIN(SchemaCheckTest)
#include "schema_check_test.moc"
