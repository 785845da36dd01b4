#!/usr/bin/env bash
# Runs a command against a virtual X server of 1280 x 1024 at 96 dpi, the way a window's
# screenshot test or start-up benchmark needs it: the xcb platform, a throw-away HOME and
# XDG folders (no settings of the user's are read or written), and a session bus address
# that reaches nothing, so the password store fails at once instead of asking a keyring
# to unlock.
#
# usage: run-on-xvfb.sh COMMAND [ARGS...]
set -eu

source "$(dirname "$0")/scratch-home.sh"
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP GNOME_KEYRING_CONTROL KDE_FULL_SESSION DESKTOP_SESSION
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus-here"
export QT_QPA_PLATFORM=xcb

status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$@" || status=$?
exit "$status"
