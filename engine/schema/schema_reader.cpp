#include "engine/schema/schema_reader.h"

#include "engine/base/engine_state.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/cursor.h"
#include "engine/schema/immediate_actions.h"
#include "engine/schema/schema_chars.h"

namespace tralvex {
namespace {

// A stop, the end of the text or a significant character as a read result.
ReadResult ResultOf(int code) {
  if (code == kReadStop) return {"", true};
  if (code == kReadEnd) return {"", false};
  return {std::string(1, static_cast<char>(code)), false};
}

// The character at the position once the immediate actions standing there
// have run (the reading yields before each look); `ended` is the result of
// an immediate action that ends the reading, else kImmediateDone.
struct AfterImmediate {
  int c = kNoChar;
  int ended = kImmediateDone;
};

AfterImmediate RunImmediateActions() {
  for (;;) {
    Yield();
    const int c = CurrentChar();
    if (!IsMark(c, State().alphabet.Immidiate)) return {c, kImmediateDone};
    const int r = RunImmediateAction();
    if (r != kImmediateDone) return {kNoChar, r};
  }
}

}  // namespace

int NextSchemaChar() {
  TextCursor& cursor = State().cursor;
  for (;;) {
    const auto [c, ended] = RunImmediateActions();
    if (ended == kImmediateEndMarker) return kReadEnd;
    if (ended == kImmediateStop) return kReadStop;
    if (c == ' ' || c == '\r' || c == '\t') {
      ++cursor.position;
      continue;
    }
    if (c == kNoChar) {
      cursor.position = static_cast<Pos>(cursor.text.size()) + 1;
      return kReadEnd;
    }
    if (IsMark(c, State().alphabet.Comment)) {
      if (SkipTo("\n").empty()) return kReadEnd;
      ++cursor.position;
      return kReadLineEnd;
    }
    if (c == '\n') {
      ++cursor.position;
      return kReadLineEnd;
    }
    return c;
  }
}

ReadResult ReadSchemaChar() {
  const int r = NextSchemaChar();
  if (r == kReadLineEnd) {
    --State().cursor.position;  // the line end is seen again by the caller
    return {"\n", false};
  }
  return ResultOf(r);
}

int SkipSchemaLines() {
  int r;
  do {
    r = NextSchemaChar();
  } while (r == kReadLineEnd);
  return r;
}

ReadResult SkipBetweenItems() {
  TextCursor& cursor = State().cursor;
  for (;;) {
    const auto [c, ended] = RunImmediateActions();
    if (ended != kImmediateDone) return {"", true};
    if (c == ' ' || c == '\t') {
      ++cursor.position;
      const int r = NextSchemaChar();
      if (r == kReadLineEnd) continue;
      return ResultOf(r);
    }
    if (c == '\n') {
      ++cursor.position;
      continue;
    }
    if (c == '\r' || IsMark(c, State().alphabet.Comment)) {
      SkipTo("\n");  // without a line end only c is stepped over
      ++cursor.position;
      continue;
    }
    return {"", false};
  }
}

}  // namespace tralvex
