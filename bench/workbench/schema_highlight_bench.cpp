// The SCHEMA page's colours on a 1 MB schema: the whole text laid out and
// coloured at once, and the reading point of a window at the text's end
// (worked out on every re-window of a long schema); and the cost of typing
// one character into a 1,000-statement schema shown whole, and into a
// window at the end of the 1 MB schema.

#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <limits>

#include "workbench/schema_highlighter.h"

namespace {

// A schema of statements of four lines each, up to `size` characters or
// `statements` statements.
QString LongSchema(qsizetype size, int statements = std::numeric_limits<int>::max()) {
  QString schema = QStringLiteral("A long schema for the highlighter.\n\\\\\n");
  const QString block = QStringLiteral(
      "' statement %1\n"
      "-r,s%1  \"(%1\".s  >s%1  :\"[\\t$x \\065\"  ' note\n"
      "    .w  .&  :\n"
      "        .U  .end\n");
  for (int i = 0; schema.size() < size && i < statements; ++i) schema += block.arg(i);
  return schema;
}

QString OneMegabyteSchema() { return LongSchema(1'000'000); }

// Types one character and takes it back, in the middle of the document.
void TypeInTheMiddle(QTextDocument& document) {
  QTextCursor cursor(document.findBlockByNumber(document.blockCount() / 2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QStringLiteral("x"));
  cursor.deletePreviousChar();
}

void BM_HighlightWholeSchema(benchmark::State& state) {
  const QString schema = OneMegabyteSchema();
  for (auto _ : state) {
    QTextDocument document;
    document.documentLayout();  // laid out as in the SCHEMA box
    qelm::SchemaHighlighter highlighter(&document);
    document.setPlainText(schema);
    benchmark::DoNotOptimize(document.blockCount());
  }
  state.SetBytesProcessed(state.iterations() * schema.size());
}
BENCHMARK(BM_HighlightWholeSchema)->Unit(benchmark::kMillisecond);

void BM_WindowReadingPoint(benchmark::State& state) {
  const std::string schema = qelm::ReadingBytes(OneMegabyteSchema());
  for (auto _ : state) {
    benchmark::DoNotOptimize(tralvex::ReadingPointBefore(schema, static_cast<tralvex::Pos>(schema.size()) - 15'000));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(schema.size()));
}
BENCHMARK(BM_WindowReadingPoint)->Unit(benchmark::kMillisecond);

// 1,000 statements (4,000 lines) in the box: the cost of one keystroke and its undo.
void BM_TypingInAThousandStatements(benchmark::State& state) {
  const QString thousand = LongSchema(std::numeric_limits<qsizetype>::max(), 1000);
  QTextDocument document;
  document.documentLayout();
  qelm::SchemaHighlighter highlighter(&document);
  document.setPlainText(thousand);
  for (auto _ : state) TypeInTheMiddle(document);
}
BENCHMARK(BM_TypingInAThousandStatements)->Unit(benchmark::kMicrosecond);

// A 15,000-character window at the end of the 1 MB schema.
void BM_TypingInAWindowOfALongSchema(benchmark::State& state) {
  const std::string schema = qelm::ReadingBytes(OneMegabyteSchema());
  const std::size_t start = schema.find("\n'", schema.size() - 15'000) + 1;
  QTextDocument document;
  document.documentLayout();
  qelm::SchemaHighlighter highlighter(&document);
  highlighter.setWindow(schema, static_cast<tralvex::Pos>(start) + 1);
  document.setPlainText(QString::fromStdString(schema.substr(start)));
  for (auto _ : state) TypeInTheMiddle(document);
}
BENCHMARK(BM_TypingInAWindowOfALongSchema)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
