#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds the app (build/, optimised with debug
# information) and starts it. Arguments go to the app, e.g. scripts/run.sh --scene Sample.
# IDIOM_BUILD_DIR picks another build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${IDIOM_BUILD_DIR:-$root/build}"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target idiom-arcade --parallel "$(nproc)"
exec "$build/app/idiom-arcade" "$@"
