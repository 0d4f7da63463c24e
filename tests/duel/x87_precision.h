#pragma once

#include <cstdint>

namespace tolvaro::testing {

// The precision field of the x87 unit's control word: to how many bits of
// significand long double arithmetic rounds. Each thread has its own.
enum class X87Precision : std::uint16_t { Bits24 = 0x000, Bits53 = 0x200, Bits64 = 0x300 };

inline constexpr bool kHasX87 =
#if defined(__x86_64__) || defined(__i386__)
    true;
#else
    false;
#endif

inline X87Precision CurrentX87Precision() {
  std::uint16_t word = 0x300;
#if defined(__x86_64__) || defined(__i386__)
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
#endif
  return static_cast<X87Precision>(word & 0x300);
}

// This thread computes long double at precision while it lives; then at the
// precision it had before.
class ScopedX87Precision {
 public:
  explicit ScopedX87Precision(X87Precision precision) : old_(CurrentX87Precision()) { Set(precision); }
  ~ScopedX87Precision() { Set(old_); }
  ScopedX87Precision(const ScopedX87Precision&) = delete;
  ScopedX87Precision& operator=(const ScopedX87Precision&) = delete;

 private:
  static void Set([[maybe_unused]] X87Precision precision) {
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    word = static_cast<std::uint16_t>((word & ~0x300) | static_cast<std::uint16_t>(precision));
    __asm__ __volatile__("fldcw %0" : : "m"(word));
#endif
  }

  X87Precision old_;
};

}  // namespace tolvaro::testing
