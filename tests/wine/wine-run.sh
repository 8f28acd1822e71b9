#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's test prefix (CTest's
# emulator for the Windows build). The test command prepares the prefix and
# the display.
set -u
source "$(dirname "$0")/../../scripts/lib.sh"
use_wine_prefix
exec wine "$@"
