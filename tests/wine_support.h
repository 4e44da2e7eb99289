// What the tests of the Windows programs under Wine share: paths as Windows spells them,
// text-mode streams, and what a console shows.
#pragma once

#include <string>

#include "support.h"
#include "tool_run.h"

// What reaches a file through a text-mode stream.
Bytes crlf(const Bytes& s);

// A Linux path as the program sees it: Wine's drive Z: is the Linux root.
std::string windowsPath(const std::string& linuxPath);

// The Windows program under Wine: the run directory is a path of drive Z:, its streams are in
// text mode, and cmd is its shell.
Host windowsHost();

// The same, but a stream sent to a file ("> name" or "2> name") is opened by
// tests/windows_helper.cpp (WAVSLICE_WINDOWS_HELPER) as a log that others may write into too.
Host windowsSharedStreamHost();

// The value of an environment variable that main() found set.
std::string environment(const char* name);

// What a terminal shows of `text`, in UTF-8, as tests/screen.py prints it: each line without
// its trailing spaces, down to the last that holds anything.
std::string screenOf(const std::string& text);
