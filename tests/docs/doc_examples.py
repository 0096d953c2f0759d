#!/usr/bin/env python3
"""Keeps the documents true to the programs.

doc_examples.py BUILD SOURCE

1. Runs every example of the README files, the documents in docs/ and the manual pages of
   SOURCE against the programs built at the top of BUILD, and compares what each example
   shows with what the program prints. An example is a transcript: a fenced block of a
   Markdown file, or a .nf/.fi (or .EX/.EE) block of a manual page, whose first line begins
   with "$ ". Each "$ " line is a command, run by sh in a folder of the document's own, as a
   reader follows the document from the top (one folder for all of its examples, in order);
   the lines under it are what the terminal shows, standard output and standard error as they
   arrive. A line "..." stands for any number of lines left out. `$ cat FILE` of a file that
   the folder does not hold yet writes the lines shown as FILE, so that a transcript shows the
   input files it uses. tests/docs/setup/DOCUMENT.sh, when there is one, runs first in the
   folder: it makes what the document's examples take as already there (a class, its
   backups). The commands run with the clock at 2026-12-24 18:30:11 UTC (libfaketime), so
   that the times the programs print are those shown.
   A shell block of a Markdown file (```sh) that runs one of the programs is refused: an
   example of a program is shown as a transcript, so that it is run.
2. Checks every manual page NAME.1 of a program in BUILD against `NAME --help`: each option
   of the help is in the manual, and each option the manual names (outside its examples) is
   in the help.

Prints one line per document checked, and every difference; exits 1 when there is one.
"""

import difflib
import glob
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

FAKE_TIME = "2026-12-24 18:30:11"
COMMAND_TIMEOUT = 60  # seconds for one example command
OPTION = re.compile(r"(?<![\w\\/.=-])(--?[A-Za-z][A-Za-z0-9-]*)")
ROFF_NAMED = {"aq": "'", "dq": '"', "em": "\u2014", "en": "\u2013", "bu": "\u2022",
              ":U": "\u00dc", ":u": "\u00fc", ":A": "\u00c4", ":a": "\u00e4",
              ":O": "\u00d6", ":o": "\u00f6", "mu": "\u00d7", "co": "\u00a9"}
ROFF_ESCAPE = re.compile(r"\\(\(..|f[BIRP]|.)")


def roff_text(line, where):
    """The text a roff line shows: escapes turned into their characters."""

    def one(match):
        code = match.group(1)
        if code.startswith("("):
            if code[1:] in ROFF_NAMED:
                return ROFF_NAMED[code[1:]]
        elif code.startswith("f") and len(code) == 2:
            return ""
        elif code in ("-", "e", "\\"):
            return "-" if code == "-" else "\\"
        elif code in ("&", "|", "^"):
            return ""
        raise ValueError(f"{where}: the escape \\{code} is not known to this test; add it")

    return ROFF_ESCAPE.sub(one, line)


class Example:
    def __init__(self, where, command, shown):
        self.where = where      # "README.md:123"
        self.command = command
        self.shown = shown      # the lines shown under the command


def transcript(lines, first_line, path):
    """The examples of one transcript block: its lines and the line number of the first."""
    examples = []
    for offset, line in enumerate(lines):
        if line.startswith("$ "):
            examples.append(Example(f"{path}:{first_line + offset}", line[2:], []))
        elif examples:
            examples[-1].shown.append(line)
    return examples


def markdown_examples(path, shown_path, programs, problems):
    examples = []
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        fence = re.match(r"^\s*```(\w*)", lines[i])
        if not fence:
            i += 1
            continue
        start = i + 1
        i += 1
        while i < len(lines) and not re.match(r"^\s*```\s*$", lines[i]):
            i += 1
        block = lines[start:i]
        i += 1
        body = [line for line in block if line.strip()]
        if body and body[0].startswith("$ "):
            examples += transcript(block, start + 1, shown_path)
        elif fence.group(1) in ("sh", "bash", "shell", "console"):
            for offset, line in enumerate(block):
                words = line.split()
                if words and os.path.basename(words[0]) in programs:
                    problems.append(f"{shown_path}:{start + 1 + offset}: '{line.strip()}' runs "
                                    f"{words[0]} but is not run by this test: show it as a "
                                    "transcript ($ command, then what it prints)")
    return examples


def man_examples(path, shown_path):
    examples = []
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i].strip() not in (".nf", ".EX"):
            i += 1
            continue
        start = i + 1
        i += 1
        while i < len(lines) and lines[i].strip() not in (".fi", ".EE"):
            i += 1
        block = lines[start:i]
        body = [line for line in block if line.strip()]
        if body and body[0].startswith("$ "):
            shown = []
            for offset, line in enumerate(block):
                where = f"{shown_path}:{start + 1 + offset}"
                if line.startswith(".") or line.startswith("'"):
                    raise ValueError(f"{where}: a request inside an example; write it as \\&{line}")
                shown.append(roff_text(line, where))
            examples += transcript(shown, start + 1, shown_path)
    return examples


def matches(shown, printed):
    """Whether the printed lines are the shown ones, a shown "..." standing for any run."""
    if not shown:
        return not printed
    if shown[0].strip() == "...":
        return any(matches(shown[1:], printed[k:]) for k in range(len(printed) + 1))
    return bool(printed) and shown[0] == printed[0] and matches(shown[1:], printed[1:])


def run_on_terminal(command, folder, env, last_status):
    """Runs `command` with its output and messages on a pseudo-terminal, as a reader's
    terminal shows them. Returns the lines shown and the exit status."""
    master, slave = pty.openpty()
    # `(exit N)` first, so that an example may show the status of the one before with $?.
    process = subprocess.Popen(["sh", "-c", f"(exit {last_status}); {command}"], cwd=folder,
                               env=env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave,
                               start_new_session=True)
    os.close(slave)
    output = b""
    deadline = time.monotonic() + COMMAND_TIMEOUT
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            process.kill()
            process.wait()
            os.close(master)
            raise TimeoutError(f"still running after {COMMAND_TIMEOUT} s")
        ready, _, _ = select.select([master], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: every writer of the terminal has closed it
            break
        if not chunk:
            break
        output += chunk
    os.close(master)
    status = process.wait()
    text = output.decode("utf-8", errors="replace").replace("\r\n", "\n")
    lines = [line.rstrip() for line in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return lines, status


def environment(build, folder):
    env = {"PATH": f"{build}:/usr/local/bin:/usr/bin:/bin", "HOME": folder, "TZ": "UTC",
           "LC_ALL": "C.UTF-8", "TERM": "xterm", "FAKETIME": FAKE_TIME,
           "ASAN_OPTIONS": "verify_asan_link_order=0:" + os.environ.get("ASAN_OPTIONS", "")}
    libraries = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not libraries:
        raise FileNotFoundError("libfaketime is missing: apt-get install faketime")
    env["LD_PRELOAD"] = libraries[0]
    return env


def run_document(path, examples, build, source, problems):
    setup = os.path.join(source, "tests", "docs", "setup", os.path.basename(path) + ".sh")
    folder = tempfile.mkdtemp(prefix="doc-examples-")
    try:
        env = environment(build, folder)
        if os.path.exists(setup):
            done = subprocess.run(["sh", "-e", setup], cwd=folder,
                                  env=dict(env, TK_SOURCE=source), capture_output=True, text=True)
            if done.returncode != 0:
                problems.append(f"{os.path.relpath(setup, source)}: failed with status "
                                f"{done.returncode}:\n"
                                f"{done.stdout}{done.stderr}")
                return
        status = 0
        for example in examples:
            cat = re.fullmatch(r"cat ([\w.-]+)", example.command.strip())
            if cat and not os.path.exists(os.path.join(folder, cat.group(1))):
                with open(os.path.join(folder, cat.group(1)), "w", encoding="utf-8") as f:
                    f.write("".join(line + "\n" for line in example.shown))
            try:
                printed, status = run_on_terminal(example.command, folder, env, status)
            except TimeoutError as e:
                problems.append(f"{example.where}: $ {example.command}: {e}")
                continue
            shown = [line.rstrip() for line in example.shown]
            while shown and shown[-1] == "":
                shown.pop()
            if not matches(shown, printed):
                diff = difflib.unified_diff(shown, printed, "shown", "printed", lineterm="", n=2)
                problems.append(f"{example.where}: $ {example.command}\n" +
                                "".join(f"    {line}\n" for line in diff))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def man_text_outside_examples(path, page):
    """The words of a manual page, requests' arguments included, its EXAMPLE sections left
    out."""
    text = []
    in_examples = False
    for number, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
        section = re.match(r"^\.SH\s+\"?([^\"]*)", line)
        if section:
            in_examples = section.group(1).strip().upper().startswith("EXAMPLE")
        if in_examples or line.startswith('.\\"'):
            continue
        if line.startswith("."):
            line = line.split(None, 1)[1] if " " in line else ""
            line = line.replace('"', " ")
        text.append(roff_text(line, f"{page}:{number}"))
    return "\n".join(text)


def check_options(path, page, program, problems):
    helped = subprocess.run([program, "--help"], capture_output=True, text=True)
    if helped.returncode != 0 or not helped.stdout:
        problems.append(f"{program} --help: status {helped.returncode}, {helped.stderr}")
        return
    in_help = set(OPTION.findall(helped.stdout))
    in_manual = set(OPTION.findall(man_text_outside_examples(path, page)))
    if not in_help:
        problems.append(f"{program} --help names no option")
    for option in sorted(in_help - in_manual):
        problems.append(f"{page}: '{option}' of '{os.path.basename(program)} --help' is not in "
                        "the manual page")
    for option in sorted(in_manual - in_help):
        problems.append(f"{page}: '{option}' is in the manual page but not in "
                        f"'{os.path.basename(program)} --help'")


def documents(source):
    found = []
    for folder, subfolders, files in os.walk(source):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith(".") and d not in ("build", "node_modules"))
        for name in sorted(files):
            if name == "README.md" or name.endswith(".1") or \
                    (name.endswith(".md") and os.path.basename(folder) == "docs"):
                found.append(os.path.join(folder, name))
    return found


def main():
    if len(sys.argv) != 3:
        print("usage: doc_examples.py BUILD SOURCE", file=sys.stderr)
        return 2
    build, source = (os.path.abspath(a) for a in sys.argv[1:])
    programs = {name for name in os.listdir(build)
                if os.path.isfile(os.path.join(build, name)) and
                os.access(os.path.join(build, name), os.X_OK)}
    problems = []
    pages = 0
    readme_examples = 0
    for path in documents(source):
        shown_path = os.path.relpath(path, source)
        try:
            if path.endswith(".1"):
                examples = man_examples(path, shown_path)
            else:
                examples = markdown_examples(path, shown_path, programs, problems)
        except ValueError as e:
            problems.append(str(e))
            continue
        run_document(path, examples, build, source, problems)
        if shown_path == "README.md":
            readme_examples = len(examples)
        program = os.path.splitext(os.path.basename(path))[0]
        if path.endswith(".1"):
            if program in programs:
                check_options(path, shown_path, os.path.join(build, program), problems)
                pages += 1
            else:
                problems.append(f"{shown_path}: no program {program} in {build}")
        print(f"{shown_path}: {len(examples)} examples run")
    if pages == 0:
        problems.append(f"no manual page of a program in {build} was found in {source}")
    if readme_examples == 0:
        problems.append("README.md: no example found; the transcripts are blocks whose first line "
                        "begins with \"$ \"")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
