// Unsaved edits: the tab marks, and Save / Discard / Cancel before every
// command that would replace or abandon an edited page.

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;
using Answer = DialogService::Answer;

namespace {

const std::string kSchemaOnDisk = kParenSchema;
const std::string kTyped = "X";

// A started window on a project of the parenthesis schema and "a (b) c",
// with one character typed at the start of the SCHEMA page.
std::unique_ptr<MainForm> StartedWithEditedSchema(WorkbenchApp& app) {
  app.write("schema.txt", kSchemaOnDisk);
  app.write("source.txt", "a (b) c");
  app.write("Examples/p.prj", "schema =../schema.txt\r\nsource =../source.txt");
  app.write("Examples/other.prj", "schema =../other.txt\r\nsource =");
  app.write("Examples/preferences.txt", "project=p.prj");
  auto form = app.started();
  form->gui_SetCurrentElementAndTabTo("SCHEMA");
  form->txtSchema->setCaret(0);
  QTest::keyClicks(form->txtSchema, QString::fromStdString(kTyped));
  return form;
}

QAction* Item(MainForm& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

class MainFormUnsavedTest : public QObject {
  Q_OBJECT

 private slots:
  void typingMarksThePageAndSavingClearsTheMark();
  void eachCommandAsksFirst_data();
  void eachCommandAsksFirst();
  void editedResultIsSavedUnderAChosenName();
  void closingAfterGoIsClean();
};

void MainFormUnsavedTest::typingMarksThePageAndSavingClearsTheMark() {
  WorkbenchApp app;
  auto form = StartedWithEditedSchema(app);
  QCOMPARE(form->tabElements->tabText(1), QStringLiteral("SCHEMA*"));
  QCOMPARE(form->tabElements->tabText(2), QStringLiteral("SOURCE"));
  // Moving the window over the text is no edit.
  form->gui_SetCurrentElementAndTabTo("SOURCE");
  QCOMPARE(form->tabElements->tabText(2), QStringLiteral("SOURCE"));
  Item(*form, "mnuSaveSchema")->trigger();
  QCOMPARE(form->tabElements->tabText(1), QStringLiteral("SCHEMA"));
  QCOMPARE(app.read("schema.txt"), kTyped + kSchemaOnDisk);
  QVERIFY(app.dialogs.messages.isEmpty());
}

void MainFormUnsavedTest::eachCommandAsksFirst_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("answer");
  for (const char* command : {"End", "close", "Go", "New Project", "Open Project", "New Schema", "Open Schema",
                              "Exclude Schema"}) {
    for (const auto& [name, answer] : {std::pair{"Save", Answer::Yes}, std::pair{"Discard", Answer::No},
                                       std::pair{"Cancel", Answer::Cancel}})
      QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << static_cast<int>(answer);
  }
}

void MainFormUnsavedTest::eachCommandAsksFirst() {
  QFETCH(QString, command);
  QFETCH(int, answer);
  WorkbenchApp app;
  auto form = StartedWithEditedSchema(app);
  app.dialogs.messages.clear();
  // Yes and No stand for Save and Discard with a service that shows no buttons of its own.
  app.dialogs.answers = {static_cast<Answer>(answer)};
  app.dialogs.files = {QString::fromStdString(app.path("Examples/other.prj"))};

  // Each command, and how to tell that it went ahead.
  std::function<bool()> wentAhead;
  if (command == "End") {
    form->btnEnd->click();
    wentAhead = [&] { return form->state().exitRequested; };
  } else if (command == "close") {
    form->close();
    wentAhead = [&] { return form->state().exitRequested; };
  } else if (command == "Go") {
    form->mnuGo->trigger();
    wentAhead = [&] { return tralvex::PathExists(app.path("RESULT_FILES/source.txt")); };
  } else if (command == "New Project") {
    Item(*form, "mnuNewProject")->trigger();
    wentAhead = [&] { return form->state().projectPath.ends_with("New_Project.prj"); };
  } else if (command == "Open Project") {
    Item(*form, "mnuOpenProject")->trigger();
    wentAhead = [&] { return form->state().projectPath.ends_with("other.prj"); };
  } else if (command == "New Schema") {
    Item(*form, "mnuNewSchema")->trigger();
    wentAhead = [&] { return form->state().schemaPath.ends_with("New_SCHEMA.txt"); };
  } else if (command == "Open Schema") {
    // The path chooser is cancelled: the command went ahead as far as asking for a file.
    Item(*form, "mnuOpenSchema")->trigger();
    wentAhead = [&] { return app.dialogs.answers.empty() && !form->state().schema.edited; };
  } else {
    Item(*form, "mnuExcludeSchema")->trigger();
    wentAhead = [&] { return form->state().schemaPath.empty(); };
  }

  QCOMPARE(app.dialogs.messages.size(), 1);
  QVERIFY(app.dialogs.messages[0].contains(QStringLiteral("SCHEMA page holds edits that are not saved")));
  QVERIFY(app.dialogs.messages[0].contains(QString::fromStdString(app.path("schema.txt"))));
  const std::string onDisk = app.read("schema.txt");
  switch (static_cast<Answer>(answer)) {
    case Answer::Yes:
      QCOMPARE(onDisk, kTyped + kSchemaOnDisk);
      QVERIFY(wentAhead());
      break;
    case Answer::No:
      QCOMPARE(onDisk, kSchemaOnDisk);
      QVERIFY(wentAhead());
      QVERIFY(!form->state().schema.edited);
      break;
    default:
      QCOMPARE(onDisk, kSchemaOnDisk);
      QVERIFY(!wentAhead());
      QVERIFY(form->state().schema.edited);
      QCOMPARE(form->tabElements->tabText(1), QStringLiteral("SCHEMA*"));
      QCOMPARE(form->state().schemaPath, app.path("schema.txt"));
      break;
  }
  if (command == "Go" && static_cast<Answer>(answer) == Answer::No) {
    // Go reads the file: the discarded page shows the file again.
    QCOMPARE(form->state().schema.text, kSchemaOnDisk);
  }
}

void MainFormUnsavedTest::editedResultIsSavedUnderAChosenName() {
  WorkbenchApp app;
  auto form = StartedWithEditedSchema(app);
  Item(*form, "mnuSaveSchema")->trigger();
  form->gui_SetCurrentElementAndTabTo("RESULT");
  QTest::keyClicks(form->txtResult, QStringLiteral("kept"));
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT*"));

  // Cancelled file dialog: the Save did not happen, so Go does not run.
  app.dialogs.answers = {Answer::Yes};
  form->mnuRunFromScreen->trigger();
  QVERIFY(form->state().result.edited);
  QCOMPARE(form->state().result.text, std::string("kept"));

  app.dialogs.answers = {Answer::Yes};
  app.dialogs.files = {QString::fromStdString(app.path("kept.txt"))};
  form->mnuGo->trigger();
  QCOMPARE(app.read("kept.txt"), std::string("kept"));
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
  QCOMPARE(form->tabElements->tabText(3), QStringLiteral("RESULT"));
}

void MainFormUnsavedTest::closingAfterGoIsClean() {
  // Under the sanitizers this shows any use of the window's parts while it is destroyed.
  WorkbenchApp app;
  auto form = StartedWithEditedSchema(app);
  Item(*form, "mnuSaveSchema")->trigger();
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  form->activateWindow();
  form->gui_SetCurrentElementAndTabTo("SCHEMA");
  form->txtSchema->setFocus();
  form->mnuGo->trigger();
  QCOMPARE(app.read("RESULT_FILES/source.txt"), std::string("a[*]c"));
  form->txtSource->setFocus();
  form->close();
  QVERIFY(form->state().exitRequested);
  form.reset();
}

QTEST_MAIN(MainFormUnsavedTest)
#include "main_form_unsaved_test.moc"
