// Not part of any test executable: the tests compile this file once per
// REFUSE_* case, and each case's literal must stop the compilation for the
// reason that the case names. Without a case the file compiles, which shows
// that the refusals come from the literals alone.
#include "roster/cp1251_literal.h"

namespace tolvaro {

#if defined(REFUSE_MISSING_CHARACTER)
constexpr const char* kText = "Grüße"_cp1251;
#elif defined(REFUSE_CHARACTER_BEYOND_THE_PLANE)
constexpr const char* kText = "😀"_cp1251;
#elif defined(REFUSE_NUL)
constexpr const char* kText = "a\0b"_cp1251;
#elif defined(REFUSE_BAD_LEAD_BYTE)
constexpr const char* kText = "a\xFF"_cp1251;
#elif defined(REFUSE_LONE_CONTINUATION_BYTE)
constexpr const char* kText = "\x80"_cp1251;
#elif defined(REFUSE_TRUNCATED_SEQUENCE)
constexpr const char* kText = "ab\xD0"_cp1251;
#elif defined(REFUSE_OVERLONG_FORM)
constexpr const char* kText = "\xE0\x80\xAF"_cp1251;
#elif defined(REFUSE_SURROGATE)
constexpr const char* kText = "\xED\xA0\x80"_cp1251;
#else
constexpr const char* kText = "Сила"_cp1251;
#endif

const char* Text() { return kText; }

}  // namespace tolvaro
