#!/usr/bin/env bash
# The browser test of the web build: builds the bundle (scripts/build_web.sh) into
# build-web/site, installs the test's npm packages (web/test, from its lock file), brings the
# desktop program up to date (its frames are what the screenshots are compared with), then
# plays the games in a headless Chromium (web/test/run.js).
#   IDIOM_WEB_BUILD_DIR  the web build folder (default: build-web)
#   IDIOM_BUILD_DIR      the desktop build folder (default: build)
# Arguments go to web/test/run.js, e.g. --screenshots docs/screenshots to refresh the committed
# screenshots. Exit status: 0 passed, 1 failed, 77 skipped (the browser could not start).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web_build="${IDIOM_WEB_BUILD_DIR:-$root/build-web}"
native_build="${IDIOM_BUILD_DIR:-$root/build}"
native="$native_build/app/idiom-arcade"

echo "--- web: building the bundle ($web_build/site)"
IDIOM_WEB_BUILD_DIR="$web_build" bash "$root/scripts/build_web.sh" "$web_build/site"

echo "--- web: npm packages of the browser test"
if ! command -v npm >/dev/null 2>&1; then
  echo "npm is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
(cd "$root/web/test" && npm ci --no-audit --no-fund --loglevel=error)

echo "--- web: the test's own parts (server, tree reader, tracing)"
(cd "$root/web/test" && node --test lib/)

echo "--- web: the desktop program for its frames ($native_build)"
if [[ ! -f "$native_build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDIOM_WERROR=ON
fi
cmake --build "$native_build" --parallel "$(nproc)" --target idiom-arcade

echo "--- web: playing in the browser"
rm -rf "$web_build/test-out"
exec node "$root/web/test/run.js" --site "$web_build/site" --native "$native" --out "$web_build/test-out" "$@"
