#!/usr/bin/env bash
# Builds the web bundle: the whole program compiled with emscripten into one folder that any
# static web server serves (index.html, its script and module, the content packages).
#   scripts/build_web.sh [OUT]     OUT defaults to build-web/site
# IDIOM_WEB_BUILD_DIR picks the build folder (default build-web). IDIOM_SKIP_DEPS=1 skips the
# package check (scripts/test.sh has done it already).
set -Eeuo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${IDIOM_WEB_BUILD_DIR:-$root/build-web}"
out="${1:-$build/site}"
trap 'echo >&2; echo "FAILED: the web build" >&2' ERR

if [[ "${IDIOM_SKIP_DEPS:-0}" != 1 ]]; then "$root/scripts/deps.sh"; fi

# Debian's emscripten keeps its system libraries in a read-only cache; a private copy lets it
# add any it lacks.
cache="$build/emscripten-cache"
if [[ ! -d "$cache" ]]; then
  mkdir -p "$build"
  cp -r /usr/share/emscripten/cache "$cache"
fi
export EM_CACHE="$cache"
# The compiler's JavaScript tools use Debian's node modules (node-acorn), which a Node.js from
# elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Built for size: the page's module is what a phone downloads and compiles before the first frame.
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DIDIOM_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

site="$build/site"
if [[ "$(realpath -m "$out")" != "$(realpath -m "$site")" ]]; then
  mkdir -p "$out"
  cp -a "$site/." "$out/"
fi

echo "Web bundle in $out:"
(cd "$out" && for f in index.html index.js index.wasm index.data content-*.js content-*.data icon.svg; do
  [[ -e "$f" ]] && printf '  %-24s %8d bytes (%d gzipped)\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done)
echo "Serve it with any static web server, e.g.: python3 -m http.server -d $out 8000"
