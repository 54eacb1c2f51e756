#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/schema/cluster.h"
#include "schema_test_support.h"
#include "tralvex/engine_error.h"

namespace tralvex {
namespace {

class ClusterTest : public schema_test::SchemaTest {
 protected:
  static Cluster Parse(const std::string& text, char separator = '.') {
    State().cursor.text = text;
    State().cursor.position = 1;
    return ParseCluster(separator);
  }
  static std::vector<std::string> Written(const Cluster& cluster) {
    std::vector<std::string> parts;
    for (int i = 0; i < cluster.count; ++i) {
      parts.push_back(i < 4 ? cluster.parts[static_cast<std::size_t>(i)]
                            : cluster.extraParts[static_cast<std::size_t>(i - 4)]);
      if (i < 4) parts.back() += "/" + cluster.modes[static_cast<std::size_t>(i)];
    }
    return parts;
  }
};

TEST_F(ClusterTest, PartsModesAndEndPosition) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> parts;  // text "/" mode (modes of the first four only)
    Pos end;
  };
  const Case cases[] = {
      {" x", '.', {}, 1},                                   // starts at a blank: empty
      {"\r\n", '.', {}, 1},
      {"", '.', {}, 1},
      {"x.w  :y", '.', {"x/p", "w/p"}, 4},                   // ends at the blank, which stays
      {"x.w.g.z\r\n", '.', {"x/p", "w/p", "g/p", "z/p"}, 8},
      {"a..b", '.', {"a/p", "/p", "b/p"}, 5},                 // two separators in a row
      {"a.", '.', {"a/p", "/p"}, 3},                          // a separator at the very end
      {".", '.', {"/p", "/p"}, 2},
      {"a,-a,b c", ',', {"a/p", "-a/p", "b/p"}, 7},
      {"a.b,c", ',', {"a.b/p", "c/p"}, 6},
      {"x\"y\".z", '.', {"x\"y\"/p", "z/p"}, 7},             // quotes after the first character are bare
      {"\"(\".s  >paren", '.', {"(/P", "s/p"}, 6},
      {"\"a\"\"b\" x", '.', {"a\"b/P"}, 7},                  // a doubled quote stands for one
      {"\"x\"y", '.', {"x/P"}, 4},                            // no separator behind the quote: cluster ends
      {"\"hi $who\".w", '.', {"hi \\$who /V", "w/p"}, 12},
      {"\"open", '.', {"open/P"}, 6},                         // unclosed: to the end of the text
      {"a.b.c.d.e.f", '.', {"a/p", "b/p", "c/p", "d/p", "e", "f"}, 12},
  };
  for (const Case& c : cases) {
    const Cluster cluster = Parse(c.text, c.separator);
    EXPECT_EQ(Written(cluster), c.parts) << c.text;
    EXPECT_EQ(State().cursor.position, c.end) << c.text;
  }
}

TEST_F(ClusterTest, UnwrittenPartsAreEmptyWithEmptyModes) {
  const Cluster cluster = Parse("x");
  EXPECT_EQ(cluster.count, 1);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(cluster.parts[i], "");
    EXPECT_EQ(cluster.modes[i], "");
  }
}

TEST_F(ClusterTest, QuoteMarkComesFromTheAlphabet) {
  State().alphabet.TextStringEsc = "'";
  EXPECT_EQ(Written(Parse("'a b'.s")), (std::vector<std::string>{"a b/P", "s/p"}));
}

TEST_F(ClusterTest, FailureGetsTheClusterContext) {
  try {
    Parse("\"\\999\".s");
    FAIL() << "a character code above 255 must fail";
  } catch (const EngineError& e) {
    const std::string tail = "\r\nwhen parsing Cluster.";
    ASSERT_GT(e.description().size(), tail.size());
    EXPECT_EQ(e.description().substr(e.description().size() - tail.size()), tail);
  }
}

}  // namespace
}  // namespace tralvex
