// The SCHEMA page's colours on a 1 MB schema: the whole text laid out and
// coloured at once, and the start state of a window at the text's end
// (worked out on every re-window of a long schema).

#include <QGuiApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "workbench/schema_highlighter.h"

namespace {

QString OneMegabyteSchema() {
  QString schema = QStringLiteral("A long schema for the highlighter.\n\\\\\n");
  const QString block = QStringLiteral(
      "' statement %1\n"
      "-r,s%1  \"(%1\".s  >s%1  :\"[\\t$x \\065\"  ' note\n"
      "    .w  .&  :\n"
      "        .U  .end\n");
  for (int i = 0; schema.size() < 1'000'000; ++i) schema += block.arg(i);
  return schema;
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

void BM_WindowStartState(benchmark::State& state) {
  const QString schema = OneMegabyteSchema();
  for (auto _ : state) benchmark::DoNotOptimize(qelm::SchemaStateAfter(schema));
  state.SetBytesProcessed(state.iterations() * schema.size());
}
BENCHMARK(BM_WindowStartState)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
