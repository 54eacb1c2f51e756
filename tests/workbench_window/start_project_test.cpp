// qelm --project FILE: the first timer tick opens that project as Project
// "&Open" does, instead of the one named in the preferences.

#include <QTest>

#include "workbench/main_form.h"
#include "workbench_fixture.h"

using namespace qelm;

class StartProjectTest : public QObject {
  Q_OBJECT

 private slots:
  void opensTheProjectAndRemembersIt();
  void aMissingProjectOpensEmpty();
};

void StartProjectTest::opensTheProjectAndRemembersIt() {
  WorkbenchApp app;
  app.write("Examples/preferences.txt", "project=other.prj");
  QDir(app.folder()).mkpath("work");
  app.write("work/demo.prj", "source = in.txt\r\nschema = conv.txt");
  app.write("work/conv.txt", kParenSchema);
  app.write("work/in.txt", "a (b) c");
  auto form = app.created();
  form->openProjectAtStart(app.path("work/demo.prj"));
  form->Timer2_Timer();

  const WorkbenchState& st = form->state();
  QVERIFY(!st.commandLineMode);
  QCOMPARE(st.projectPath, app.path("work/demo.prj"));
  QCOMPARE(st.schemaPath, app.path("work/conv.txt"));
  QCOMPARE(st.sourcePath, app.path("work/in.txt"));
  QCOMPARE(st.source.text, std::string("a (b) c"));
  QVERIFY(form->engine() != nullptr);
  QVERIFY(form->mnuGo->isEnabled());
  // The preferences are not read, but now name this project; the project
  // file is rewritten in its two-line form.
  const QString console = ConsoleText(*form);
  QVERIFY(!console.contains("Preferences Text: "));
  QCOMPARE(app.read("Examples/preferences.txt"), std::string("project=../work/demo.prj"));
  QCOMPARE(app.read("work/demo.prj"), std::string("schema =conv.txt\r\nsource =in.txt"));
}

void StartProjectTest::aMissingProjectOpensEmpty() {
  WorkbenchApp app;
  auto form = app.created();
  form->openProjectAtStart(app.path("none.prj"));
  form->Timer2_Timer();
  QCOMPARE(form->state().projectPath, app.path("none.prj"));
  QVERIFY(form->state().schemaPath.empty());
  QVERIFY(ConsoleText(*form).contains("SCHEMA File Name is not specified."));
  QCOMPARE(app.endedWith, -1);
}

QTEST_MAIN(StartProjectTest)
#include "start_project_test.moc"
