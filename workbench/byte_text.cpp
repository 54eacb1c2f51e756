/*
 * Converts between byte strings and the text shown in element boxes so that BytesToBox followed by
 * BoxToBytes with the same line end gives the bytes back. Bytes the box cannot hold as themselves
 * travel as lone low surrogates U+DC00 + byte, which BoxToBytes turns back into single bytes; one
 * helper validates UTF-8 strictly and another encodes code points. Both directions also move a
 * caret offset between byte positions and code units by recording the output size at the first
 * unit whose end lies past the caret.
 */
#include "workbench/byte_text.h"

namespace qelm {

namespace {

constexpr char16_t kByteEscapeBase = 0xDC00;  // lone low surrogates carry raw bytes

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length and code point of the UTF-8 sequence at i, or 0 when it is not a
// well-formed sequence (overlong forms and surrogates included).
int DecodeUtf8(const std::string& s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int length = 0;
  char32_t min = 0;
  // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused outright; the min check catches the
  // remaining overlong forms, e.g. E0 80 80 decodes to 0, which is below 0x800 and is refused.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Characters the text document turns into block or frame structure.
bool DocumentAlters(char32_t cp) { return cp == 0x2028 || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

QString FromBytes(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

LineEnd DetectLineEnd(const std::string& bytes, LineEnd fallback) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') return (i > 0 && bytes[i - 1] == '\r') ? LineEnd::CrLf : LineEnd::Lf;
  }
  return fallback;
}

bool HasMixedLineEnds(const std::string& bytes) {
  bool pair = false;
  bool bare = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    (i > 0 && bytes[i - 1] == '\r' ? pair : bare) = true;
    if (pair && bare) return true;
  }
  return false;
}

QString BytesToBox(const std::string& bytes, LineEnd lineEnd, std::int64_t& caret) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  std::int64_t mapped = -1;
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 1;
    char32_t cp = 0;
    int utf8 = 0;
    // A CR LF pair is one unit only in CrLf mode; in Lf mode its CR is escaped, and in CrLf mode a
    // bare LF is escaped, so the other kind of line end comes back as it was.
    if (b == '\r' && lineEnd == LineEnd::CrLf && i + 1 < n && bytes[i + 1] == '\n') length = 2;
    else if (b >= 0x80 && (utf8 = DecodeUtf8(bytes, i, cp)) > 0) length = static_cast<std::size_t>(utf8);
    // A caret inside a unit lands before it.
    if (mapped < 0 && caret < static_cast<std::int64_t>(i + length)) mapped = out.size();

    if (length == 2 && b == '\r' && utf8 == 0) {
      out += QChar(u'\n');
    } else if (b == '\n' && lineEnd == LineEnd::Lf) {
      out += QChar(u'\n');
    } else if (b < 0x80) {
      // NUL, and a CR or LF that is not the line end, become escapes, so the box never shows a
      // break that BoxToBytes would write as the chosen line end.
      if (b == 0 || b == '\r' || b == '\n') out += QChar(char16_t(kByteEscapeBase + b));
      else out += QChar(char16_t(b));
    } else if (utf8 > 0 && !DocumentAlters(cp)) {
      const char32_t ucs4[1] = {cp};
      out += QString::fromUcs4(ucs4, 1);
    } else {
      // Reached for an invalid byte (length 1, one escape) and for a separator the document alters
      // (all its bytes escaped, e.g. U+2028 becomes the three code units DCE2 DC80 DCA8).
      for (std::size_t k = 0; k < length; ++k)
        out += QChar(char16_t(kByteEscapeBase + static_cast<unsigned char>(bytes[i + k])));
    }
    i += length;
  }
  caret = mapped < 0 ? out.size() : mapped;
  return out;
}

std::string BoxToBytes(const QString& box, LineEnd lineEnd, std::int64_t& caret) {
  std::string out;
  out.reserve(static_cast<std::size_t>(box.size()));
  std::int64_t mapped = -1;
  const qsizetype n = box.size();
  qsizetype k = 0;
  while (k < n) {
    const char16_t c = box[k].unicode();
    const bool pair = QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(box[k + 1].unicode());
    const qsizetype length = pair ? 2 : 1;
    if (mapped < 0 && caret < k + length) mapped = static_cast<std::int64_t>(out.size());

    // U+2028 and U+2029 count as line breaks like "\n", so a separator typed into the box is
    // written as a line end, not as its own bytes.
    if (c == u'\n' || c == 0x2029 || c == 0x2028) {
      out += lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    } else if (pair) {
      AppendUtf8(out, QChar::surrogateToUcs4(c, box[k + 1].unicode()));
    } else if (c >= kByteEscapeBase && c <= kByteEscapeBase + 0xFF) {
      out += static_cast<char>(c - kByteEscapeBase);
    } else if (QChar::isSurrogate(c)) {
      AppendUtf8(out, 0xFFFD);  // half a pair cannot be written in UTF-8
    } else {
      AppendUtf8(out, c);
    }
    k += length;
  }
  caret = mapped < 0 ? static_cast<std::int64_t>(out.size()) : mapped;
  return out;
}

}  // namespace qelm
