#!/usr/bin/env bash
# Makes the Debian package from a built build folder, unpacks it into a scratch root (no root
# needed) and starts the unpacked program headless on the crossword's main screen. It must find
# the content it was unpacked with, exit 0 and log no error. Any fault stops with a message.
#   packaging/check_deb.sh BUILD-DIR
set -Eeuo pipefail

build="$(cd "${1:?usage: check_deb.sh BUILD-DIR}" && pwd)"
fail() { echo "check_deb: $*" >&2; exit 1; }

rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake) >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$build"/packages/idiom-arcade_*.deb)
[[ -f "${debs[0]}" ]] || fail "cpack made no idiom-arcade_*.deb in $build/packages"
deb="${debs[0]}"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in fonts-noto-cjk libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libcurl; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
mkdir "$scratch/cwd"
content="$scratch/root/usr/share/idiom-arcade/content"
code=0
(cd "$scratch/cwd" && env -u IDIOM_ARCADE_CONTENT_DIR -u IDIOM_ARCADE_DATA_DIR \
  "$scratch/root/usr/bin/idiom-arcade" --headless --verbose --scene Main --frames 30 --dump-tree \
  --data-dir "$scratch/data") >"$scratch/run.log" 2>&1 || code=$?
log="$(cat "$scratch/run.log")"
[[ $code -eq 0 ]] || { echo "$log" >&2; fail "the unpacked program exited with $code"; }
grep -qF "[App] Content folder: $content (beside the program)" <<<"$log" ||
  { echo "$log" >&2; fail "the unpacked program did not read its content from $content"; }
# The ads layer's location check needs a server CI does not run; any other error fails.
if grep '^\[error\]' <<<"$log" | grep -qv '^\[error\] \[MobileAdsManager\] Error when checking users location'; then
  echo "$log" >&2
  fail "the unpacked program logged an error"
fi
grep -q "scene Main" <<<"$log" || { echo "$log" >&2; fail "the unpacked program did not show the scene Main"; }

echo "package ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
echo "  Depends: $depends"
