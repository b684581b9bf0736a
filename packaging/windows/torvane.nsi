; The Windows installer, made by tools/windows/package with makensis (NSIS 3):
; makensis -DVERSION=1.0 -DFILES=files.nsh -DICON=torvane.ico -DOUTFILE=setup.exe torvane.nsi
; It installs the folder under Program Files for all users, with a Start-menu entry
; that starts the quiz in its data folder, and an uninstaller that takes away exactly
; what was installed.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Torvane"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Torvane"
BrandingText "Torvane ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Torvane"
VIAddVersionKey "FileDescription" "Torvane ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvane"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

!include "${FILES}"

Section "Torvane"
  !insertmacro TORVANE_INSTALL
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The quiz reads cars.txt and pics\ from the folder it starts in.
  SetOutPath "$INSTDIR\data"
  CreateShortcut "$SMPROGRAMS\Torvane.lnk" "$INSTDIR\torvane.exe" "" "$INSTDIR\torvane.exe" 0 SW_SHOWNORMAL "" \
    "A picture quiz about famous cars"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Torvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvane.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Torvane.lnk"
  ; Only what was installed: files the user put in the folder stay, and so does it then.
  !insertmacro TORVANE_UNINSTALL
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
