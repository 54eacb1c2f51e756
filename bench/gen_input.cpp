// Deterministic input generator for the benchmark suite and its smoke test.
//
//   tralvex_bench_gen prose  BYTES OUT          prose with punctuation and line ends
//   tralvex_bench_gen markup BYTES OUT          headings, paragraphs and *emphasis*
//   tralvex_bench_gen plain  BYTES OUT          lower-case words, blanks, commas, full
//                                               stops and line ends; three words of it are
//                                               alpha, beta and gamma
//   tralvex_bench_gen tree   FILES BYTES DIR ONE
//                                               FILES prose files of about BYTES each in
//                                               folders of 100, and their concatenation ONE
//   tralvex_bench_gen schema OUT                a schema that fills the statement and state
//                                               tables to their limits
//
// Every output depends only on the arguments: the generator has its own fixed
// seed and its own random source, so that all machines see the same bytes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// splitmix64: tiny, fast and identical on every platform (the standard
// distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= result < n
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // True with probability percent / 100.
  bool Chance(unsigned percent) { return Below(100) < percent; }
  // Skewed towards small indexes, roughly as word frequencies are.
  std::size_t Skewed(std::size_t n) {
    const double r = static_cast<double>(Next() >> 11) / 9007199254740992.0;
    return static_cast<std::size_t>(static_cast<double>(n) * r * r);
  }

 private:
  std::uint64_t state_;
};

constexpr std::uint64_t kSeed = 20240917;

// The rewrite benchmark's keywords are among these words, so they occur at
// the rate ordinary prose has them.
constexpr std::array<std::string_view, 180> kWords = {
    "the",      "of",        "and",      "to",        "a",         "in",        "is",
    "that",     "for",       "it",       "with",      "as",        "was",       "on",
    "be",       "at",        "by",       "this",      "from",      "or",        "which",
    "not",      "are",       "but",      "have",      "an",        "they",      "one",
    "were",     "all",       "when",     "there",     "can",       "if",        "we",
    "into",     "then",      "would",    "other",     "more",      "some",      "time",
    "while",    "after",     "before",   "over",      "under",     "because",   "until",
    "where",    "else",      "text",     "file",      "line",      "word",      "value",
    "state",    "schema",    "token",    "event",     "result",    "source",    "engine",
    "folder",   "action",    "queue",    "nest",      "pattern",   "number",    "character",
    "river",    "stone",     "garden",   "window",    "letter",    "morning",   "evening",
    "city",     "road",      "market",   "harbour",   "winter",    "summer",    "mountain",
    "light",    "shadow",    "bridge",   "village",   "teacher",   "student",   "library",
    "kitchen",  "machine",   "engineer", "question",  "answer",    "story",     "history",
    "small",    "large",     "quiet",    "early",     "late",      "bright",    "dark",
    "green",    "old",       "new",      "simple",    "careful",   "strange",   "common",
    "walked",   "found",     "wrote",    "read",      "opened",    "closed",    "carried",
    "built",    "turned",    "waited",   "listened",  "counted",   "measured",  "changed",
    "slowly",   "quickly",   "often",    "never",     "always",    "almost",    "again",
    "together", "perhaps",   "nearly",   "it's",      "don't",     "isn't",     "we'll",
    "o'clock",  "well-known", "long-term", "1984",    "42",        "2024",      "7",
    "x86",      "utf8",      "v2",       "abc123",    "three",     "seven",     "twelve",
    "hundred",  "thousand",  "first",    "second",    "last",      "next",      "every",
    "each",     "many",      "few",      "most",      "such",      "only",      "own",
    "same",     "so",        "than",     "too",       "very",      "just",      "also",
    "how",      "what",      "who",      "why",       "any",
};

std::string Capitalized(std::string_view word) {
  std::string w(word);
  if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

// Appends words to lines of at most kWidth characters; a word that would not
// fit starts the next line.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}
  void Word(const std::string& piece, std::string_view gapBefore) {
    if (column_ > 0 && column_ + gapBefore.size() + piece.size() > kWidth) {
      // The gap's punctuation stays on this line; its blank becomes the line end.
      std::string_view mark = gapBefore;
      while (!mark.empty() && mark.back() == ' ') mark.remove_suffix(1);
      out_ += mark;
      out_ += '\n';
      column_ = 0;
    } else if (column_ > 0) {
      out_ += gapBefore;
      column_ += gapBefore.size();
    }
    out_ += piece;
    column_ += piece.size();
  }
  void EndLine() {
    out_ += '\n';
    column_ = 0;
  }
  bool AtLineStart() const { return column_ == 0; }

 private:
  static constexpr std::size_t kWidth = 72;
  std::string& out_;
  std::size_t column_ = 0;
};

std::string_view RandomWord(Random& rng) { return kWords[rng.Skewed(kWords.size())]; }

// One sentence of prose: words with commas, semicolons, dashes, brackets and
// quotes, ended by . ! ? or :
void Sentence(Random& rng, LineWriter& lines, bool allowStars) {
  static constexpr std::array<std::string_view, 6> kEnds = {".", ".", ".", "!", "?", ":"};
  const std::size_t count = 5 + rng.Below(14);
  std::string_view gap = " ";  // dropped at the start of a line
  int open = 0;  // 1: bracket open, 2: quote open, 3: emphasis open
  for (std::size_t i = 0; i < count; ++i) {
    std::string piece = i == 0 ? Capitalized(RandomWord(rng)) : std::string(RandomWord(rng));
    if (open == 0 && i + 2 < count) {
      const std::size_t kind = rng.Below(100);
      if (kind < 3) {
        piece = "(" + piece;
        open = 1;
      } else if (kind < 5) {
        piece = "\"" + piece;
        open = 2;
      } else if (allowStars && kind < 9) {
        piece = "*" + piece;
        open = 3;
      }
    } else if (open != 0 && (rng.Chance(40) || i + 1 == count)) {
      piece += open == 1 ? ")" : open == 2 ? "\"" : "*";
      open = 0;
    }
    if (i + 1 == count) piece += kEnds[rng.Below(kEnds.size())];
    lines.Word(piece, gap);
    const std::size_t g = rng.Below(100);
    gap = g < 8 ? ", " : g < 10 ? "; " : g < 12 ? " - " : " ";
  }
}

// Paragraphs of prose separated by blank lines, until at least `bytes`.
std::string Prose(Random& rng, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + 4096);
  LineWriter lines(out);
  while (out.size() < bytes) {
    const std::size_t sentences = 2 + rng.Below(7);
    for (std::size_t s = 0; s < sentences; ++s) Sentence(rng, lines, false);
    lines.EndLine();
    if (out.size() < bytes) lines.EndLine();
  }
  return out;
}

bool IsLowerCaseWord(std::string_view word) {
  for (char c : word)
    if (c < 'a' || c > 'z') return false;
  return true;
}

// Prose whose words are all [a-z]+ and whose other characters are all blanks,
// commas, full stops and line ends, so that a tool splitting at those four
// and a tool matching [a-z]+ see the same words. About one word in twenty is
// alpha, beta or gamma.
std::string PlainProse(Random& rng, std::size_t bytes) {
  static constexpr std::array<std::string_view, 3> kRewritten = {"alpha", "beta", "gamma"};
  std::string out;
  out.reserve(bytes + 4096);
  LineWriter lines(out);
  while (out.size() < bytes) {
    const std::size_t count = 5 + rng.Below(14);
    std::string_view gap = " ";
    for (std::size_t i = 0; i < count; ++i) {
      std::string piece;
      if (rng.Chance(5)) {
        piece = kRewritten[rng.Below(kRewritten.size())];
      } else {
        std::string_view word = RandomWord(rng);
        while (!IsLowerCaseWord(word)) word = RandomWord(rng);
        piece = word;
      }
      if (i + 1 == count) piece += '.';
      lines.Word(piece, gap);
      gap = rng.Below(100) < 8 ? ", " : " ";
    }
    if (rng.Chance(15)) lines.EndLine();
  }
  if (!lines.AtLineStart()) lines.EndLine();
  return out;
}

// Light markup: "# " and "## " headings, paragraphs of wrapped lines with
// *emphasis* inside a line, one blank line between blocks.
std::string Markup(Random& rng, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + 4096);
  LineWriter lines(out);
  bool first = true;
  while (out.size() < bytes) {
    if (!first) lines.EndLine();
    first = false;
    if (rng.Chance(15)) {
      out += rng.Chance(40) ? "# " : "## ";
      const std::size_t count = 2 + rng.Below(5);
      for (std::size_t i = 0; i < count; ++i) out += (i ? " " : "") + Capitalized(RandomWord(rng));
      lines.EndLine();
      continue;
    }
    const std::size_t sentences = 1 + rng.Below(6);
    for (std::size_t s = 0; s < sentences; ++s) Sentence(rng, lines, true);
    lines.EndLine();
  }
  return out;
}

// Emphasis may not cross a line end in the markup: a wrapped span would need
// a rule the peers do not share. Sentence() closes every span, so only the
// wrap can split one; this pass joins such lines back.
std::string JoinSplitEmphasis(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool open = false;
  for (char c : text) {
    if (c == '*') open = !open;
    out += (c == '\n' && open) ? ' ' : c;
  }
  return out;
}

bool WriteFile(const std::filesystem::path& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

// 997 clauses (the table's 999 rows less the two built-in ones) over 1,006
// states (the registry's 1,012 less the six built-in ones). Each state has one
// clause; the last nine states are only registered, by a nest list of their own.
std::string LimitSchema() {
  constexpr int kClauses = 997;
  constexpr int kStates = 1006;
  // Characters that need no escape inside a quoted part.
  constexpr std::string_view kSeparators = "!#%&()*+,-/;<=>?@[]^{}~";
  std::string out = "Generated schema that fills the statement and state tables.\n\\\\\n";
  char line[256];
  for (int i = 1; i <= kClauses; ++i) {
    const int next = i % kStates + 1;
    switch (i % 4) {
      case 0:
        std::snprintf(line, sizeof line, "st%04d  kw%04d.w  :\"<%d>\"  .U  .&  >st%04d\n", i, i, i, next);
        break;
      case 1:
        std::snprintf(line, sizeof line, "st%04d  \"%c\".s  :\"[\"  .&  :\"]\"  =st%04d\n", i,
                      kSeparators[static_cast<std::size_t>(i) % kSeparators.size()], next);
        break;
      case 2:
        std::snprintf(line, sizeof line, "st%04d,-  kw%04d.k  :.&  <  +\n", i, i);
        break;
      default:
        std::snprintf(line, sizeof line, "st%04d  .w  .=v%d  :\"$v%d \"  =st%04d\n", i, i, i, next);
        break;
    }
    out += line;
  }
  out += "st0998";
  for (int i = kClauses + 2; i <= kStates; ++i) {
    std::snprintf(line, sizeof line, ",st%04d", i);
    out += line;
  }
  out += "\n";
  return out;
}

std::size_t ParseSize(const char* text) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || v == 0) {
    std::cerr << "tralvex_bench_gen: not a positive number: " << text << "\n";
    std::exit(2);
  }
  return static_cast<std::size_t>(v);
}

int Usage() {
  std::cerr << "usage: tralvex_bench_gen prose BYTES OUT | plain BYTES OUT | markup BYTES OUT |"
               " tree FILES BYTES DIR ONE | schema OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  Random rng(kSeed);
  bool ok = false;
  if (mode == "prose" && argc == 4) {
    ok = WriteFile(argv[3], Prose(rng, ParseSize(argv[2])));
  } else if (mode == "plain" && argc == 4) {
    ok = WriteFile(argv[3], PlainProse(rng, ParseSize(argv[2])));
  } else if (mode == "markup" && argc == 4) {
    ok = WriteFile(argv[3], JoinSplitEmphasis(Markup(rng, ParseSize(argv[2]))));
  } else if (mode == "tree" && argc == 6) {
    const std::size_t files = ParseSize(argv[2]);
    const std::size_t bytes = ParseSize(argv[3]);
    const std::filesystem::path dir = argv[4];
    std::filesystem::remove_all(dir);
    std::string all;
    ok = true;
    for (std::size_t i = 0; i < files && ok; ++i) {
      char folder[32];
      char name[32];
      std::snprintf(folder, sizeof folder, "d%03zu", i / 100);
      std::snprintf(name, sizeof name, "f%05zu.txt", i);
      std::filesystem::create_directories(dir / folder);
      const std::string text = Prose(rng, bytes);
      all += text;
      ok = WriteFile(dir / folder / name, text);
    }
    ok = ok && WriteFile(argv[5], all);
  } else if (mode == "schema" && argc == 3) {
    ok = WriteFile(argv[2], LimitSchema());
  } else {
    return Usage();
  }
  if (!ok) {
    std::cerr << "tralvex_bench_gen: cannot write the output\n";
    return 1;
  }
  return 0;
}
