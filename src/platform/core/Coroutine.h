#pragma once
// The coroutine library types under one name. The web toolchain's standard library has
// no <coroutine> yet and keeps them in <experimental/coroutine>, which its compiler
// accepts for the same language feature; everywhere else they come from <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
// Its compiler names these deprecated for the one that has <coroutine>; here they are all
// there is.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif
