// The SCHEMA page's syntax colours: each element of a schema, and a quoted
// text that swallows the lines after it.

#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    for (int k = 0; k <= static_cast<int>(Syntax::Unterminated); ++k)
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
  QCOMPARE(SchemaStateAfter(lines.mid(0, 1).join(u'\n') + u'\n'), static_cast<int>(kSchemaFreeText));
  QCOMPARE(SchemaStateAfter(lines.mid(0, 4).join(u'\n') + u'\n'), static_cast<int>(kSchemaBody));
  QCOMPARE(SchemaStateAfter(lines.mid(0, 5).join(u'\n') + u'\n'), kSchemaBody | kSchemaContinued);
  QCOMPARE(SchemaStateAfter(lines.mid(0, 7).join(u'\n') + u'\n'), static_cast<int>(kSchemaInQuote));
  QCOMPARE(SchemaStateAfter(lines.mid(0, 10).join(u'\n') + u'\n'), static_cast<int>(kSchemaAfterEnd));

  // A window that starts on the swallowed line colours it as swallowed.
  QTextDocument document;
  document.documentLayout();  // a document reports its changes once it has a layout, as in a box
  SchemaHighlighter highlighter(&document);
  highlighter.setStartState(SchemaStateAfter(lines.mid(0, 7).join(u'\n') + u'\n'));
  document.setPlainText(lines.mid(7).join(u'\n'));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 0, 3)), static_cast<int>(Syntax::Unterminated));
  QCOMPARE(static_cast<int>(SyntaxAt(document, highlighter, 1, 10)), static_cast<int>(Syntax::Action));
}

void SchemaHighlighterTest::highlighterAndCheckSchemaAgree_data() {
  QTest::addColumn<QString>("schema");
  const QString start = QStringLiteral("free\r\n\\\\\r\n-r  .eot  .end\r\n");
  QTest::newRow("a quote closed on the next line") << start + "-r  .w  :\"open\r\n    .s  :\"x\" ..bogus_op.\r\n";
  QTest::newRow("a quote inside a bare part") << start + "-r  .w  :a\"b  ..bogus_op.\r\n";
  QTest::newRow("a quoted pattern with a blank") << start + "-r  \"a b\".w  ..bogus_op.\r\n";
  QTest::newRow("a quote after a separator") << start + "-r  .w  :\"x\".\"y\"  ..bogus_op.\r\n";
  QTest::newRow("a quote never closed") << start + "-r  .w  :\"open\r\n    .s  ..bogus_op.\r\n";
}

// Where Check Schema reports an action, the page colours an action; where it
// reports a quoted text running over its line, the page marks it swallowing.
void SchemaHighlighterTest::highlighterAndCheckSchemaAgree() {
  QFETCH(QString, schema);
  const tralvex::SchemaCheckResult check = tralvex::CheckSchema("tricky.sch", schema.toStdString());
  QTextDocument document(QString(schema).remove(u'\r'));
  SchemaHighlighter highlighter(&document);
  highlighter.rehighlight();
  int compared = 0;
  for (const tralvex::SchemaDiagnostic& d : check.diagnostics) {
    const bool action = d.error && d.message.find("does not exist") != std::string::npos;
    const bool longQuote = d.message.rfind("quoted text opened here", 0) == 0;
    if (!action && !longQuote) continue;
    ++compared;
    const Syntax expected = action ? Syntax::Action : Syntax::Unterminated;
    QVERIFY2(SyntaxAt(document, highlighter, d.line - 1, d.column - 1) == expected,
             qPrintable(QString::fromStdString(tralvex::FormatDiagnostic(d))));
  }
  QVERIFY(compared > 0);
}

QTEST_MAIN(SchemaHighlighterTest)
#include "schema_highlighter_test.moc"
