#pragma once
// The coroutine types the routines use, from <coroutine> where the standard library has it and
// from the older <experimental/coroutine> otherwise (the web build's compiler offers only that),
// brought into std under the standard names so routine code reads the same everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
