#pragma once
// std::bit_cast where the standard library has it. The web toolchain's library does not
// yet; its compiler's builtin is what the library version is made of.
#include <bit>
#include <type_traits>

namespace platform {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "a bit cast copies the whole object");
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace platform
