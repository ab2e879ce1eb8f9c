#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# A machine that already has everything installs nothing and touches no network.
set -euo pipefail

BUILD_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libfontconfig-dev libcurl4-openssl-dev
  fonts-noto-cjk opencc
  libchewing3-data  # the phrase list the word-grid extra-word dictionary is made from (content tool)
  locales
  clang  # the fuzz targets (libFuzzer), run by scripts/test.sh
  rime-data-terra-pinyin  # the readings of the glossary's entries (content tool)
  libespeak-ng-dev espeak-ng-data  # the glossary's spoken readings
  dpkg-dev file  # the Debian package: dpkg-shlibdeps finds its dependencies, file picks the programs
  emscripten  # the web build (scripts/build_web.sh)
  chromium  # the browser test of the web build (web/test)
)

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

# The tests that check number forms under a decimal-comma language need de_DE.UTF-8; it is
# generated once (nothing happens when it is already there).
ensure_test_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Generating the locale de_DE.UTF-8"
    $SUDO localedef -i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias de_DE.UTF-8
  fi
}

missing=()
# The browser test's driver comes from npm (web/test/package-lock.json); Node.js and npm come
# from Debian when the machine has none.
if ! command -v npm >/dev/null 2>&1; then BUILD_PACKAGES+=(nodejs npm); fi
for pkg in "${BUILD_PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if (( ${#missing[@]} == 0 )); then
  ensure_test_locale
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
ensure_test_locale
