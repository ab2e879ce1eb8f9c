#!/usr/bin/env bash
# Installs the Debian packages that are missing, then builds and tests two configurations:
#   build/       the normal one, warnings as errors
#   build-asan/  AddressSanitizer and UndefinedBehaviorSanitizer
# and makes the normal build's Debian package (build/packages/), unpacks it and starts it, and
# plays the web build in a headless browser (scripts/web_test.sh).
# CTest runs on both with one job per processor. Any failure stops the script with a non-zero
# exit status. IDIOM_BUILD_DIR and IDIOM_ASAN_BUILD_DIR pick other build folders.
set -Eeuo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${IDIOM_BUILD_DIR:-$root/build}"
asan_build="${IDIOM_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="$(nproc)"
stage="installing packages"
trap 'echo >&2; echo "FAILED: $stage" >&2' ERR

"$root/scripts/deps.sh"

# configure_build_test NAME FOLDER CMAKE-OPTIONS...
configure_build_test() {
  local name="$1" dir="$2"
  shift 2
  echo "=== $name: configure ($dir)"
  stage="$name: configure"
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  echo "=== $name: build"
  stage="$name: build"
  cmake --build "$dir" --parallel "$jobs"
  echo "=== $name: test"
  stage="$name: tests"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --no-tests=error
}

configure_build_test normal "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDIOM_WERROR=ON

# The Debian package of the normal build, unpacked into a scratch root and started headless.
echo "=== package: the .deb, unpacked and started"
stage="package: the .deb"
"$root/packaging/check_deb.sh" "$build"

# The web build played in a headless Chromium (scripts/web_test.sh); status 77 is a skip, said
# aloud, when the browser cannot start.
echo "=== web: the bundle, played in the browser"
stage="web: browser test"
web_status=0
IDIOM_SKIP_DEPS=1 IDIOM_BUILD_DIR="$build" "$root/scripts/web_test.sh" || web_status=$?
if (( web_status == 77 )); then
  echo "=== web: SKIPPED (the browser could not start; the reason is above)"
elif (( web_status != 0 )); then
  echo >&2; echo "FAILED: $stage" >&2
  exit "$web_status"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
configure_build_test sanitizers "$asan_build" -DCMAKE_BUILD_TYPE=Debug -DIDIOM_SANITIZE=ON -DIDIOM_BENCH=OFF

# The code that crosses threads (board creation and the word-grid dictionary on their workers, the
# ads layer's callbacks handed to the main thread, save files written on their own thread) once
# more under ThreadSanitizer.
tsan_build="${IDIOM_TSAN_BUILD_DIR:-$root/build-tsan}"
echo "=== threads: configure ($tsan_build)"
stage="threads: configure"
cmake -S "$root" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIDIOM_TSAN=ON -DIDIOM_WITH_SDL=OFF -DIDIOM_BENCH=OFF
echo "=== threads: build"
stage="threads: build"
cmake --build "$tsan_build" --parallel "$jobs" --target tilefind_test tilefind_progress_test tilefind_scene_test tavolin_test games_ads_test engine_test
echo "=== threads: test"
stage="threads: tests"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
"$tsan_build/games/tilefind/tilefind_test" --gtest_brief=1
"$tsan_build/games/tilefind/progress/tilefind_progress_test" --gtest_brief=1
"$tsan_build/games/tilefind/scene/tilefind_scene_test" --gtest_brief=1
"$tsan_build/games/tavolin/tavolin_test" --gtest_brief=1
"$tsan_build/games/ads/games_ads_test" --gtest_brief=1
"$tsan_build/engine/engine_test" --gtest_brief=1 --gtest_filter='*Ads*:*Http*:*MainThread*:*HandOver*:*Mobile*:*Banner*:*Interstitial*:*Rewarded*:*Singleton*:*SaveWriter*'

# Every parser of outside data under libFuzzer for a short while (scripts/fuzz.sh; a longer run:
# IDIOM_FUZZ_SECONDS=300 scripts/fuzz.sh).
stage="fuzzing"
IDIOM_FUZZ_SECONDS="${IDIOM_FUZZ_SECONDS:-30}" "$root/scripts/fuzz.sh"

echo "=== all tests passed (normal, sanitizer and thread-sanitizer builds; fuzz targets ran clean)"
