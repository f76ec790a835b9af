#!/usr/bin/env python3
"""Writes DOSUTIL.CAT, a large library of several hundred entries, made up
from word lists with a fixed seed so that every run writes the same file."""
import datetime
import os
import random
import sys

sys.dont_write_bytecode = True   # keeps this folder free of caches
from catfile import Entry, write

HERE = os.path.dirname(os.path.abspath(__file__))
COUNT = 360

# What a program does, and the stem of its file name.
WHAT = [("disk cataloguer", "DCAT"), ("file finder", "FF"), ("directory sorter", "DSORT"),
        ("copy utility", "XCP"), ("text sorter", "TSORT"), ("hex viewer", "HEXV"),
        ("menu system", "MENU"), ("screen blanker", "BLANK"), ("printer setup", "PRSET"),
        ("serial port monitor", "PORTMON"), ("memory reporter", "MEMR"),
        ("boot menu", "BOOTM"), ("path editor", "PATHED"), ("environment editor", "ENVED"),
        ("archive lister", "ARCLS"), ("CRC checker", "CRCCHK"), ("tree printer", "TREEP"),
        ("virus scanner front end", "VSFE"), ("log file trimmer", "LOGTRM"),
        ("secure file wipe", "WIPE"), ("directory synchroniser", "DSYNC"),
        ("file tagger", "FTAG"), ("note pad TSR", "NOTES"), ("keyboard macro TSR", "KMAC"),
        ("date calculator", "DATEC"), ("alarm clock", "ALARM"), ("file splitter", "SPLIT"),
        ("batch renamer", "BREN"), ("attribute changer", "ATTR"),
        ("disk speed test", "DSPEED")]
TAILS = ["", "X", "IT", "PRO", "MAN", "EZ", "2", "3", "PLUS", "UP", "FX", "KIT", "99",
         "21", "JR", "W", "40"]
EXTENSIONS = ["ZIP", "ZIP", "ZIP", "ZIP", "ARC", "LZH"]
QUALITY = ["Fast", "Small", "Simple", "Menu-driven", "Tiny", "Handy", "Improved",
           "Complete", "Mouse-aware", "Colourful", "Network-aware", "Friendly"]
EXTRA = ["", "", "", "", " for DOS 5", " for floppies", " with source", " for networks",
         " [v2]", " [v1.1]", " (update)", " for laptops"]

OPENERS = [
    "A {q} {w} that needs no installation.",
    "This {w} runs from the command line or from its own menu.",
    "Written in assembler, this {w} takes less than 8K on disk.",
    "An update of the {w} uploaded here last year.",
    "The {w} that our sysop uses every day.",
    "A {w} for every day, with a short manual.",
]
MIDDLES = [
    "Works on DOS 3.3 and later, on floppy and hard disks.",
    "Runs in a DOS box under Windows 3.1 as well.",
    "All options can be set in an INI file.",
    "Handles subdirectories and wildcards.",
    "Output can be sent to a file or to the printer.",
    "Network drives are supported when they are mapped to a letter.",
    "The documentation explains every switch with an example.",
    "Needs 256K of memory and a hard disk.",
    "Colours can be changed for monochrome and LCD screens.",
    "Batch files can test its result with IF ERRORLEVEL.",
    "Press F1 at any prompt for help.",
    "Tested on XT, AT and 386 machines.",
]
CLOSERS = [
    "Shareware, $10.",
    "Free for private use.",
    "Registration brings the printed manual.",
    "Source code is available from the author.",
    "Please report problems in section 3 of this forum.",
    "",
]


def main():
    rnd = random.Random(1993)
    names = set()
    day = datetime.date(1994, 6, 30)
    entries = []
    while len(entries) < COUNT:
        w, stem = rnd.choice(WHAT)
        name = "%s.%s" % ((stem + rnd.choice(TAILS))[:8], rnd.choice(EXTENSIONS))
        if name in names:
            continue
        names.add(name)
        q = rnd.choice(QUALITY)
        title = "%s %s%s" % (q, w, rnd.choice(EXTRA))
        keywords = " ".join(sorted(set(w.upper().replace("-", " ").split()))
                            + [rnd.choice(["DOS", "UTILITY", "TSR", "FREEWARE", "SHAREWARE"])])
        lines = [rnd.choice(OPENERS).format(q=q.lower(), w=w)]
        lines += rnd.sample(MIDDLES, rnd.randint(0, 4))
        closer = rnd.choice(CLOSERS)
        if closer:
            lines.append(closer)
        owner = "[%d,%d]" % (rnd.randint(70000, 76999), rnd.randint(10, 4999))
        entries.append(Entry(owner, name, "Binary", rnd.randint(2, 400) * 512 - rnd.randint(0, 511),
                             rnd.randint(0, 1500), day.strftime("%d-%b-%y"), title,
                             keywords, lines))
        day -= datetime.timedelta(days=rnd.randint(0, 3))
    leading = [
        "HALCYON Information Service  --  DOS Utilities Forum (GO HALDOS)",
        "Complete library capture of 01-Jul-94 02:15 EDT, %d files" % COUNT,
        'LIB 9  "DOS Utilities Archive"',
        "",
    ]
    write(os.path.join(HERE, "DOSUTIL.CAT"), leading, entries)


if __name__ == "__main__":
    main()
