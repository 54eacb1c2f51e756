#pragma once

// Schemas whose reading is easy to get wrong, each with a mistake that
// Check Schema reports (an unknown command `bogus_op` or the like), so that
// the place it reports can be compared with the reading of the text. The
// file "part.sch" is what the include lines name.

#include <fstream>
#include <string>
#include <vector>

#include "engine/schema/schema_reading.h"
#include "tralvex/schema_check.h"

namespace tralvex::testing_support {

struct TrickySchema {
  const char* name;
  std::string text;
};

inline const char* const kIncludedPart = "-r  .w  ..bogus_in_part.\n";

inline std::vector<TrickySchema> TrickySchemas() {
  const std::string start = "free \"text\r\n\\\\\r\n-r  .eot  .end\r\n";
  return {
      {"quote open on its line, closed on the next",
       start + "-r  .w  :\"open\r\n    .s  :\"x\" ..bogus_op.\r\n"},
      {"quote open on its line, closed after a blank", start + "-r  .w  :\"open\r\n    .s  x\" ..bogus_op.\r\n"},
      {"quote never closed", start + "-r  .w  :\"open\r\n    .s  ..bogus_op.\r\n"},
      {"quote inside a bare part", start + "-r  .w  :a\"b  ..bogus_op.\r\n"},
      {"quoted pattern with a blank and a dot", start + "-r  \"a b.c\".w  ..bogus_op.\r\n"},
      {"quotes after separators", start + "-r  .w  :\"x\".\"y\"  ..bogus_op.\r\n"},
      {"escapes and a variable", start + "-r  .w  :\"\\\"\\t$x\\\\\"  ..bogus_op.  :\"\\065\"\r\n"},
      {"escaped line end in a quote", start + "-r  .w  :\"a\\\r\n    .s  ..bogus_op.  \"  ..bogus_two.\r\n"},
      {"comment after actions", start + "-r  .w  .&  ' \"not a quote\r\n    .s  ..bogus_op.  ' ..not_read.\r\n"},
      {"comment line between clauses", start + "-r  .w  .&\r\n' \"open in a comment\r\n    .s  ..bogus_op.\r\n"},
      {"action mark carries the clause on", start + "-r  .w  :\r\n    ..bogus_op.  :\r\n  .&\r\n"},
      {"include line", start + "|INCL.\"part.sch\"\r\n-r  .s  ..bogus_op.\r\n"},
      {"immediate actions", start + "|=x.\"a\r\nb\"\r\n|bogus_setting\r\n-r  .s  ..bogus_op. |=y.1\r\n"},
      {"program block", start + "-r  .s  .&\r\n|program\r\n+n.1\r\nbogus_cmd\r\nend_program\r\n-r  .w  ..bogus_op.\r\n"},
      {"lone dots and nest changes", start + "-r  .w  . .. >x,y  <  =  ..bogus_op.\r\nx,y  .eot  .end\r\n"},
      {"literal with a dot and a blank", start + "-r  \".\".s  :\" . \"  ..bogus_op.\r\n"},
      {"tabs", start + "-r\t.w\t:\"x\"\t..bogus_op.\r\n\t.s\t..bogus_two.\r\n"},
      {"line feeds only", "free\n\\\\\n-r  .eot  .end\n-r  .w  :\"open\n    .s  :\"x\" ..bogus_op.\n"},
      {"clause-like line at column 0", start + "-r  .w  .&\r\n.s  ..bogus_op.\r\n"},
      {"end marker behind a statement", start + "-r  .w  ..bogus_op.\r\n|\r\n\"text to convert\r\n"},
      {"end marker with a comment behind it", start + "-r  .w  ..bogus_op.\r\n| ' the end\r\n-r  .s  .&\r\n"},
      {"last line without a line end", start + "-r  .w  :\"x\"  ..bogus_op."},
      {"last line a comment without a line end", start + "-r  .w  ..bogus_op.\r\n' done"},
  };
}

// Writes `text` as `name` into `folder`, beside the part its include lines name.
inline void WriteTrickySchema(const std::string& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::binary) << text;
  std::ofstream(folder + "/part.sch", std::ios::binary) << kIncludedPart;
}

// The kinds of text a diagnostic's place may stand on, by its message.
inline std::vector<SchemaSpanKind> KindsNamed(const SchemaDiagnostic& d) {
  using Kind = SchemaSpanKind;
  const auto starts = [&](const char* text) { return d.message.rfind(text, 0) == 0; };
  if (starts("quoted text opened here")) return {Kind::kUnterminated};
  if (starts("this line starts a new statement") || starts("statement can never be reached")) return {Kind::kNestList};
  if (starts("target state")) return {Kind::kAction};
  if (starts("separator") || starts("clause ") || starts("catch-all clause")) return {Kind::kEventPattern};
  if (starts("state ")) return {Kind::kNestList, Kind::kAction};
  if (starts("Command `") || starts("Unknown action type")) return {Kind::kAction, Kind::kImmediate};
  return {Kind::kNestList, Kind::kEventPattern, Kind::kAction, Kind::kImmediate};
}

}  // namespace tralvex::testing_support
