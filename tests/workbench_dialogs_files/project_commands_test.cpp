/*
 * Tests the project commands against FakeProjectHost and ScriptedDialogs. The host keeps element
 * paths, box texts and console output in plain fields; the dialogs answer file choosers and record
 * messages. Each test builds real files under a temporary root, with an app folder whose Examples
 * subfolder holds preferences.txt. It then runs menu commands or the load and save steps behind
 * them, and checks the files, the host's fields and the console. Project files hold "schema =" and
 * "source =" lines relative to the project file; preferences.txt holds "project=" relative to
 * Examples.
 */
#include "workbench/project_commands.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_project_host.h"
#include "scripted_dialogs.h"
#include "workbench/file_dialogs.h"
#include "workbench/select_path_dialog.h"
#include "tests/support/temp_folder.h"

namespace qelm {
namespace {

namespace fs = std::filesystem;
using E = ProjectElement;

class ProjectCommandsTest : public ::testing::Test {
 protected:
  // Examples is created up front because save_Preferences writes preferences.txt there. One test
  // removes it to make that write fail.
  void SetUp() override {
    root = tmp.path();
    host.appFolder = root + "/app";
    fs::create_directories(examples());
  }
  std::string examples() const { return host.appFolder + "/Examples"; }
  // Binary mode keeps CRLF and raw bytes exactly as given; parent folders are created first, so
  // any path under root can be written.
  static void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A project in root/demo with its schema beside it and its source in root/src.
  std::string MakeDemoProject() {
    Write(root + "/demo/conv.txt", "SCHEMA TEXT");
    Write(root + "/src/in.txt", "SOURCE TEXT");
    // The source path uses backslashes and "..", so opening shows the rewrite to forward slashes.
    // CRLF is kept as the separator.
    Write(root + "/demo/demo.prj", "schema =conv.txt\r\nsource =..\\src\\in.txt");
    return root + "/demo/demo.prj";
  }
  bool ConsoleHas(const std::string& text) const { return host.console.find(text) != std::string::npos; }

  tralvex::testing_support::TempFolder tmp;
  std::string root;
  FakeProjectHost host;
  ScriptedDialogs dialogs;
  // Members are built in declaration order, so host exists before commands is constructed from it.
  ProjectCommands commands{host};
};

TEST_F(ProjectCommandsTest, OpenProjectLoadsElementsAndRecordsIt) {
  const std::string project = MakeDemoProject();
  dialogs.fileAnswers.push_back(QString::fromStdString(project));
  commands.mnuOpenProject();

  // No project is set yet, so the chooser starts with an empty path and the project-open filter.
  EXPECT_EQ(dialogs.fileRequests, QStringList{"|" + ToolkitFilter(kProjectOpenFilter)});
  EXPECT_EQ(host.project, project);
  EXPECT_EQ(host.paths[E::Schema], root + "/demo/conv.txt");
  EXPECT_EQ(host.paths[E::Source], root + "/src/in.txt");
  EXPECT_EQ(host.texts[E::Schema], "SCHEMA TEXT");
  EXPECT_EQ(host.texts[E::Source], "SOURCE TEXT");
  // Opening a project resets the compiler exactly once.
  EXPECT_EQ(host.resets, 1);
  EXPECT_TRUE(ConsoleHas("Loading SOURCE from file: " + root + "/src/in.txt ... "));
  // The project file is rewritten in its canonical form, relative to itself.
  EXPECT_EQ(Read(project), "schema =conv.txt\r\nsource =../src/in.txt");
  // Stored relative to Examples: up from app/Examples to root, then demo/demo.prj.
  EXPECT_EQ(Read(examples() + "/preferences.txt"), "project=../../demo/demo.prj");
  EXPECT_EQ(host.names.projectFile, "../../demo/demo.prj");
  EXPECT_EQ(host.names.schemaFile, "conv.txt");
  EXPECT_EQ(host.names.sourceFile, "../src/in.txt");
  EXPECT_EQ(host.names.umbrellaPath, examples());
  EXPECT_TRUE(host.names.umbrellaVisible);
  EXPECT_TRUE(host.reports.empty());
}

// A project file that holds what the workbench would write is not written
// again: its bytes, line ends and time stay, and the console says nothing of
// a save.
TEST_F(ProjectCommandsTest, OpeningAnUnchangedProjectLeavesItsFile) {
  Write(root + "/demo/conv.txt", "SCHEMA TEXT");
  Write(root + "/demo/in.txt", "SOURCE TEXT");
  const std::string project = root + "/demo/demo.prj";
  const std::string text = "schema =conv.txt\nsource =in.txt\n";
  Write(project, text);
  // The write time is set an hour back, so any rewrite would show as a changed time even if it
  // happened within the same second.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(project, old);
  dialogs.fileAnswers.push_back(QString::fromStdString(project));
  commands.mnuOpenProject();
  EXPECT_EQ(host.paths[E::Schema], root + "/demo/conv.txt");
  EXPECT_EQ(Read(project), text);
  EXPECT_EQ(fs::last_write_time(project), old);
  EXPECT_FALSE(ConsoleHas("HAS BEEN SAVED IN PROJECT FILE"));

  // A changed element is written with the file's own line ends.
  commands.mnuExcludeElement(E::Source);
  // Excluding the source rewrites the file, keeping its LF line ends and trailing newline, and
  // leaves an empty source value.
  EXPECT_EQ(Read(project), "schema =conv.txt\nsource =\n");
  EXPECT_TRUE(ConsoleHas("HAS BEEN SAVED IN PROJECT FILE"));
}

TEST_F(ProjectCommandsTest, CancelledOpenChangesNothing) {
  host.project = MakeDemoProject();
  // With no answer queued the chooser is cancelled: the project, console, compiler and preferences
  // stay untouched.
  commands.mnuOpenProject();
  EXPECT_EQ(dialogs.fileRequests.size(), 1);
  EXPECT_EQ(host.project, root + "/demo/demo.prj");
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(host.resets, 0);
  EXPECT_FALSE(fs::exists(examples() + "/preferences.txt"));
  EXPECT_EQ(Read(host.project), "schema =conv.txt\r\nsource =..\\src\\in.txt");
}

// Files that did not load as a project are never written over: the
// workbench works without a project and says why.
TEST_F(ProjectCommandsTest, FileThatIsNoProjectIsLeftAsItIs) {
  const std::string notes(400, 'n');
  struct Case {
    std::string name;
    std::string text;
  };
  // Three files that are not projects: 400 characters of plain text, seven bytes holding NUL and
  // high bytes that end in "sch", and an empty file.
  for (const Case& c : {Case{"notes.txt", notes}, Case{"damaged.prj", std::string("\0\x7f\xff sch", 7)},
                        Case{"empty.prj", ""}}) {
    SCOPED_TRACE(c.name);
    Write(examples() + "/" + c.name, c.text);
    // preferences.txt names the file relative to Examples, so load_PreferencesFile sets the host's
    // project to its full path.
    Write(examples() + "/preferences.txt", "project=" + c.name);
    dialogs.messages.clear();
    host.console.clear();
    commands.load_PreferencesFile();
    EXPECT_EQ(host.project, examples() + "/" + c.name);
    // After the failed load and a save, the project path is empty, the file keeps its bytes, and
    // one message plus a console line explain why.
    EXPECT_FALSE(commands.load_Project());
    commands.save_Project();
    EXPECT_EQ(Read(examples() + "/" + c.name), c.text);
    EXPECT_EQ(host.project, "");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("is not a project file"));
    EXPECT_TRUE(dialogs.messages[0].contains("the file is left as it is"));
    EXPECT_TRUE(ConsoleHas("is not a project file"));
  }
}

TEST_F(ProjectCommandsTest, ProjectThatIsNoRegularFileIsNotRead) {
  // Reading a FIFO would wait for a writer; writing it would block too.
  const std::string fifo = root + "/pipe.prj";
  // mkfifo makes a named pipe; the second case uses the Examples folder, a directory, as the
  // project.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& project : {fifo, examples()}) {
    host.project = project;
    dialogs.messages.clear();
    EXPECT_FALSE(commands.load_Project());
    commands.save_Project();
    EXPECT_EQ(host.project, "");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("is not a regular file"));
  }
  // The pipe is still a FIFO afterwards, so nothing replaced it with a regular file.
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST_F(ProjectCommandsTest, OpeningAFileThatIsNoProjectKeepsTheProject) {
  host.project = MakeDemoProject();
  commands.load_Project();
  Write(root + "/notes.txt", "plain notes");
  dialogs.fileAnswers.push_back(QString::fromStdString(root + "/notes.txt"));
  // Choosing a file that is no project keeps the earlier project and its elements, resets nothing
  // and writes no preferences.
  commands.mnuOpenProject();
  EXPECT_EQ(host.project, root + "/demo/demo.prj");
  EXPECT_EQ(host.paths[E::Schema], root + "/demo/conv.txt");
  EXPECT_EQ(Read(root + "/notes.txt"), "plain notes");
  EXPECT_EQ(host.resets, 0);
  EXPECT_FALSE(fs::exists(examples() + "/preferences.txt"));
}

TEST_F(ProjectCommandsTest, PreferencesRoundTrip) {
  host.project = root + "/demo/demo.prj";
  commands.save_Preferences();
  EXPECT_EQ(Read(examples() + "/preferences.txt"), "project=../../demo/demo.prj");
  EXPECT_TRUE(ConsoleHas("\r\nPROJECT: ../../demo/demo.prj\r\nHAS BEEN PUT IN PREFERENCES.\r\n"));

  FakeProjectHost fresh;
  fresh.appFolder = host.appFolder;
  // A second ProjectCommands on a fresh host reads what the first wrote. The stored relative path
  // must resolve back to the same absolute project, and the console shows both forms.
  ProjectCommands again(fresh);
  again.load_PreferencesFile();
  EXPECT_EQ(fresh.project, root + "/demo/demo.prj");
  EXPECT_EQ(again.preferencesText(), "project=../../demo/demo.prj");
  EXPECT_EQ(fresh.console, "Preferences Text: project=../../demo/demo.prj\r\nProject Name: " + fresh.project + "\r\n");
}

TEST_F(ProjectCommandsTest, ProjectInsideExamplesIsStoredRelative) {
  host.project = examples() + "/demo/demo.prj";
  // Inside Examples, the stored path needs no ".." steps.
  commands.save_Preferences();
  EXPECT_EQ(Read(examples() + "/preferences.txt"), "project=demo/demo.prj");
}

TEST_F(ProjectCommandsTest, WithoutProjectThenSaveWritesNoProjectFile) {
  host.project = MakeDemoProject();
  commands.mnuWithoutProject();
  // After mnuWithoutProject, saving writes only an empty "project=" to preferences, and the old
  // project file keeps its backslash text.
  commands.mnuSaveProject();
  EXPECT_EQ(host.project, "");
  EXPECT_EQ(Read(examples() + "/preferences.txt"), "project=");
  EXPECT_EQ(Read(root + "/demo/demo.prj"), "schema =conv.txt\r\nsource =..\\src\\in.txt");
  EXPECT_TRUE(ConsoleHas("\r\nWORK WITHOUT PROJECT\r\n\r\nYOU CAN CHOSE PROJECT NAME AT ANY TIME\r\n\r\n"));
  EXPECT_FALSE(host.names.umbrellaVisible);
  EXPECT_EQ(host.names.projectFile, "");
}

TEST_F(ProjectCommandsTest, FolderAsSourceElement) {
  fs::create_directories(root + "/tree/sub");
  host.paths[E::Source] = root + "/tree";
  host.texts[E::Source] = "old";
  // A folder as an element loads an empty box, notes the folder on the console and shows the
  // element; saving it only prints a notice and raises no report.
  commands.load_ProjectElement(E::Source);
  EXPECT_EQ(host.texts[E::Source], "");
  EXPECT_EQ(host.console, "SOURCE is a folder ... \r\n");
  EXPECT_EQ(host.shown.back(), E::Source);

  host.console.clear();
  commands.mnuSaveElement(E::Source);
  EXPECT_EQ(host.console, "\r\nSaving folder is NOT IMPLEMENTED yet.\r\n");
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProjectCommandsTest, ProjectWithOnlySourceLine) {
  Write(root + "/p.prj", "source =in.txt");
  host.project = root + "/p.prj";
  // With no schema line, the schema path stays empty and the console says so; the source resolves
  // beside the project file.
  commands.load_Project();
  EXPECT_EQ(host.paths[E::Schema], "");
  EXPECT_EQ(host.paths[E::Source], root + "/in.txt");
  EXPECT_TRUE(ConsoleHas("SCHEMA File Name is not specified.\r\n"));
  EXPECT_TRUE(ConsoleHas("\r\nProject Text: \r\nsource =in.txt\r\n"));
}

TEST_F(ProjectCommandsTest, KeyWithoutBlankCountsFromApplicationFolderUntilSaved) {
  Write(host.appFolder + "/conv.txt", "S");
  // "schema=" without a blank before "=" resolves from the application folder, not from the
  // project's folder.
  Write(root + "/proj/p.prj", "schema=conv.txt");
  host.project = root + "/proj/p.prj";
  commands.load_Project();
  EXPECT_EQ(host.paths[E::Schema], host.appFolder + "/conv.txt");
  EXPECT_EQ(host.texts[E::Schema], "S");
  // Saving writes the canonical form: a blank before "=", a path relative to the project
  // (root/proj to root/app/conv.txt gives ../app/conv.txt), and an empty source line.
  commands.save_Project();
  EXPECT_EQ(Read(host.project), "schema =../app/conv.txt\r\nsource =");
  EXPECT_EQ(commands.projectText(), "schema =../app/conv.txt\r\nsource =");
  EXPECT_TRUE(ConsoleHas("\r\nTEXT: \r\nschema =../app/conv.txt\r\nsource =\r\nHAS BEEN SAVED IN PROJECT FILE: \r\n" +
                         host.project + "\r\n\r\n"));
}

TEST_F(ProjectCommandsTest, NewProjectWritesNothing) {
  // A new project sets names under Examples and the app folder but creates neither file. The
  // console explains that they are unsaved, and the Source element is shown last.
  commands.mnuNewProject();
  EXPECT_EQ(host.project, examples() + "/New_Project.prj");
  EXPECT_EQ(host.paths[E::Schema], host.appFolder + "/New_SCHEMA.txt");
  EXPECT_EQ(host.paths[E::Source], "");
  EXPECT_EQ(host.resets, 1);
  EXPECT_EQ(host.shown.back(), E::Source);
  EXPECT_EQ(host.console, "\r\nSETTING NEW PROJECT: " + host.project + " ... \r\n" +
                              "You can type text of new SCHEMA text in SCHEMA's text box ... \r\n"
                              "New SCHEMA file name is " + host.appFolder + "/New_SCHEMA.txt\r\n"
                              "To change it, you can use \"Save As\" option ... \r\n"
                              "OPENED BUT  N O T   S A V E D   NEW PROJECT AND SCHEMA.\r\n"
                              "To select and assign the new name to them, Save As project first and Save As "
                              "schema second.\r\n\r\n");
  EXPECT_FALSE(fs::exists(host.project));
  EXPECT_FALSE(fs::exists(host.paths[E::Schema]));
}

TEST_F(ProjectCommandsTest, NewSourceKeepsEngine) {
  // Only a new schema resets the compiler; a new source keeps it.
  commands.mnuNewElement(E::Source);
  EXPECT_EQ(host.paths[E::Source], host.appFolder + "/New_SOURCE.txt");
  EXPECT_EQ(host.resets, 0);
  commands.mnuNewElement(E::Schema);
  EXPECT_EQ(host.resets, 1);
}

TEST_F(ProjectCommandsTest, SaveAsWritesTheBoxAndUpdatesProject) {
  host.project = MakeDemoProject();
  host.paths[E::Schema] = root + "/demo/conv.txt";
  host.paths[E::Source] = root + "/src/in.txt";
  // showElement puts EDITED into the schema text, so the saved file holds the box's current
  // content, not the loaded text.
  host.boxEdits[E::Schema] = "EDITED";
  dialogs.fileAnswers.push_back(QString::fromStdString(root + "/demo/renamed.txt"));
  commands.mnuElementSaveAs(E::Schema);
  // The chooser starts at the current schema path with the schema filter.
  EXPECT_EQ(dialogs.fileRequests,
            QStringList{QString::fromStdString(root + "/demo/conv.txt|") + ToolkitFilter(kSchemaFilter)});
  EXPECT_EQ(Read(root + "/demo/renamed.txt"), "EDITED");
  // The old file keeps its text, and the project now points at the new name, written relative to
  // the project.
  EXPECT_EQ(Read(root + "/demo/conv.txt"), "SCHEMA TEXT");
  EXPECT_EQ(Read(host.project), "schema =renamed.txt\r\nsource =../src/in.txt");
  EXPECT_TRUE(ConsoleHas("SAVING FILE: " + root + "/demo/renamed.txt ...  SAVED.\r\n"));
}

TEST_F(ProjectCommandsTest, ExcludeDropsElementFromProject) {
  host.project = MakeDemoProject();
  host.paths[E::Schema] = root + "/demo/conv.txt";
  host.paths[E::Source] = root + "/src/in.txt";
  host.texts[E::Schema] = "SCHEMA TEXT";
  // Excluding clears the element's path and text and rewrites the project with an empty schema
  // value.
  commands.mnuExcludeElement(E::Schema);
  EXPECT_EQ(host.paths[E::Schema], "");
  EXPECT_EQ(host.texts[E::Schema], "");
  EXPECT_TRUE(ConsoleHas("SCHEMA has been excluded from the project.\r\n"));
  EXPECT_EQ(Read(host.project), "schema =\r\nsource =../src/in.txt");
}

TEST_F(ProjectCommandsTest, SavingWithoutNameOrEmptyBox) {
  // With no schema path, nothing is written and only a console notice appears.
  commands.mnuSaveElement(E::Schema);
  EXPECT_EQ(host.console, "\r\nCannot save project-unit file or folder because its name is not specified.\r\n");

  Write(root + "/s.txt", "KEEP");
  host.paths[E::Schema] = root + "/s.txt";
  host.console.clear();
  commands.mnuSaveElement(E::Schema);  // the box is empty: the file stays as it was
  EXPECT_EQ(Read(root + "/s.txt"), "KEEP");
  // The console still reports SAVED, though the file keeps KEEP.
  EXPECT_EQ(host.console, "SAVING FILE: " + root + "/s.txt ...  SAVED.\r\n");
}

TEST_F(ProjectCommandsTest, FailedSaveIsReportedWithLocation) {
  host.paths[E::Source] = root + "/no/such/folder/x.txt";
  host.texts[E::Source] = "T";
  // Writing into a missing folder fails and goes to reportException; the text after "|" is the
  // location that the fake host appends.
  commands.mnuSaveElement(E::Source);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_NE(host.reports[0].find("\r\nException when saving \r\n" + root + "/no/such/folder/x.txt|In menu Save Source."),
            std::string::npos)
      << host.reports[0];
}

TEST_F(ProjectCommandsTest, FailedProjectAndPreferencesWritesAreShownNotReported) {
  // Removing Examples makes the preferences write fail, alongside the project write into a missing
  // folder.
  fs::remove_all(examples());
  host.project = root + "/missing/p.prj";
  commands.mnuSaveProject();
  // Both failures come as message boxes, and the preferences one also goes to the console. Neither
  // reaches reportException, and the project path is kept.
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Exception ")) << dialogs.messages[0].toStdString();
  EXPECT_TRUE(dialogs.messages[0].endsWith("\r\nThis project may be not (re)saved."));
  EXPECT_TRUE(dialogs.messages[1].endsWith("\r\nwhen saving preferences.\r\nPreferences may be not saved."));
  EXPECT_TRUE(ConsoleHas("\r\n" + dialogs.messages[1].toStdString() + "\r\n"));
  EXPECT_EQ(host.project, root + "/missing/p.prj");
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProjectCommandsTest, UnreadableElementNameIsDropped) {
  host.paths[E::Schema] = root + "/" + std::string(5000, 'n');
  // A path with a 5000-character name raises error 75 on opening; the path is set to empty.
  commands.load_ProjectElement(E::Schema);
  EXPECT_EQ(host.paths[E::Schema], "");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Exception 75 "));
  // The box is cut to its limit; the console keeps the whole message.
  EXPECT_EQ(dialogs.messages[0].size(), kMessageBoxLimit);
  EXPECT_TRUE(ConsoleHas("when opening project element: \r\n"));
  EXPECT_TRUE(ConsoleHas(std::string(5000, 'n') + "\r\nThis name will be set to empty string."));
}

TEST_F(ProjectCommandsTest, OpenElementThroughChooser) {
  Write(root + "/data/a.txt", "AAA");
  Write(root + "/data/b.txt", "BBB");
  host.paths[E::Source] = root + "/data/a.txt";
  // The script runs inside the chooser: it selects b.txt in File1, clicks cmdEnd and returns the
  // dialog's result code.
  dialogs.script = [](QDialog* dialog) {
    auto* chooser = dynamic_cast<frmSelectPath*>(dialog);
    const auto found = chooser->File1->findItems("b.txt", Qt::MatchExactly);
    chooser->File1->setCurrentItem(found.value(0));
    chooser->cmdEnd->click();
    return chooser->result();
  };
  commands.mnuOpenElement(E::Source);
  EXPECT_EQ(host.paths[E::Source], root + "/data/b.txt");
  EXPECT_EQ(host.texts[E::Source], "BBB");
  // Opening a source element does not reset the compiler.
  EXPECT_EQ(host.resets, 0);

  // "&apply" with no file chosen opens the folder itself.
  dialogs.script = [](QDialog* dialog) {
    auto* chooser = dynamic_cast<frmSelectPath*>(dialog);
    chooser->File1->clearSelection();
    chooser->cmdEnd->click();
    return chooser->result();
  };
  commands.mnuOpenElement(E::Schema);
  // With no file selected, the chooser gives its folder, here the application folder. The schema
  // loads as a folder, with one reset.
  EXPECT_EQ(host.paths[E::Schema], host.appFolder);
  EXPECT_TRUE(ConsoleHas("SCHEMA is a folder ... "));
  EXPECT_EQ(host.resets, 1);
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ProjectCommandsTest, CancelledChooserKeepsElement) {
  host.paths[E::Source] = root + "/x.txt";
  // No script is set, so the chooser runs once and is cancelled; the path and console stay
  // unchanged.
  commands.entity_SelectAndOpen(E::Source);
  EXPECT_EQ(dialogs.execCount, 1);
  EXPECT_EQ(host.paths[E::Source], root + "/x.txt");
  EXPECT_TRUE(host.console.empty());
}

}  // namespace
}  // namespace qelm
