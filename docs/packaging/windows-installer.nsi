; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer, one per architecture, built by scripts/package with
; Debian's makensis from a staged install of the Windows build:
;   makensis -DVERSION=1.0.0 -DARCH=win64|win32 -DSTAGE=<staged install>
;            -DLISTS=<folder of the generated preset lists> -DOUTFILE=<setup.exe>
; It installs the VST3 bundle and the CLAP file where Windows hosts look
; (Common Files\VST3 and Common Files\CLAP; a 32-bit installer on 64-bit
; Windows gets the Program Files (x86) ones, where 32-bit hosts look), the
; VST 2.x DLL if its box stays ticked, and the presets and documentation in
; the program's own folder. The uninstaller, registered in Apps & features,
; deletes exactly the files it installed and then the folders only when they
; are left empty. /S runs either of them silently with every box as shown.
Unicode true
!if ${ARCH} == win64
  Target amd64-unicode
  !define COMMON_FILES "$COMMONFILES64"
  !define PROGRAM_FILES "$PROGRAMFILES64"
  !define VST3_ARCH "x86_64-win"
  !define SHOWN_ARCH "x64"
!else
  Target x86-unicode
  !define COMMON_FILES "$COMMONFILES32"
  !define PROGRAM_FILES "$PROGRAMFILES32"
  !define VST3_ARCH "x86-win"
  !define SHOWN_ARCH "x86"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Grombler"
!define BUNDLE "${COMMON_FILES}\VST3\Grombler.vst3"

Name "Grombler ${VERSION} (${SHOWN_ARCH})"
OutFile "${OUTFILE}"
InstallDir "${PROGRAM_FILES}\Grombler"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
LicenseData "${STAGE}/LICENSE.txt"
ShowInstDetails show
ShowUninstDetails show

Page license
Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  !if ${ARCH} == win64
    SetRegView 64
  !endif
FunctionEnd

Function un.onInit
  !if ${ARCH} == win64
    SetRegView 64
  !endif
FunctionEnd

Section "Grombler: VST3, CLAP, presets and documentation" SectionMain
  SectionIn RO
  SetOutPath "${BUNDLE}\Contents\${VST3_ARCH}"
  File "${STAGE}/VST3/Grombler.vst3/Contents/${VST3_ARCH}/Grombler.vst3"
  SetOutPath "${BUNDLE}\Contents\Resources"
  File "${STAGE}/VST3/Grombler.vst3/Contents/Resources/moduleinfo.json"
  SetOutPath "${COMMON_FILES}\CLAP"
  File "${STAGE}/CLAP/Grombler.clap"
  SetOutPath "$INSTDIR\Presets"
  !include "${LISTS}/install-presets.nsh"
  SetOutPath "$INSTDIR"
  File "${STAGE}/README.md"
  File "${STAGE}/INSTALL.txt"
  File "${STAGE}/LICENSE.txt"
  File "${STAGE}/THIRD-PARTY.txt"
  SetOutPath "$INSTDIR\docs"
  File "${STAGE}/docs/manual.md"
  File "${STAGE}/docs/panel-bar.png"
  File "${STAGE}/docs/factory-cabinets.png"
  File "${STAGE}/docs/standalone-window.png"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Grombler (Guitar Preamp) ${SHOWN_ARCH}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "vornak"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "VST 2.x plug-in (Program Files\VSTPlugins)" SectionVst2
  SetOutPath "${PROGRAM_FILES}\VSTPlugins"
  File "${STAGE}/VST2/Grombler.dll"
  ; The uninstaller deletes the DLL only where this installer put it.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst2Folder" "${PROGRAM_FILES}\VSTPlugins"
SectionEnd

Section "Uninstall"
  Delete "${BUNDLE}\Contents\${VST3_ARCH}\Grombler.vst3"
  Delete "${BUNDLE}\Contents\Resources\moduleinfo.json"
  RMDir "${BUNDLE}\Contents\${VST3_ARCH}"
  RMDir "${BUNDLE}\Contents\Resources"
  RMDir "${BUNDLE}\Contents"
  RMDir "${BUNDLE}"
  RMDir "${COMMON_FILES}\VST3"
  Delete "${COMMON_FILES}\CLAP\Grombler.clap"
  RMDir "${COMMON_FILES}\CLAP"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst2Folder"
  StrCmp $0 "" vst2_done
    Delete "$0\Grombler.dll"
    RMDir "$0"
  vst2_done:
  !include "${LISTS}/uninstall-presets.nsh"
  RMDir "$INSTDIR\Presets"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\INSTALL.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\docs\manual.md"
  Delete "$INSTDIR\docs\panel-bar.png"
  Delete "$INSTDIR\docs\factory-cabinets.png"
  Delete "$INSTDIR\docs\standalone-window.png"
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
