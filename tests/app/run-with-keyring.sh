#!/usr/bin/env bash
# Runs a test against a real Secret Service that lives only as long as the test: a private
# session bus (dbus-run-session), a throw-away HOME and XDG folders, and gnome-keyring's
# secrets component unlocked with a throw-away password. DISPLAY and WAYLAND_DISPLAY are
# unset, so no unlock prompt can reach a real screen and no bus is autolaunched on X.
#
# usage: run-with-keyring.sh TEST [ARGS...]
# The test finds the daemon's process id in ORVELLA_TEST_KEYRING_PID. When a tool is
# missing or the daemon does not own org.freedesktop.secrets within the bound, the test
# still runs, with ORVELLA_TEST_KEYRING_UNAVAILABLE saying why (its keyring tests skip).
set -u

readonly owner_polls=100   # 100 x 0.1 s: the daemon normally owns the name in 0.1 s

inside_session() {
  local log="$ORVELLA_TEST_SCRATCH/gnome-keyring.log"
  local password
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s' "$password" | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$log" 2>&1 &
  local pid=$!
  local owned=false
  for _ in $(seq "$owner_polls"); do
    if dbus-send --session --print-reply --reply-timeout=1000 --dest=org.freedesktop.DBus \
         /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
         string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
      owned=true
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if $owned; then
    export ORVELLA_TEST_KEYRING_PID=$pid
  else
    export ORVELLA_TEST_KEYRING_UNAVAILABLE="gnome-keyring-daemon did not own org.freedesktop.secrets: $(head -c 400 "$log")"
  fi
  "$@"
  local status=$?
  # A test that failed while the daemon was stopped must not leave it stopped.
  kill -CONT "$pid" 2>/dev/null
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit "$status"
}

if [ "${1:-}" = "--inside-session" ]; then
  shift
  inside_session "$@"
fi

source "$(dirname "$0")/scratch-home.sh"
export ORVELLA_TEST_SCRATCH=$scratch
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP GNOME_KEYRING_CONTROL \
  KDE_FULL_SESSION DESKTOP_SESSION

missing=()
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  export ORVELLA_TEST_KEYRING_UNAVAILABLE="not installed: ${missing[*]}"
  "$@"
  exit $?
fi

dbus-run-session -- bash "$0" --inside-session "$@"
