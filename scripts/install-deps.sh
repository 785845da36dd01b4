#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Orvella need,
# only when some are missing: apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools
  libfreetype-dev zlib1g-dev libjpeg62-turbo-dev libopenjp2-7-dev libfontconfig-dev
  clang-14 libclang-rt-14-dev
  qpdf poppler-utils ghostscript python3-pikepdf mupdf-tools r-doc-pdf
  fonts-dejavu-core fonts-urw-base35 fonts-droid-fallback python3-fonttools
  # The importer's data files and the locale tests.
  poppler-data locales
  # The password store: QtKeychain loads libsecret at run time (nothing depends on it);
  # the keyring tests run gnome-keyring on a private session bus. Never dbus-x11: with
  # it libsecret autolaunches a bus and an unlock prompt on X.
  qtkeychain-qt5-dev libsecret-1-0
  gnome-keyring dbus-daemon dbus-bin dbus-user-session
  # Screenshot tests of windows run on a virtual X server; ImageMagick's import takes
  # the screen.
  xvfb xauth imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the tests that read numbers under one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
