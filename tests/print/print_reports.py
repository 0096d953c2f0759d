#!/usr/bin/env python3
"""The reports' pages as a browser prints them.

print_reports.py TALLOWAYBOOK KESTRO

Makes a class of five students and 24 grade columns, a batch of scores and a response sheet
in a fresh folder, writes the pages of `tallowaybook report`, `kestro stats --html` and
`kestro items --html`, and has Debian's chromium (headless, a fresh profile, no network)
print each to a PDF and take a PNG of it. The class report must print as one page for the
class and one for each report card, each card's page headed by its student, on Letter (the
browser's default) and on A4; every page must print, and no PNG may be blank. Prints one
line per check; exits 1 at the first that fails.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

STUDENTS = ["ADAMS, ANN", "BROWN, BO", "O'BRIEN, CAL", "DURR, EVA", "EVANS, FAY"]


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def run(argv, folder, **kw):
    done = subprocess.run(argv, cwd=folder, capture_output=True, text=True, timeout=120, **kw)
    if done.returncode != 0:
        fail(f"{' '.join(argv)}: status {done.returncode}: {done.stderr}")
    return done.stdout


def chromium(folder, page, *what):
    """Runs the browser on file `page` of `folder` with the arguments `what`."""
    browser = shutil.which("chromium")
    if browser is None:
        fail("chromium is missing (apt-get install chromium)")
    profile = tempfile.mkdtemp(prefix="tk-chromium-")
    argv = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        argv.append("--no-sandbox")  # the sandbox cannot start as root, and only then
    try:
        run(argv + list(what) + ["file://" + os.path.join(folder, page)], folder)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def pdf_pages(folder, pdf):
    for tool in ("pdfinfo", "pdftotext"):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing (apt-get install poppler-utils)")
    info = run(["pdfinfo", pdf], folder)
    pages = int([line for line in info.splitlines() if line.startswith("Pages:")][0].split()[1])
    return [run(["pdftotext", "-layout", "-f", str(p), "-l", str(p), pdf, "-"], folder)
            for p in range(1, pages + 1)]


def png_pixels(path):
    """The pixels of an 8-bit RGB or RGBA PNG as (r, g, b) tuples, rows unfiltered."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour not in (2, 6):
        fail(f"{path}: a PNG of depth {depth} and colour type {colour}")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels.extend(tuple(row[x * bpp:x * bpp + 3]) for x in range(width))
        previous = row
    return pixels


def check_not_blank(folder, png):
    pixels = png_pixels(os.path.join(folder, png))
    inked = sum(1 for p in pixels if p != (255, 255, 255))
    colours = len(set(pixels))
    # Text alone is black and grey; the pictures' colours must show too.
    coloured = sum(1 for (r, g, b) in pixels if max(r, g, b) - min(r, g, b) > 60)
    if inked < len(pixels) // 100 or colours < 8 or coloured < len(pixels) // 1000:
        fail(f"{png} looks blank: {inked} of {len(pixels)} pixels inked, {colours} colours, "
             f"{coloured} in colour")
    print(f"ok: {png}: {inked} of {len(pixels)} pixels inked, {coloured} in colour")


def class_csv():
    columns = 24
    heads = ",".join(f"Page {c // 10 + 1} Column {c % 10 + 1}" for c in range(columns))
    rows = [f"Slot,Name,{heads}",
            "Date,," + ",".join(f"{9 + c // 10:02d}/{c % 28 + 1:02d}" for c in range(columns)),
            "Weight of grade,," + ",".join("132"[c % 3] for c in range(columns)),
            "Mark Based on,," + ",".join(("QUIZ", "TEST", "HW")[c % 3] for c in range(columns))]
    for k, name in enumerate(STUDENTS):
        grades = ",".join(str(55 + (k * 13 + c * 7) % 45) for c in range(columns))
        rows.append(f'{k + 1},"{name}",{grades}')
    return "\n".join(rows) + "\n"


def check_class_report(folder, tallowaybook):
    open(os.path.join(folder, "c.csv"), "w").write(class_csv())
    run([tallowaybook, "import", "c7", "c.csv"], folder)
    run([tallowaybook, "report", "c7", "--html", "c7.html"], folder)
    page = open(os.path.join(folder, "c7.html"), encoding="utf-8").read()
    # The same page on A4: the style asks for the paper, as a printer's setting would.
    open(os.path.join(folder, "c7-a4.html"), "w", encoding="utf-8").write(
        page.replace("<style>", "<style>@page{size:A4}", 1))
    for html, paper in (("c7.html", "Letter"), ("c7-a4.html", "A4")):
        pdf = html.replace(".html", ".pdf")
        chromium(folder, html, "--no-pdf-header-footer", f"--print-to-pdf={pdf}")
        pages = pdf_pages(folder, pdf)
        if len(pages) != 1 + len(STUDENTS):
            fail(f"{pdf} ({paper}): {len(pages)} pages, not 1 for the class and "
                 f"{len(STUDENTS)} report cards")
        if "Class C7" not in pages[0]:
            fail(f"{pdf}: page 1 is not the class's")
        for number, (text, name) in enumerate(zip(pages[1:], STUDENTS), start=2):
            if text.lstrip().split("\n")[0].strip() != name:
                fail(f"{pdf}: page {number} does not begin with the card of {name}: "
                     f"{text.lstrip()[:60]!r}")
        print(f"ok: {pdf} ({paper}): the class and a card per student, one page each")
    chromium(folder, "c7.html", "--window-size=1000,1400", "--screenshot=c7.png")
    check_not_blank(folder, "c7.png")


def check_kestro_pages(folder, kestro):
    open(os.path.join(folder, "RANGE.DAT"), "w").write("90,89,80,79,70,69,60,59\r\n")
    open(os.path.join(folder, "scores.txt"), "w").write(
        "".join(f"{40 + (i * 37) % 61}\n" for i in range(60)))
    items = "Student,Q1,Q2,Q3,Q4,Q5\nKEY,A,B,C,D,A\n" + "".join(
        f"s{s}," + ",".join("ABCD"[(s * 3 + i * s + i) % 4] for i in range(5)) + "\n"
        for s in range(30))
    open(os.path.join(folder, "sheet.csv"), "w").write(items)
    run([kestro, "stats", "scores.txt", "--html", "stats.html"], folder)
    run([kestro, "items", "sheet.csv", "--html", "items.html"], folder)
    for html, first in (("stats.html", "Test statistics"), ("items.html", "Item analysis")):
        pdf = html.replace(".html", ".pdf")
        chromium(folder, html, "--no-pdf-header-footer", f"--print-to-pdf={pdf}")
        pages = pdf_pages(folder, pdf)
        if not pages or first not in pages[0]:
            fail(f"{pdf}: {len(pages)} pages, the first without its heading {first!r}")
        print(f"ok: {pdf}: {len(pages)} pages")
        png = html.replace(".html", ".png")
        chromium(folder, html, "--window-size=1000,1400", f"--screenshot={png}")
        check_not_blank(folder, png)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    folder = tempfile.mkdtemp(prefix="tk-print-")
    try:
        check_class_report(folder, os.path.abspath(sys.argv[1]))
        check_kestro_pages(folder, os.path.abspath(sys.argv[2]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("print_reports: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
