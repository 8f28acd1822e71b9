#!/usr/bin/env bash
# Fails when the executable imports a DLL that is not part of Windows.
set -eu
exe=$1
allowed='^(kernel32|user32|gdi32|shell32|comdlg32|comctl32|advapi32|ole32|oleaut32|uuid|shcore|msvcrt|ntdll|shlwapi|imm32|version|ws2_32|api-ms-win-.*)\.dll$'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "no imports found in $exe"; exit 1; }
bad=0
for d in $dlls; do
    if [[ "$d" =~ $allowed ]]; then echo "ok      $d"; else echo "FOREIGN $d"; bad=1; fi
done
exit $bad
