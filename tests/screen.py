#!/usr/bin/env python3
"""Runs a command on a terminal of its own and prints what that terminal shows when the
command has ended: its rows without trailing spaces, down to the last one that holds
anything. Exits with the command's status (128 + N for a signal N).

usage: screen.py [--size COLUMNSxROWS] [--out-pipe FILE | --err-pipe FILE]
                 [--type SHOWN KEYS | --type-line SHOWN KEYS | --run SHOWN SHELL_COMMAND]...
                 COMMAND [ARG...]

With --out-pipe (--err-pipe), the command's standard output (error) is a pipe instead of
the terminal, and what comes through it is written to FILE. Each --type waits until the
screen shows SHOWN and the command reads the terminal, then types KEYS (UTF-8; \r for
Enter), in the order given. A --run among them runs SHELL_COMMAND with /bin/sh at that
point instead, and waits for it: something done while the command waits for a key. A
--type-line types as soon as SHOWN shows, for a command that reads whole lines from the
terminal in its line mode, which keeps what is typed early.

The terminal is 200 columns by 50 rows unless --size says otherwise, and renders with pyte
(Debian: python3-pyte).
"""
import os
import pty
import select
import fcntl
import struct
import subprocess
import sys
import termios

import pyte

COLUMNS, ROWS = 200, 50


def type_what_is_asked(terminal, screen, typing):
    """Types the next keys once the screen shows what they answer and the command reads them.
    Wine's console takes the terminal out of its line mode only while the program waits for
    input, and keys typed before that are lost."""
    while typing and typing[0][0] in "\n".join(screen.display):
        try:
            reading = typing[0][3] or not termios.tcgetattr(terminal)[3] & termios.ECHO
        except termios.error:  # the terminal once its last user has closed it
            return
        if not reading:
            return
        _, keys, command, _ = typing.pop(0)
        if command is not None:
            subprocess.run(command, shell=True, check=False, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            os.write(terminal, keys)


def main():
    args = sys.argv[1:]
    columns, rows = COLUMNS, ROWS
    if args and args[0] == "--size" and len(args) >= 2:
        columns, rows = (int(n) for n in args[1].split("x"))
        args = args[2:]
    piped_fd, piped_path = None, None
    if args and args[0] in ("--out-pipe", "--err-pipe"):
        piped_fd = 1 if args[0] == "--out-pipe" else 2
        piped_path = args[1]
        args = args[2:]
    typing = []
    while args and args[0] in ("--type", "--type-line", "--run") and len(args) >= 3:
        if args[0] == "--run":
            typing.append((args[1], b"", args[2], False))
        else:
            keys = args[2].replace("\\r", "\r").encode()
            typing.append((args[1], keys, None, args[0] == "--type-line"))
        args = args[3:]
    if not args:
        sys.exit(__doc__)

    pipe_read, pipe_write = os.pipe()
    pid, terminal = pty.fork()
    if pid == 0:
        os.close(pipe_read)
        if piped_fd is not None:
            os.dup2(pipe_write, piped_fd)
        os.close(pipe_write)
        os.environ["TERM"] = "xterm"
        os.execvp(args[0], args)
    os.close(pipe_write)
    # Before the command can ask for the size: it draws its screen to fit it.
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)

    # Both are read as they come, so that neither fills up and holds the command.
    piped = bytearray()
    open_fds = [terminal, pipe_read]
    while open_fds:
        ready, _, _ = select.select(open_fds, [], [], 0.05)
        type_what_is_asked(terminal, screen, typing)
        for fd in ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # the terminal once its last user has closed it
                chunk = b""
            if chunk and fd == terminal:
                stream.feed(chunk)
            elif chunk:
                piped += chunk
            else:
                open_fds.remove(fd)
                os.close(fd)
    _, status = os.waitpid(pid, 0)

    if piped_path is not None:
        with open(piped_path, "wb") as f:
            f.write(piped)
    shown = [row.rstrip() for row in screen.display]
    while shown and not shown[-1]:
        shown.pop()
    sys.stdout.write("".join(row + "\n" for row in shown))
    sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()
