#!/usr/bin/env bash
# Installs the Debian packages that are missing, then builds and tests two configurations:
#   build/       the normal one, warnings as errors
#   build-asan/  AddressSanitizer and UndefinedBehaviorSanitizer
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

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
configure_build_test sanitizers "$asan_build" -DCMAKE_BUILD_TYPE=Debug -DIDIOM_SANITIZE=ON -DIDIOM_BENCH=OFF

echo "=== all tests passed (normal and sanitizer builds)"
