#include "engine/base/output.h"

#include "common/letter_case.h"
#include "engine/base/engine_state.h"
#include "engine/base/step_gate.h"

namespace tralvex {

namespace {

constexpr const char* kLineEnd = "\r\n";
// A gathered echo is written once it is this long, so that a long text's
// echo costs little memory and reaches the console as it grows.
constexpr std::size_t kEchoPiece = 64 * 1024;
// The maker's hyperlink shown in the web banners; a reserved name that never resolves.
constexpr const char* kMakerLink = "<a href=\"https://example.invalid/\">Vantor</a>";

std::string WebReadyBanner() {
  return std::string("<br><br><font size=\"1\">") + kMakerLink + " is ready for console output.<br><br></font>";
}

std::string WebResultBanner() { return std::string("<br><br>Converted by Tralvex, ") + kMakerLink + "<br><br>"; }

void AppendNumericReference(std::string& out, unsigned code) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

// The object console texts go to in the current mode, if any.
OutputSink* BoundConsole(const OutputBinding& out) { return out.desktopMode ? out.console : out.web; }

}  // namespace

void BindOutput(OutputSink* object, const std::string& webOrDesk) {
  OutputBinding& out = State().output;
  FlushEcho();  // what was gathered belongs to the object bound until now
  const std::string mode = UpperCase(webOrDesk);
  if (mode == "D") {
    out.console = object;
    out.desktopMode = true;
    WriteRaw(std::string(kLineEnd) + "Vantor is ready for console output." + kLineEnd);
  } else if (mode == "W") {
    out.desktopMode = false;
    out.web = object;
    if (out.web != nullptr) out.web->Write(WebReadyBanner());
  }
  out.messageBoxesPermitted = out.desktopMode;
}

void WriteRaw(const std::string& text) {
  if (text.empty()) return;
  const EngineState& s = State();
  if (!s.output.pendingEcho.empty()) FlushEcho();
  if (s.output.desktopMode) {
    if (s.output.console != nullptr) s.output.console->writes(text);
  } else if (s.output.web != nullptr) {
    s.output.web->Write(s.settings.block_html_encoding ? text : HtmlEncode(text, false));
  }
}

void WriteLine(const std::string& text) { WriteRaw(text + kLineEnd); }

void BlankLineThenLine(const std::string& text) { WriteLine(kLineEnd + text); }

void AppendResult(const std::string& text) {
  EngineState& s = State();
  if (s.settings.output_text_to_console) {
    if (s.flags.debug) {
      WriteRaw(kLineEnd);
      WriteRaw(text);
      WriteRaw(kLineEnd);
    } else {
      EchoResult(text);
    }
  }
  s.output.resultText += text;
}

// Each piece is encoded on its own in web mode, as a console text of its own
// would be: a run of blanks split between two pieces keeps both first blanks.
void EchoResult(std::string_view text) {
  EngineState& s = State();
  OutputBinding& out = s.output;
  if (text.empty() || BoundConsole(out) == nullptr) return;
  if (out.desktopMode || s.settings.block_html_encoding) out.pendingEcho.append(text);
  else out.pendingEcho += HtmlEncode(text, false);
  if (out.pendingEcho.size() >= kEchoPiece) FlushEcho();
}

void FlushEcho() {
  OutputBinding& out = State().output;
  if (out.pendingEcho.empty()) return;
  // Taken out first: the object may run engine code that writes again. The
  // buffer goes back afterwards so that its room is reused.
  std::string piece;
  piece.swap(out.pendingEcho);
  if (OutputSink* const console = BoundConsole(out)) {
    if (out.desktopMode) console->writes(piece);
    else console->Write(piece);
  }
  if (out.pendingEcho.empty()) {
    piece.clear();
    out.pendingEcho.swap(piece);
  }
}

std::string CollectResultText() {
  EngineState& s = State();
  std::string result;
  if (s.output.desktopMode) {
    result = s.output.resultText;
  } else {
    result = WebResultBanner() + kLineEnd +
             (s.settings.block_html_encoding ? s.output.resultText : HtmlEncode(s.output.resultText, false));
  }
  s.output.messageBoxesPermitted = s.output.desktopMode;
  return result;
}

// Runs over every console text in web mode: one pass, no allocation beyond the output.
std::string HtmlEncode(std::string_view text, bool keepSpaces) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((i & 0xFFF) == 0xFFF) Yield();
    const char c = text[i];
    const unsigned code = static_cast<unsigned char>(c);
    const bool lineControl = code == 9 || code == 10 || code == 13;
    const bool plain = c != '&' && code >= 32 && code <= 254;
    if (!lineControl && (!plain || c == '<' || c == '>' || c == '"')) {
      AppendNumericReference(out, code);
    } else if (!keepSpaces && c == ' ' && i >= 1 && text[i - 1] == ' ') {
      // The first blank of a run stays, the rest must survive the browser.
      out += "&nbsp;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tralvex
