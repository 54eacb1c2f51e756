// A text of 100 MB read from disk, converted line by line and written back
// to the result tree, byte for byte.

#include <cstdio>
#include <string>

#include "common/file_io.h"
#include "engine/base/file_errors.h"
#include "limits/limits_fixture.h"
#include "support/temp_folder.h"

namespace tralvex::limits {
namespace {

using testing_support::TempFolder;

using LargeText = EngineRun;

std::string HundredMegabytes() {
  // Makes 2^20 lines of exactly 100 bytes each: an 8-byte label ("l" and seven digits, enough for
  // every k below 2^20), 91 copies of a letter cycling from a to z, and the LF, for 104857600
  // bytes in all.
  const int lines = 1 << 20;
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 100);
  char number[16];
  for (int k = 0; k < lines; ++k) {
    std::snprintf(number, sizeof number, "l%07d", k);
    text += number;
    text.append(91, static_cast<char>('a' + k % 26));
    text += '\n';
  }
  return text;
}

TEST_F(LargeText, AHundredMegabytesPassThroughFromDiskToDisk) {
  TempFolder dir;
  const std::string text = HundredMegabytes();
  ASSERT_EQ(text.size(), 104857600u);
  write_f(dir / "source.txt", text);
  // The schema copies each matched token unchanged and ends at end of text, so the result written
  // under RESULT_FILES must equal the source.
  Compile("|native_separators.F" + kCrLf + "|output_text_to_console.F" + kCrLf + "-r  .10  .&" + kCrLf + "    .w  .&" +
          kCrLf + "-  .eot  .end" + kCrLf);
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_EQ(engine.FailureReportCount(), 0);
  EXPECT_TRUE(ConsoleHas("  Total bytes in encountered files in one project round= 104857600" + kCrLf));
  // Uses EXPECT_TRUE on == instead of EXPECT_EQ, so a mismatch does not print both 100 MB strings.
  EXPECT_TRUE(read_f(dir / "RESULT_FILES/source.txt") == text);
}

}  // namespace
}  // namespace tralvex::limits
