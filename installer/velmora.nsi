; Setup for Velmora: installs the program and the chart-file icon for all
; users, lets the program write its own file-type association, and leaves an
; uninstaller that takes all of it away again.
;
; Built by the windows build (installer/CMakeLists.txt), which passes:
;   makensis -DVERSION=<major.minor> -DFILE_VERSION=<a.b.c.d>
;            -DVELMORA_EXE=<Velmora.exe> -DFILE_ICO=<File.ico>
;            -DOUTFILE=<setup.exe> [-DPROGRAM_ICON=<Velmora.ico>]
;            installer/velmora.nsi
; The version comes from project(VERSION ...) of the top CMakeLists.txt.
; /S runs the setup and the uninstaller silently.

!ifndef VERSION | FILE_VERSION | VELMORA_EXE | FILE_ICO | OUTFILE
  !error "Pass -DVERSION=..., -DFILE_VERSION=..., -DVELMORA_EXE=..., -DFILE_ICO=... and -DOUTFILE=..."
!endif

!define PRODUCT "Velmora"
!define MAKER "Quintaloo"
!define MAKER_URL "https://www.quintaloo.com/velmora"
!define MAIN_WINDOW_CLASS "VelmoraMainWindow_Created"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The association the program writes with -updateRegister.
!define EXTENSION_KEY "Software\Classes\.chart"
!define PROGID "Velmora.chart"
!define PROGID_KEY "Software\Classes\${PROGID}"

; Velmora.exe is a 64-bit program; a 64-bit setup sees the same program
; files folder and registry view as the program it installs.
Target amd64-unicode
Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An update goes where the last installation went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${MAKER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!ifdef PROGRAM_ICON
  !define MUI_ICON "${PROGRAM_ICON}"
  !define MUI_UNICON "${PROGRAM_ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Velmora.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} (it waits in the notification area)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; A running Velmora holds Velmora.exe open, so it cannot be replaced or
; removed. Asks the user to end it; silently, gives up.
!macro REQUIRE_VELMORA_ENDED
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} is running. End it with $\"Exit$\" in its menu in the notification area, then choose Retry." \
      /SD IDCANCEL IDRETRY +2
    Abort
  ${Loop}
!macroend

!macro REQUIRE_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for all users: run this as an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REQUIRE_ADMIN
  SetShellVarContext all
FunctionEnd

Section "Velmora" SecMain
  SectionIn RO
  !insertmacro REQUIRE_VELMORA_ENDED

  SetOutPath "$INSTDIR"
  File "/oname=Velmora.exe" "${VELMORA_EXE}"
  File "/oname=File.ico" "${FILE_ICO}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Velmora.exe"

  ; The program knows its association best; it writes it from its own
  ; folder, with the rights of this setup.
  DetailPrint "Registering chart files (.chart)"
  ExecWait '"$INSTDIR\Velmora.exe" -updateRegister' $0
  ${If} ${Errors}
  ${OrIf} $0 != 0
    DetailPrint "Velmora.exe -updateRegister did not finish normally ($0)"
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${MAKER_URL}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Velmora.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  !insertmacro REQUIRE_VELMORA_ENDED

  ; The extension key is ours only while it still points at our file type;
  ; another program may have taken .chart over since.
  ReadRegStr $0 HKLM "${EXTENSION_KEY}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegKey HKLM "${EXTENSION_KEY}"
  ${EndIf}
  DeleteRegKey HKLM "${PROGID_KEY}"
  ; SHCNE_ASSOCCHANGED: the shell drops the chart-file icon at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\Velmora.exe"
  Delete "$INSTDIR\File.ico"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: never takes files the user put there.
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; "Start with Windows" in the tray menu writes this for the user.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Velmora"
SectionEnd
