#!/usr/bin/env bash
# Velmora.exe starts, registers its main window class and keeps running.
source "$(dirname "$0")/common.sh"
start_velmora
driver wait-class "$CLASS" 30 || fail "no window of class $CLASS appeared"
echo "window class $CLASS found"
