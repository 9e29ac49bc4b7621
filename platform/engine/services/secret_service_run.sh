#!/bin/sh
# Runs a command under a private session bus with a keyring of its own,
# unlocked, in a fresh home folder that is removed afterwards: the Secret
# Service path of the credential store is tested without the user's keyring.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run" GN_EXPECT_SECRET_SERVICE=1
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The keyring daemon ends with the bus, which ends with the command.
dbus-run-session -- sh -c 'printf "test keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
