#pragma once

#include <cstddef>

namespace tolvaro {

// Windows-1251 text written as readable UTF-8 in the source:
// "Персонаж"_cp1251 is a const char* to the code page's bytes of that word,
// which the compiler makes. A literal that is no valid UTF-8, that holds a
// character the code page lacks, or that holds a NUL (which would cut the
// text short) does not compile; the compiler's message names the reason.

namespace cp1251 {

// The code page's upper half from 0x80 to 0xBF, as the Unicode code point of
// each byte; 0 marks 0x98, which the code page leaves unassigned. The bytes
// 0xC0 to 0xFF are the letters А to я in order, and the lower half is ASCII.
inline constexpr char32_t kUpperHalfBeforeLetters[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};
inline constexpr char32_t kFirstLetter = 0x0410;  // А, the byte 0xC0
inline constexpr char32_t kLastLetter = 0x044F;   // я, the byte 0xFF

// The byte of a code point, or -1 when the code page has no such character.
constexpr int ByteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  if (codePoint >= kFirstLetter && codePoint <= kLastLetter) {
    return static_cast<int>(0xC0 + (codePoint - kFirstLetter));
  }
  for (int i = 0; i < 64; ++i) {
    if (kUpperHalfBeforeLetters[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

// Not constexpr on purpose: reached during a constant evaluation, a call
// stops the compilation with a message that names the function.
inline void MalformedUtf8InLiteral() {}
inline void CharacterMissingFromWindows1251() {}
inline void NulInsideLiteral() {}

// The code point that starts at utf8[at], moving at past it. Overlong forms,
// surrogates and code points beyond U+10FFFF are malformed.
constexpr char32_t DecodeUtf8(const char* utf8, std::size_t size, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int continuations = 0;
  char32_t codePoint = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    codePoint = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    codePoint = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    codePoint = lead & 0x07u;
    least = 0x10000;
  } else {
    MalformedUtf8InLiteral();
  }
  for (; continuations > 0; --continuations) {
    if (at == size) MalformedUtf8InLiteral();
    const auto next = static_cast<unsigned char>(utf8[at++]);
    if ((next & 0xC0u) != 0x80u) MalformedUtf8InLiteral();
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    MalformedUtf8InLiteral();
  }
  return codePoint;
}

// A string literal as a template argument: its UTF-8 bytes and the closing NUL.
template <std::size_t N>
struct Utf8Literal {
  char utf8[N] = {};

  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) utf8[i] = text[i];
  }
};

// Converted text, NUL-terminated; never longer than the UTF-8 it comes from.
template <std::size_t N>
struct Bytes {
  char bytes[N] = {};
};

template <std::size_t N>
consteval Bytes<N> Convert(const Utf8Literal<N>& text) {
  Bytes<N> converted;
  std::size_t out = 0;
  for (std::size_t in = 0; in + 1 < N;) {
    const char32_t codePoint = DecodeUtf8(text.utf8, N - 1, in);
    if (codePoint == 0) NulInsideLiteral();
    const int byte = ByteOf(codePoint);
    if (byte < 0) CharacterMissingFromWindows1251();
    converted.bytes[out++] = static_cast<char>(byte);
  }
  return converted;
}

// One object per distinct literal, alive for the whole run. A failed
// conversion is a hard error here, with the reason in the compiler's notes.
template <Utf8Literal text>
inline constexpr Bytes kConverted = Convert(text);

}  // namespace cp1251

// Ordinary string literals reach the compiler's output as UTF-8 (the default
// execution character set of GCC and Clang); the decoding relies on it.
static_assert(sizeof("ё") == 3 && static_cast<unsigned char>("ё"[0]) == 0xD1 &&
                  static_cast<unsigned char>("ё"[1]) == 0x91,
              "string literals must be UTF-8");

template <cp1251::Utf8Literal text>
consteval const char* operator""_cp1251() {
  return cp1251::kConverted<text>.bytes;
}

}  // namespace tolvaro
