// Where the tool's text meets standard output and standard error.
#pragma once

#include <cstdio>
#include <string>

// Writes `text` to `stream`. On Windows, where every text is UTF-8 inside the program, a
// console gets it through WriteConsoleW, as UTF-16, so that it shows whole whatever the
// console's code page. A file or a pipe gets it in the build's character set: in code page
// 932 a character without a form there becomes '?', never a look-alike, so that a message
// never names another file. Elsewhere the bytes go as they are.
void consoleWrite(std::FILE* stream, const std::string& text);

// What a line read from a file or a pipe says, in UTF-8: such input comes in the build's
// character set, as the program's own output to files and pipes goes, or in UTF-8 where
// that is what its bytes are and they are not ASCII alone.
std::string consoleTextFromStream(const std::string& bytes);

// Whether `stream` is a console or a terminal (standard input typed by a user, say).
bool consoleIs(std::FILE* stream);

// Reads one line of standard input, typed or from a file or a pipe, in UTF-8 without its line
// end; false at the end of input (Ctrl+Z on Windows, Ctrl+D on a terminal, a console gone).
bool consoleReadLine(std::string* line);

// Prints what `prompt` prints and waits for one key typed on standard input, which is a
// console or a terminal; keys typed before the prompt do not count.
void consoleWaitForKey(void (*prompt)());

// Whether this program is the only one on its console, as when Explorer started it: the
// window closes as soon as it ends. A program started from a prompt shares its console.
// Always false where the system cannot tell (a terminal window on Linux).
bool consoleOwnedAlone();

// Puts `title` (UTF-8) on the console's window, where the system has one to set.
void consoleSetTitle(const std::string& title);
