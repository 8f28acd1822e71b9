#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's test prefix. The test
# command prepares the prefix and the display; this only fills in defaults.
set -u
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-${VELMORA_WINEPREFIX:-$HOME/.wine-velmora}}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
exec wine "$@"
