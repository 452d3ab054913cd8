; The Windows installer, in Spanish, for one operator: it installs without
; administrator rights into a folder the operator writes (the program keeps
; copiaventas.ini and mktv5.key beside itself), adds a Start-menu entry and
; an uninstaller registered for the user. scripts/paquete-windows makes it:
;   makensis -INPUTCHARSET UTF8 -DVERSION=x.y.z -DARCHIVOS=archivos.nsh
;            -DSALIDA=instalador.exe copiaventas.nsi
; ARCHIVOS lists the installed files twice: macros ArchivosInstala and
; ArchivosBorra. The uninstaller deletes those files only, so the settings
; file and the key file stay, and with them the folder.
; Silent: instalador.exe /S [/TARVELO=carpeta] [/D=carpeta]  (/D= last)

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh

!ifndef VERSION | ARCHIVOS | SALIDA
  !error "Faltan VERSION, ARCHIVOS o SALIDA (use scripts/paquete-windows)"
!endif
!include "${ARCHIVOS}"

!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\copiaventas"
!define CLAVE_PROPIA "Software\copiaventas"
!define INI "copiaventas.ini"

Name "copiaventas"
OutFile "${SALIDA}"
InstallDir "$LOCALAPPDATA\Programs\copiaventas"
; A new version goes where the last one went.
InstallDirRegKey HKCU "${CLAVE_PROPIA}" "Carpeta"
BrandingText "copiaventas ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=3082 "ProductName" "copiaventas"
VIAddVersionKey /LANG=3082 "FileDescription" "Instalador de copiaventas"
VIAddVersionKey /LANG=3082 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "LegalCopyright" "copiaventas"

Var Tarvelo
Var CampoTarvelo

!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CarpetaSale
!insertmacro MUI_PAGE_DIRECTORY
Page custom PaginaTarvelo PaginaTarveloSale
!insertmacro MUI_PAGE_INSTFILES
; Offered only by a package that holds the program (scripts/paquete-windows
; defines CON_PROGRAMA).
!ifdef CON_PROGRAMA
  !define MUI_FINISHPAGE_RUN "$INSTDIR\copiaventas.exe"
!endif
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  ; /TARVELO="C:\a b" as cmd passes it, and "/TARVELO=C:\a b" as other
  ; programs (Wine, PowerShell) quote an argument with spaces.
  ${GetParameters} $0
  ${WordReplace} $0 '"/TARVELO=' '/TARVELO="' "+" $0
  ${GetOptions} $0 "/TARVELO=" $Tarvelo
  ${IfThen} ${Errors} ${|} StrCpy $Tarvelo "" ${|}
FunctionEnd

; The program writes its settings and its key file beside itself: a folder
; the operator cannot write (C:\Program Files without administrator
; rights) is refused here, before anything is installed.
Function CarpetaSale
  StrCpy $R9 ""
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $R9 "nueva"
  ${EndIf}
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $R8 "$INSTDIR\copiaventas-prueba.tmp" w
  ${If} ${Errors}
    ${IfThen} $R9 == "nueva" ${|} RMDir "$INSTDIR" ${|}
    MessageBox MB_OK|MB_ICONEXCLAMATION "No se puede escribir en la carpeta $INSTDIR. \
      copiaventas guarda en su carpeta copiaventas.ini y mktv5.key, así que ha de ser una \
      carpeta en la que usted pueda escribir sin ser administrador: elija otra, por \
      ejemplo $LOCALAPPDATA\Programs\copiaventas."
    Abort
  ${EndIf}
  FileClose $R8
  Delete "$INSTDIR\copiaventas-prueba.tmp"
  ${IfThen} $R9 == "nueva" ${|} RMDir "$INSTDIR" ${|}
FunctionEnd

; The point of sale's folder, asked only while the folder has no settings
; file yet: one the operator already has is never touched.
Function PaginaTarvelo
  ${If} ${FileExists} "$INSTDIR\${INI}"
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Carpeta del punto de venta" \
    "Dónde está instalado Tarvelo en este equipo."
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 48u "copiaventas lee las ventas de la instalación del punto de venta \
    (Tarvelo). Escriba o busque su carpeta; se guarda en ${INI} como $\"Ruta de Tarvelo$\" \
    (sección [Conexión]), donde puede cambiarla después.$\r$\n$\r$\nSi la deja en blanco, \
    copiaventas la busca en su propia carpeta."
  Pop $0
  ${NSD_CreateText} 0 56u 78% 12u "$Tarvelo"
  Pop $CampoTarvelo
  ${NSD_CreateBrowseButton} 80% 55u 20% 14u "&Examinar..."
  Pop $0
  ${NSD_OnClick} $0 BuscaTarvelo
  ${NSD_SetFocus} $CampoTarvelo
  nsDialogs::Show
FunctionEnd

Function BuscaTarvelo
  ${NSD_GetText} $CampoTarvelo $0
  nsDialogs::SelectFolderDialog "Carpeta de la instalación del punto de venta (Tarvelo)" "$0"
  Pop $0
  ${If} $0 != error
    ${NSD_SetText} $CampoTarvelo "$0"
  ${EndIf}
FunctionEnd

Function PaginaTarveloSale
  ${NSD_GetText} $CampoTarvelo $0
  StrCpy $Tarvelo $0
  ${If} $Tarvelo != ""
  ${AndIfNot} ${FileExists} "$Tarvelo\*.*"
    MessageBox MB_YESNO|MB_ICONQUESTION "La carpeta $Tarvelo no existe. ¿Guardarla de todos \
      modos como carpeta del punto de venta?" IDYES +2
    Abort
  ${EndIf}
FunctionEnd

; Writes "Ruta de Tarvelo" into a new settings file, in UTF-8 without a
; byte order mark and with Windows line endings, as the program reads it:
; the file functions of NSIS would write UTF-16 or the ANSI code page.
Function EscribeIni
  StrCpy $R1 "[Conexión]$\r$\nRuta de Tarvelo=$Tarvelo$\r$\n"
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R1, i -1, p 0, i 0, p 0, p 0) i .R2'
  System::Alloc $R2
  Pop $R3
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R1, i -1, p R3, i R2, p 0, p 0) i .R2'
  IntOp $R2 $R2 - 1
  ClearErrors
  FileOpen $R4 "$INSTDIR\${INI}" w
  ${If} ${Errors}
    StrCpy $R6 0
  ${Else}
    System::Call 'kernel32::WriteFile(p R4, p R3, i R2, *i 0 R5, p 0) i .R6'
    FileClose $R4
    ${IfThen} $R5 != $R2 ${|} StrCpy $R6 0 ${|}
  ${EndIf}
  System::Free $R3
  ${If} $R6 == 0
    Delete "$INSTDIR\${INI}"
    MessageBox MB_OK|MB_ICONEXCLAMATION "No se ha podido escribir $INSTDIR\${INI}. \
      Cree ese archivo con el Bloc de notas con estas dos líneas:$\r$\n$\r$\n[Conexión]$\r$\n\
      Ruta de Tarvelo=$Tarvelo" /SD IDOK
    DetailPrint "No se ha podido escribir $INSTDIR\${INI}."
  ${EndIf}
FunctionEnd

Section "copiaventas"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro ArchivosInstala
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  ${If} $Tarvelo != ""
    ${If} ${FileExists} "$INSTDIR\${INI}"
      DetailPrint "$INSTDIR\${INI} ya existe: no se cambia."
    ${Else}
      Call EscribeIni
    ${EndIf}
  ${EndIf}

  CreateShortCut "$SMPROGRAMS\copiaventas.lnk" "$INSTDIR\copiaventas.exe" "" "" 0 \
    SW_SHOWNORMAL "" "Copia las ventas del punto de venta a la base espejo"

  WriteRegStr HKCU "${CLAVE_PROPIA}" "Carpeta" "$INSTDIR"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayName" "copiaventas"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "Publisher" "copiaventas"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\copiaventas.exe"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there: copiaventas.ini, mktv5.key and
; anything else the operator keeps in the folder stay, and so does the
; folder while it holds them.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\copiaventas.lnk"
  !insertmacro ArchivosBorra
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
  DeleteRegKey HKCU "${CLAVE_PROPIA}"
SectionEnd
