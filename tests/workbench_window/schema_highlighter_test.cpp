// The SCHEMA page's syntax colours: each element of a schema, a quoted text
// that swallows the lines after it, and a table of tricky schemas on which
// the colours are the engine's reading and Check Schema's places agree.

#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "engine/schema/schema_reading.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tricky_schemas.h"
#include "tralvex/schema_check.h"
#include "workbench/schema_highlighter.h"

using namespace qelm;
using Syntax = SchemaSyntax;

Q_DECLARE_METATYPE(qelm::SchemaSyntax)

namespace {

const QString kSchema = QStringLiteral(
    "Title: free text\n"                 // 0
    "\\\\\n"                             // 1
    "' a comment line\n"                 // 2
    "-r,paren  \"(\".s  >paren  :\"[\\t$x \"  ' note\n"  // 3
    "    .w  .&  :\n"                    // 4
    "        .U  .end\n"                 // 5
    "paren  .eot  :\"open\n"             // 6
    "still swallowed\n"                  // 7
    "closed\"  .&\n"                     // 8
    "|\n"                                // 9
    "text \"to convert\n");              // 10

// The syntax the highlighter gave the character at (line, column); the
// formats are compared by value, so the kind is read back from them.
Syntax SyntaxAt(const QTextDocument& document, const SchemaHighlighter& highlighter, int line, int column) {
  const QTextBlock block = document.findBlockByNumber(line);
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (column < range.start || column >= range.start + range.length) continue;
    for (int k = 0; k < kSchemaSyntaxCount; ++k)
      if (range.format == highlighter.formatOf(static_cast<Syntax>(k))) return static_cast<Syntax>(k);
  }
  return static_cast<Syntax>(-1);
}

}  // namespace

class SchemaHighlighterTest : public QObject {
  Q_OBJECT

 private slots:
  void eachElementHasItsColour_data();
  void eachElementHasItsColour();
  void aWindowStartsInTheStateOfTheTextBeforeIt();
  void highlighterAndCheckSchemaAgree_data();
  void highlighterAndCheckSchemaAgree();
  void anEditRecoloursTheLinesItChanges();
};

void SchemaHighlighterTest::eachElementHasItsColour_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<Syntax>("syntax");
  QTest::newRow("free text") << 0 << 3 << Syntax::FreeText;
  QTest::newRow("marker after the free text") << 1 << 1 << Syntax::EndMarker;
  QTest::newRow("comment line") << 2 << 4 << Syntax::Comment;
  QTest::newRow("nest list") << 3 << 2 << Syntax::NestList;
  QTest::newRow("quoted event pattern") << 3 << 11 << Syntax::Quoted;
  QTest::newRow("event type") << 3 << 14 << Syntax::EventPattern;
  QTest::newRow("action") << 3 << 17 << Syntax::Action;
  QTest::newRow("quoted action") << 3 << 26 << Syntax::Quoted;
  QTest::newRow("escape") << 3 << 28 << Syntax::Escape;
  QTest::newRow("variable") << 3 << 31 << Syntax::Escape;
  QTest::newRow("comment after a blank") << 3 << 38 << Syntax::Comment;
  QTest::newRow("event pattern of a clause") << 4 << 5 << Syntax::EventPattern;
  QTest::newRow("actions of a clause") << 4 << 9 << Syntax::Action;
  QTest::newRow("continued actions") << 5 << 9 << Syntax::Action;
  QTest::newRow("unterminated quote") << 6 << 16 << Syntax::Unterminated;
  QTest::newRow("swallowed line") << 7 << 0 << Syntax::Unterminated;
  QTest::newRow("swallowed up to the quote") << 8 << 6 << Syntax::Unterminated;
  QTest::newRow("action after the quote") << 8 << 10 << Syntax::Action;
  QTest::newRow("end marker") << 9 << 0 << Syntax::EndMarker;
  QTest::newRow("text behind the end marker") << 10 << 6 << Syntax::FreeText;
}

void SchemaHighlighterTest::eachElementHasItsColour() {
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(Syntax, syntax);
  QTextDocument document;
  document.documentLayout();  // a document reports its changes once it has a layout, as in a box
  SchemaHighlighter highlighter(&document);
  document.setPlainText(kSchema);
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, line, column)), static_cast<int>(syntax));
}

void SchemaHighlighterTest::aWindowStartsInTheStateOfTheTextBeforeIt() {
  const QStringList lines = kSchema.split(u'\n');
  const std::string schema = ReadingBytes(kSchema);
  QTextDocument whole;
  whole.documentLayout();
  SchemaHighlighter wholeColours(&whole);
  whole.setPlainText(kSchema);
  // A window from any line down has the colours the whole text has there
  // (in the free text, at a clause, in continued actions, on a swallowed
  // line, behind the end marker).
  for (const int first : {1, 4, 5, 7, 10}) {
    QTextDocument document;
    document.documentLayout();  // a document reports its changes once it has a layout, as in a box
    SchemaHighlighter highlighter(&document);
    const tralvex::Pos start = static_cast<tralvex::Pos>(lines.mid(0, first).join(u'\n').size()) + 2;
    highlighter.setWindow(schema, start);
    document.setPlainText(lines.mid(first).join(u'\n'));
    for (int line = first; line < lines.size(); ++line)
      for (int column = 0; column < lines[line].size(); ++column)
        QVERIFY2(SyntaxAt(document, highlighter, line - first, column) == SyntaxAt(whole, wholeColours, line, column),
                 qPrintable(QStringLiteral("window from line %1: line %2, column %3").arg(first).arg(line).arg(column)));
  }
  // The swallowed line, in a window that starts on it.
  QTextDocument document;
  document.documentLayout();
  SchemaHighlighter highlighter(&document);
  highlighter.setWindow(schema, static_cast<tralvex::Pos>(lines.mid(0, 7).join(u'\n').size()) + 2);
  document.setPlainText(lines.mid(7).join(u'\n'));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 0, 3)), static_cast<int>(Syntax::Unterminated));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 1, 10)), static_cast<int>(Syntax::Action));
}

void SchemaHighlighterTest::highlighterAndCheckSchemaAgree_data() {
  QTest::addColumn<QString>("schema");
  for (const tralvex::testing_support::TrickySchema& tricky : tralvex::testing_support::TrickySchemas())
    QTest::newRow(tricky.name) << QString::fromStdString(tricky.text);
}

// On every character the page shows the colour of the engine's reading;
// where Check Schema reports an action the page colours an action, where it
// reports a quoted text running over its line the page marks it swallowing.
void SchemaHighlighterTest::highlighterAndCheckSchemaAgree() {
  QFETCH(QString, schema);
  const tralvex::testing_support::TempFolder folder;
  const std::string path = folder / "tricky.sch";
  tralvex::testing_support::WriteTrickySchema(folder.path(), "tricky.sch", schema.toStdString());
  const tralvex::SchemaCheckResult check = tralvex::CheckSchema(path);
  const QString shown = QString(schema).remove(u'\r');
  QTextDocument document;
  document.documentLayout();
  SchemaHighlighter highlighter(&document);
  document.setPlainText(shown);

  const std::string bytes = ReadingBytes(document.toRawText());
  const auto kinds = tralvex::InnermostKinds(tralvex::ReadSchemaSpans(bytes), bytes.size());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (int column = 0; column < block.length() - 1; ++column) {
      const auto kind = kinds[static_cast<std::size_t>(block.position() + column)];
      const int expected = kind ? static_cast<int>(SyntaxOf(*kind)) : -1;
      QVERIFY2(static_cast<int>(SyntaxAt(document, highlighter, block.blockNumber(), column)) == expected,
               qPrintable(QStringLiteral("line %1, column %2").arg(block.blockNumber() + 1).arg(column + 1)));
    }
  }

  int compared = 0;
  for (const tralvex::SchemaDiagnostic& d : check.diagnostics) {
    if (d.file != path) continue;  // an included file's own places
    ++compared;
    const Syntax shownAt = SyntaxAt(document, highlighter, d.line - 1, d.column - 1);
    bool named = false;
    for (const tralvex::SchemaSpanKind kind : tralvex::testing_support::KindsNamed(d)) named = named || SyntaxOf(kind) == shownAt;
    QVERIFY2(named, qPrintable(QString::fromStdString(tralvex::FormatDiagnostic(d))));
  }
  QVERIFY(compared > 0);
}

// Typing a quote that stays open swallows the lines below, over a blank
// line, up to the next quote; taking it back gives them their colours again.
void SchemaHighlighterTest::anEditRecoloursTheLinesItChanges() {
  QTextDocument document;
  document.documentLayout();
  SchemaHighlighter highlighter(&document);
  document.setPlainText(QStringLiteral("\\\\\n-r  .w  :x.\n\n    .s  .&\n    .n  :\"y\"\n"));
  const auto colours = [&] {
    QList<int> shown;
    for (int line = 2; line <= 4; ++line) shown << static_cast<int>(SyntaxAt(document, highlighter, line, 4));
    return shown;
  };
  const QList<int> before = colours();
  QCOMPARE(before.at(1), static_cast<int>(Syntax::EventPattern));
  QTextCursor cursor(document.findBlockByNumber(1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QStringLiteral("\""));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 3, 4)), static_cast<int>(Syntax::Unterminated));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 4, 4)), static_cast<int>(Syntax::Unterminated));
  cursor.deletePreviousChar();
  QCOMPARE(colours(), before);
}

QTEST_MAIN(SchemaHighlighterTest)
#include "schema_highlighter_test.moc"
