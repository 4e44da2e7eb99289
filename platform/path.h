// Path splitting that honours the double-byte characters of the build's code page, and the
// form of a Windows path that opens at any length.
#pragma once

#include <string>

// The separator this system writes between a folder and a name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The file name of `path` without its directory part and without its extension: the part
// after the last '\\' or '/' (or after a leading drive letter and colon), cut before its
// last '.'. In the CP932 build a Shift-JIS trail byte is never taken as '\\', while a lead
// byte that no trail byte follows stands alone.
std::string pathBaseName(const char* path);

// What comes before that file name: the folder part of `path` with its last separator
// ("C:\\rec\\"), a drive ("C:"), or nothing.
std::string pathFolder(const char* path);

// The same two split by this system's own separators, for the drop program: on Windows as
// above; elsewhere only '/' separates, and '\\' or ':' is a character of the name.
std::string pathBaseNameHere(const char* path);
std::string pathFolderHere(const char* path);

// Whether Windows takes the file `name` for a device: CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, CONIN$ or CONOUT$, in any case, alone or before a dot ("con.wav",
// "Aux.take.wav"), spaces before the dot included.
bool pathIsDeviceName(const std::string& name);

// Whether this system keeps those names for its devices.
#ifdef _WIN32
inline constexpr bool kDeviceNames = true;
#else
inline constexpr bool kDeviceNames = false;
#endif

// The form in which an absolute Windows path (`full`, as GetFullPathNameW gives it) opens
// whatever its length: from 260 UTF-16 units on, "\\?\" before a drive path, and
// "\\?\UNC\" in place of the "\\" of a network path. A shorter path, or one that is
// already in a device form ("\\?\", "\\.\", "\??\"), is returned as it is.
std::u16string longPathForm(const std::u16string& full);

// What Windows is given to open `given`, whose absolute form is `full`: `given` itself where
// `full` needs no other form, so that such a path opens exactly as typed, and the long form
// of `full` where it does.
std::u16string pathToOpen(const std::u16string& given, const std::u16string& full);
