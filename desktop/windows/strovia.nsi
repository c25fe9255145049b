; The Windows installer of Strovia (makensis, called by scripts/windows):
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the programs> -DOUTFILE=<setup.exe> strovia.nsi
; Installs the programs with Qt beside them, a Start-menu entry "Strovia" and the file type of
; the month files; the uninstaller removes exactly that and leaves the data folder and the
; settings (both belong to the user, not to the installation).
Unicode true
; A 64-bit installer for a 64-bit program (and for a Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "x64.nsh"

Name "Strovia"
Caption "Strovia ${VERSION} einrichten"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Strovia"
InstallDirRegKey HKLM "Software\Tarnwick\Strovia" "InstallDir"
RequestExecutionLevel admin
BrandingText "Tarnwick"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Strovia"
VIAddVersionKey /LANG=0 "CompanyName" "Tarnwick"
VIAddVersionKey /LANG=0 "FileDescription" "Strovia einrichten"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "© 2026 Tarnwick"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Strovia"
!define FILE_CLASS "Strovia.Monatsdatei"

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

Section "Strovia"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"
  WriteRegStr HKLM "Software\Tarnwick\Strovia" "InstallDir" "$INSTDIR"

  CreateShortcut "$SMPROGRAMS\Strovia.lnk" "$INSTDIR\strovia.exe" "" "$INSTDIR\strovia.exe" 0

  ; Month files: opening one starts the program with it.
  WriteRegStr HKCR ".dat" "" "${FILE_CLASS}"
  WriteRegStr HKCR "${FILE_CLASS}" "" "EM1000-Monatsdatei"
  WriteRegStr HKCR "${FILE_CLASS}\DefaultIcon" "" "$INSTDIR\strovia.exe,0"
  WriteRegStr HKCR "${FILE_CLASS}\shell\open\command" "" '"$INSTDIR\strovia.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Strovia"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tarnwick"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\strovia.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  ; Only what the installer put there: the data folder and the settings stay.
  Delete "$SMPROGRAMS\Strovia.lnk"
  RMDir /r "$INSTDIR"
  ReadRegStr $0 HKCR ".dat" ""
  StrCmp $0 "${FILE_CLASS}" 0 +2
    DeleteRegValue HKCR ".dat" ""
  DeleteRegKey HKCR "${FILE_CLASS}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tarnwick\Strovia"
  DeleteRegKey /ifempty HKLM "Software\Tarnwick"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
