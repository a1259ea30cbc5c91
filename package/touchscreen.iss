; The setup program of one hardware build of the touchscreen package (Inno Setup 5.6).
; tools/package.sh compiles it once per build; the preprocessor picks the build:
;
;   ISCC /DBuild=COM|PS2 /DPrograms=DIR /DDriver=DIR /DOem=DIR /DSetupIni=FILE touchscreen.iss
;
; Programs: the folder of the built QMwS3*.exe; Driver: the kernel driver QMWS3<Build>.sys
; (PS/2 also QMWS3PS2.INF); Oem: setup.oem and the optional QMLogo.Bmp, QMVender.Bmp,
; QMVender.Cut; SetupIni: the default settings.

#ifndef Build
  #error Pass the build: /DBuild=COM or /DBuild=PS2
#endif
#if Build == "COM"
  #define L "c"
  #define UL "C"
  #define HardwareId "*ZKX0001"
#elif Build == "PS2"
  #define L "p"
  #define UL "P"
  #define HardwareId "*PNP0F03"
#else
  #error Build must be COM or PS2
#endif
#ifndef Programs
  #error Pass the programs' folder: /DPrograms=DIR
#endif
#ifndef Driver
  #error Pass the driver's folder: /DDriver=DIR
#endif
#ifndef Oem
  #error Pass the OEM folder: /DOem=DIR
#endif
#ifndef SetupIni
  #error Pass the default settings: /DSetupIni=FILE
#endif

#ifndef DriverStart
  ; The start type of the serial driver's service (see README.md: what Wine honours).
  #define DriverStart "system"
#endif

#define Tag "QM-" + Build
#define Version "7.0." + Build
#define DriverName "QMWS3" + Build
#define ProductName "TouchScreen V." + Version
; The vendor the setup writes into the product key: the same that the finisher stores again
; from setup.oem, so a window shows the vendor's title even before the finisher ran.
#define VendorName ReadIni(Oem + "\setup.oem", "SETUP", "TITLE", "Vestamorel")
#define VendorStyle ReadIni(Oem + "\setup.oem", "SETUP", "STYLE", "11181209")
#define ProductKey "SOFTWARE\Vestamorel\TouchScreen\" + Tag
#define ListKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\TouchScreen " + Tag
#define RunKey "Software\Microsoft\Windows\CurrentVersion\Run"
#define Removal "QMwS3" + L + "de.exe"

[Setup]
AppId=Vestamorel TouchScreen {#Tag}
AppName=TouchScreen {#Tag}
AppVersion={#Version}
AppVerName={#ProductName}
AppPublisher=Vestamorel
DefaultDirName={pf}\Vestamorel\{#Tag}
DefaultGroupName=TouchScreen {#Tag}
AllowNoIcons=no
DirExistsWarning=no
PrivilegesRequired=admin
MinVersion=5.0
; The programs' own list entry names the removal program; the uninstaller stays in the
; install folder, where the removal program runs it.
Uninstallable=yes
CreateUninstallRegKey=no
UninstallFilesDir={app}
; The setup finisher owns the restart.
RestartIfNeededByRun=no
AlwaysRestart=no
; The Restart Manager is missing on Windows Server 2003: the [Code] below closes the helper.
CloseApplications=no
OutputBaseFilename=TouchScreen-{#Version}-Setup
VersionInfoVersion=7.0.0.0
VersionInfoTextVersion={#Version}
VersionInfoProductName=TouchScreen {#Tag}
VersionInfoProductVersion=7.0.0.0
VersionInfoProductTextVersion={#Version}
VersionInfoCompany=Vestamorel
VersionInfoDescription=TouchScreen {#Version} Setup
Compression=lzma2/max
SolidCompression=yes

[Languages]
Name: "en"; MessagesFile: "compiler:Default.isl"

[Files]
Source: "{#Programs}\QMwS3{#L}cp.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#Programs}\QMwS3{#L}ao.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#Programs}\QMwS3{#L}rb.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#Programs}\QMwS3{#L}di.exe"; DestDir: "{app}"; Flags: ignoreversion
Source: "{#SetupIni}"; DestDir: "{app}"; DestName: "setup.ini"; Flags: ignoreversion
Source: "{#Oem}\setup.oem"; DestDir: "{app}"; Flags: ignoreversion
#if FileExists(Oem + "\QMLogo.Bmp")
Source: "{#Oem}\QMLogo.Bmp"; DestDir: "{app}"; Flags: ignoreversion
#endif
#if FileExists(Oem + "\QMVender.Bmp")
Source: "{#Oem}\QMVender.Bmp"; DestDir: "{app}"; Flags: ignoreversion
#endif
#if FileExists(Oem + "\QMVender.Cut")
Source: "{#Oem}\QMVender.Cut"; DestDir: "{app}"; Flags: ignoreversion
#endif
; The removal program (and the registrar) run from the Windows folder and schedule their own
; deletion at the next restart, so the uninstaller leaves them.
Source: "{#Programs}\{#Removal}"; DestDir: "{win}"; Flags: ignoreversion uninsneveruninstall
#if Build == "PS2"
Source: "{#Programs}\QMwS3reg.exe"; DestDir: "{win}"; Flags: ignoreversion uninsneveruninstall
Source: "{#Driver}\QMWS3PS2.INF"; DestDir: "{win}\inf"; Flags: ignoreversion
#endif
; The driver stays loaded until Windows restarts: the uninstaller leaves its file.
Source: "{#Driver}\{#DriverName}.sys"; DestDir: "{sys}\drivers"; Flags: ignoreversion uninsneveruninstall

[Registry]
Root: HKLM; Subkey: "SOFTWARE\Vestamorel"; Flags: uninsdeletekeyifempty
Root: HKLM; Subkey: "SOFTWARE\Vestamorel\TouchScreen"; Flags: uninsdeletekeyifempty
Root: HKLM; Subkey: "{#ProductKey}"; Flags: uninsdeletekey
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "VenderName"; ValueData: "{#VendorName}"
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "VenderStyle"; ValueData: "{#VendorStyle}"
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "InstallPath"; ValueData: "{code:InstallPath}"
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "WindowsPath"; ValueData: "{code:NoTrailingSlash|{win}}"
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "SystemPath"; ValueData: "{code:NoTrailingSlash|{sys}}"
Root: HKLM; Subkey: "{#ProductKey}"; ValueType: string; ValueName: "HardwareID"; ValueData: "{#HardwareId}"
Root: HKLM; Subkey: "{#RunKey}"; ValueType: string; ValueName: "TouchScreen {#Tag}"; ValueData: """{app}\QMwS3{#L}ao.exe"""; Flags: uninsdeletevalue
Root: HKLM; Subkey: "{#ListKey}"; Flags: uninsdeletekey
#if Build == "COM"
; The driver's service entry ([Run] creates it) goes with the uninstaller even while the driver
; runs: the driver is not loaded again at the next start.
Root: HKLM; Subkey: "SYSTEM\CurrentControlSet\Services\{#DriverName}"; Flags: uninsdeletekey
#endif
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "DisplayName"; ValueData: "{#ProductName}"
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "DisplayVersion"; ValueData: "{#Version}"
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "Publisher"; ValueData: "Vestamorel"
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "DisplayIcon"; ValueData: "{app}\QMwS3{#L}cp.exe,0"
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "InstallLocation"; ValueData: "{app}"
Root: HKLM; Subkey: "{#ListKey}"; ValueType: string; ValueName: "UninstallString"; ValueData: """{win}\{#Removal}"""
Root: HKLM; Subkey: "{#ListKey}"; ValueType: dword; ValueName: "NoModify"; ValueData: 1
Root: HKLM; Subkey: "{#ListKey}"; ValueType: dword; ValueName: "NoRepair"; ValueData: 1

[Icons]
Name: "{group}\TouchScreen Control Panel"; Filename: "{app}\QMwS3{#L}cp.exe"; WorkingDir: "{app}"
Name: "{group}\Double-Click Settings"; Filename: "{app}\QMwS3{#L}ao.exe"; Parameters: "/SDC"; WorkingDir: "{app}"
Name: "{group}\Remove TouchScreen"; Filename: "{win}\{#Removal}"; WorkingDir: "{win}"

[Run]
#if Build == "COM"
; The serial driver is a kernel-driver service that Windows loads at every start; "create"
; fails harmlessly over an earlier installation, whose entry "config" then sets alike. The
; image path in the \SystemRoot form: Wine 8 does not load a driver from "system32\...".
Filename: "{sys}\sc.exe"; Parameters: "create {#DriverName} type= kernel start= {#DriverStart} error= normal binPath= \SystemRoot\system32\drivers\{#DriverName}.sys"; Flags: runhidden
Filename: "{sys}\sc.exe"; Parameters: "config {#DriverName} type= kernel start= {#DriverStart} error= normal binPath= \SystemRoot\system32\drivers\{#DriverName}.sys"; Flags: runhidden
#endif
; The finisher stores the defaults and restarts Windows (serial) or starts the registrar and
; stays until the restart (PS/2): the setup does not wait for it.
Filename: "{app}\QMwS3{#L}di.exe"; WorkingDir: "{app}"; Flags: nowait

[UninstallRun]
#if Build == "COM"
Filename: "{sys}\sc.exe"; Parameters: "delete {#DriverName}"; Flags: runhidden
#endif

[UninstallDelete]
Type: dirifempty; Name: "{app}"

[Code]
const
  WM_USER = $400;
  RBM_CLOSE = $100E;

function InstallPath(Param: String): String;
begin
  Result := RemoveBackslash(ExpandConstant('{app}'));
end;

function NoTrailingSlash(Path: String): String;
begin
  Result := RemoveBackslash(Path);
end;

{ The programs of this build whose files the setup replaces and that may be running: the
  window captions they show. }
function RunningProgram(): String;
begin
  Result := '';
  if FindWindowByWindowName(' TouchScreen Control Panel #{#Tag}') <> 0 then
    Result := 'TouchScreen Control Panel'
  else if FindWindowByWindowName(' TouchScreen System Startup #{#Tag}') <> 0 then
    Result := 'TouchScreen System Startup'
  else if FindWindowByWindowName('TouchScreen Driver Installation') <> 0 then
    Result := 'TouchScreen Driver Installation'
  else if FindWindowByWindowName(' {#UL}-RBF') <> 0 then
    Result := 'TouchScreen Right Button';
end;

{ The right-button helper runs from every logon: it is asked to close, as the removal program
  asks it. Any other program of this build still open stops the setup before a file is
  replaced, so no half-replaced set of programs is left. }
function PrepareToInstall(var NeedsRestart: Boolean): String;
var
  Helper: HWND;
  Waited: Integer;
  Open: String;
begin
  Result := '';
  Helper := FindWindowByWindowName(' {#UL}-RBF');
  if Helper <> 0 then begin
    SendMessage(Helper, WM_USER, RBM_CLOSE, 0);
    Waited := 0;
    while (FindWindowByWindowName(' {#UL}-RBF') <> 0) and (Waited < 5000) do begin
      Sleep(100);
      Waited := Waited + 100;
    end;
  end;
  Open := RunningProgram();
  if Open <> '' then
    Result := 'Fail to install {#ProductName}! (' + Open + ' is running: close it and run Setup again)';
end;
