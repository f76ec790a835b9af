#!/usr/bin/env python3
"""Writes the small sample catalogs of this folder (make_big.py writes the big
one). Run it from any folder; it rewrites the .CAT files next to it and in
broken/."""
import os
import sys

sys.dont_write_bytecode = True   # keeps this folder free of caches

from catfile import Entry as E, flush, write

HERE = os.path.dirname(os.path.abspath(__file__))


def at(name):
    return os.path.join(HERE, name)


def broken(name):
    """The catalogs that show the viewer's messages stand apart, so that the
    folder `make run` opens starts without a box."""
    return os.path.join(HERE, "broken", name)


def graphics():
    leading = [
        "HALCYON Information Service  --  PC Graphics Forum (GO HALGFX)",
        "Library capture of 14-Jun-93 22:41 EDT",
        "",
        'LIB 3  "Graphics Tools"',
        "Files listed newest first.  Enter DOW <name> to download.",
        "",
    ]
    entries = [
        E("[76543,2110]", "GIFVU32.ZIP", "Binary", 88412, 341, "12-Jun-93",
          "GIF Viewer [v3.2]", "GIF VIEWER VGA SVGA SLIDESHOW SHAREWARE",
          ["GIFVU shows GIF87a and GIF89a pictures on VGA and on most Super VGA",
           "cards, up to 1024x768 in 256 colours. Version 3.2 adds a slide show",
           "with timed or keyed advance, and pans pictures larger than the screen",
           "with the arrow keys. Shareware, $15 registration."]),
        E("[71230,455]", "PCX2GIF.ZIP", "Binary", 31004, 122, "10-Jun-93",
          "PCX to GIF converter [DOS]", "PCX GIF CONVERT BATCH",
          ["Converts PCX files of 2, 16 and 256 colours to GIF. Accepts wildcards,",
           "so a whole directory can be converted in one run. Free."]),
        E("[72105,1234]", "SNAPIT.ZIP", "Binary", 14880, 276, "07-Jun-93",
          "Screen capture utility", "SCREEN CAPTURE TSR PCX TEXT",
          ["SNAPIT is a 6K TSR that saves the screen to a PCX file when you press",
           "Alt+PrtSc. Works in text modes and in CGA, EGA and VGA graphics modes.",
           "Each capture gets the next free name, SNAP0001.PCX and so on."]),
        E("[70421,3307]", "GRABWN.ZIP", "Binary", 22716, 198, "05-Jun-93",
          "Screen capture utility", "SCREEN CAPTURE WINDOWS BMP CLIPBOARD",
          ["A screen grabber for Windows 3.1: the whole screen, the active window",
           "or a rectangle you drag, to the clipboard or to a BMP file. Not the",
           "same program as SNAPIT.ZIP, which is for DOS."]),
        E("[74011,620]", "PALEDT.ZIP", "Binary", 40960, 57, "02-Jun-93",
          "", "PALETTE EDITOR VGA 256 COLOURS",
          ["Edits the 256-colour palette of PCX and GIF pictures with sliders for",
           "red, green and blue. Ranges of colours can be faded into each other,",
           "copied and swapped. Needs a mouse."]),
        E("[73307,1456]", "TGAVIEW.ZIP", "Binary", 36250, 84, "29-May-93",
          "Targa viewer for Hi-Color cards", "TGA TARGA VIEWER HICOLOR 15BIT 16BIT",
          ["Shows 16-, 24- and 32-bit Targa files on cards with a Hi-Color DAC,",
           "and dithers them to 256 colours on the others."]),
        E("[75520,2231]", "FRACTL.ZIP", "Binary", 120832, 402, "25-May-93",
          "Fractal explorer", "FRACTAL MANDELBROT JULIA ZOOM 387",
          ["Draws the Mandelbrot set and its Julia sets; zoom with the mouse down",
           "to the limits of double precision. Uses a maths co-processor when one",
           "is present and integer arithmetic when not. Saves GIF files."]),
        E("[72450,907]", "ICONPT.ZIP", "Binary", 27648, 233, "21-May-93",
          "Icon Painter [Win 3.1]", "ICON EDITOR WINDOWS ICO 32X32",
          ["Paints 32x32 icons in the 16 standard colours, with a screen colour",
           "and an inverse colour for the see-through parts. Reads and writes ICO",
           "files and takes icons out of EXE and DLL files for you to study."]),
        E("[76002,134]", "DITHER.TXT", "ASCII", 18022, 145, "18-May-93",
          "Dithering explained", "DITHER ARTICLE ORDERED ERROR DIFFUSION",
          ["An article on ordered dithering and error diffusion, with a worked",
           "example of each and C fragments for the inner loops. 18K of text."]),
        E("[70715,2048]", "FONTV.ZIP", "Binary", 19630, 66, "14-May-93",
          "Bitmap font viewer", "FONT VIEWER FNT BITMAP WINDOWS",
          ["Lists every character of a Windows FNT or FON bitmap font in a grid",
           "and prints a sample sheet."]),
        E("[71111,3003]", "CLIPOF.ZIP", "Binary", 245760, 518, "09-May-93",
          "Clip art: office and business", "CLIPART PCX OFFICE BUSINESS",
          ["Forty black and white PCX drawings: desks, telephones, handshakes,",
           "charts, a coffee cup. Drawn by the uploader, free for any use."]),
        E("[74450,118]", "TINYRT.ZIP", "Binary", 52214, 93, "03-May-93",
          "Tiny ray tracer with C source", "RAYTRACE SOURCE C SPHERES TGA",
          ["A ray tracer in 900 lines of C: spheres, planes, point lights,",
           "shadows and reflections. Writes Targa files. Compiles with any ANSI",
           "compiler; a 386 DOS executable is included."]),
        E("[73003,2245]", "MORPH.ZIP", "Binary", 301568, 650, "27-Apr-93",
          "Image morphing demo [386+]", "MORPH DEMO ANIMATION FLI",
          ["Pick matching points on two faces and watch one turn into the other.",
           "Saves the frames as an FLI animation. Demo version: saves 30 frames."]),
        E("[72233,1811]", "GIFTAG.ZIP", "Binary", 9216, 41, "22-Apr-93",
          "Adds comments to GIF files", "GIF COMMENT EXTENSION 89A",
          ["Writes and reads the comment extension of GIF89a files, so a picture",
           "can carry its author's name and a short note."]),
        E("[75100,512]", "SCANFX.ZIP", "Binary", 77824, 187, "15-Apr-93",
          "Scanner clean-up filters", "SCANNER FILTER DESPECKLE SHARPEN",
          ["Despeckle, sharpen, straighten and trim filters for scanned pages",
           "and photographs; runs on a batch of files overnight."]),
        E("[70001,999]", "GFXFAQ.TXT", "ASCII", 41470, 733, "01-Apr-93",
          "Graphics forum FAQ, April 1993", "FAQ HELP FORMATS GRAPHICS",
          ["Answers to the questions asked most often in this forum: which",
           "viewer for which format, how to upload pictures, what the sections",
           "of the forum are for. Read this first."]),
    ]
    write(at("GRAPHICS.CAT"), leading, entries, ctrl_z=True)


def games():
    leading = [
        "HALCYON Information Service  --  Games Forum (GO HALGAM)",
        "Library capture of 02-Jul-93 19:05 EDT",
        'LIB 7  "Games & Diversions"',
        "",
    ]
    entries = [
        E("[73200,1001]", "SCHACH.ZIP", "Binary", 98304, 211, "30-Jun-93",
          "Schach für Anfänger", "CHESS TUTOR GERMAN SCHACH",
          ["A chess tutor in German: the rules, forty lessons on openings and",
           "end games, and a computer opponent with six levels. Deutsche",
           "Anleitung liegt bei."]),
        E("[76100,321]", "CAFSOL.ZIP", "Binary", 61440, 389, "28-Jun-93",
          "Café Solitaire", "SOLITAIRE CARDS KLONDIKE WINDOWS",
          ["Klondike, Canfield and Golf solitaire for Windows 3.1, with cards",
           "drawn in the style of a Paris café menu. Keeps a score table."]),
        E("[74444,808]", "STARMR.ZIP", "Binary", 143360, 522, "24-Jun-93",
          "Star Merchant trading game", "TRADING SPACE STRATEGY MULTIPLAYER",
          ["Buy cheap, sell dear across twelve star systems, dodge pirates and",
           "the tax men. One to four players at one keyboard. Shareware."]),
        E("[71717,1717]", "MINEFD.ZIP", "Binary", 20480, 610, "20-Jun-93",
          "Minefield puzzle for DOS", "MINES PUZZLE LOGIC TEXT MODE",
          ["Clear the field without stepping on a mine. Text mode, runs on any",
           "PC, plays well with the mouse or the keyboard."]),
        E("[72020,606]", "BLOCKS.ZIP", "Binary", 34816, 877, "17-Jun-93",
          "Falling blocks [EGA/VGA]", "BLOCKS ARCADE PUZZLE EGA VGA",
          ["Turn and drop the falling shapes to fill whole rows. Ten speeds,",
           "a two-player mode and a high score table."]),
        E("[70770,44]", "BJACK.ZIP", "Binary", 26624, 301, "11-Jun-93",
          "Blackjack with a card-counting trainer", "BLACKJACK CARDS CASINO COUNTING",
          ["Plays blackjack by the usual casino rules and shows the running",
           "count in a corner, so you can practise counting before you lose real",
           "money."]),
        E("[73399,1200]", "VARN.ZIP", "Binary", 112640, 255, "04-Jun-93",
          "The Dungeon of Varn, a text adventure", "ADVENTURE TEXT FANTASY PARSER",
          ["A text adventure with 140 rooms and a parser that understands",
           "sentences like TAKE THE LAMP AND GO NORTH. Save and restore at any",
           "point."]),
        E("[75050,1900]", "CROSSB.ZIP", "Binary", 48128, 96, "29-May-93",
          "Crossword builder", "CROSSWORD PUZZLE MAKER PRINT",
          ["Fill in words and clues; the builder numbers the grid and prints the",
           "puzzle and its solution on any printer."]),
        E("[74646,2323]", "MINIGF.ZIP", "Binary", 73728, 144, "20-May-93",
          "Mini golf, 18 holes", "GOLF MINIGOLF SPORTS VGA",
          ["Eighteen holes of crazy golf with windmills and ramps, in 256",
           "colours. Needs VGA and a mouse."]),
        E("[71004,1330]", "HANGMN.ZIP", "Binary", 30720, 188, "13-May-93",
          "Hangman with 4000 words", "HANGMAN WORDS EDUCATION KIDS",
          ["The old word game with a list of 4000 words in three levels; add",
           "your own lists with any text editor."]),
        E("[76767,505]", "TRIV60.ZIP", "Binary", 57344, 67, "06-May-93",
          "1960s music trivia", "TRIVIA QUIZ MUSIC SIXTIES",
          ["Six hundred questions about the records of the sixties, multiple",
           "choice, for one to six players."]),
        E("[70333,3131]", "MAZE3D.ZIP", "Binary", 81920, 402, "28-Apr-93",
          "3-D maze walker [VGA]", "MAZE 3D VGA WALK",
          ["Find the way out of a maze seen from inside, with a map that draws",
           "itself as you go. Mazes are made afresh each game."]),
    ]
    write(at("games.cat"), leading, entries, encoding="utf-8")


def utils():
    leading = [
        "HALCYON Information Service -- IBM PC Utilities Forum",
        "Captured 21-Mar-93 08:12",
        'LIB 1  "General Utilities"',
        "",
    ]
    batkit = [
        "BATKIT is a set of small programs that give batch files what DOS",
        "leaves out. Each one sets ERRORLEVEL, so a batch file can test the",
        "result with IF ERRORLEVEL. The programs are:",
        "",
        "  ASK      asks a yes/no question and waits for Y or N",
        "  BEEPER   sounds a tone of a given pitch and length",
        "  BOX      draws a single or double lined box on the screen",
        "  CENTRE   writes a text centred on the current line",
        "  CHOOSE   shows a menu of up to ten items and returns the choice",
        "  CLREOL   clears to the end of the line",
        "  COLOUR   sets the text colours for the following output",
        "  CURSOR   moves the cursor to a row and column",
        "  DAYOFWK  returns the day of the week, 1 for Monday",
        "  DELAY    waits a number of seconds or until a key is pressed",
        "  DIREXIST returns 1 when a directory exists",
        "  DISKFREE returns the free space of a drive in megabytes",
        "  DOSVER   returns the DOS version",
        "  DRIVEOK  tests whether a floppy drive holds a readable disk",
        "  EMSFREE  returns the free expanded memory in 16K pages",
        "  FILEAGE  returns the age of a file in days, up to 254",
        "  FILESIZE returns the size of a file in kilobytes, up to 254",
        "  GETKEY   waits for a key and returns its code",
        "  HOUR     returns the hour of the day",
        "  INPUTSTR reads a line of text into an environment variable",
        "  ISANSI   returns 1 when ANSI.SYS is loaded",
        "  ISWIN    returns 1 when running under Windows",
        "  LOWER    turns an environment variable into small letters",
        "  MONTH    returns the month",
        "  MOUSEOK  returns 1 when a mouse driver is loaded",
        "  PRINTOK  returns 1 when the printer is ready",
        "  REBOOT   restarts the computer, warm or cold",
        "  SCRSAVE  saves and restores the text screen",
        "  SHIFTS   returns the state of the Shift, Ctrl and Alt keys",
        "  STRLEN   returns the length of an environment variable",
        "  TIMEOUT  like GETKEY, with a default answer after a time",
        "  UPPER    turns an environment variable into capital letters",
        "  VIDMODE  returns the current video mode",
        "  XMSFREE  returns the free extended memory in 64K blocks",
        "",
        "A sample menu batch file, MENU.BAT, shows most of them at work.",
        "Every program is smaller than 1K and none stays in memory.",
        "",
        "BATKIT is free. Please pass it on unchanged, with its documentation.",
    ]
    dirsz_long = (
        "DIRSZ walks a directory tree and reports the space every directory "
        "takes, its own files and its subdirectories counted separately, "
        "sorted by size or by name, on the screen or into a file; switches "
        "/S (sort by size), /N (sort by name), /F:file (report into a file), "
        "/D:n (only n levels deep), /K (sizes in kilobytes), /C (count clusters, "
        "not bytes, which shows the space a directory really takes on the disk) "
        "and /? for help.")
    undel_long = (
        "How it works: when DOS deletes a file it only overwrites the first "
        "letter of the name in the directory entry and marks the clusters of "
        "the file as free in the file allocation table, so as long as nothing "
        "new has been written to the disk since, the clusters still hold the "
        "data, and UNDEL can find them again by following the starting cluster "
        "that the directory entry still records and taking as many free "
        "clusters after it as the recorded file size needs; for a file that "
        "was not fragmented this gives the whole file back, and for a "
        "fragmented file UNDEL shows each cluster it is about to take so that "
        "you can check its contents and skip clusters that belong to other "
        "files, which is slower but has saved many a thesis and tax return; "
        "UNDEL never writes to the disk it reads from unless you tell it to, "
        "and it can copy the rescued file to another drive instead.")
    assert len(dirsz_long) > 255 and len(undel_long) > 510
    entries = [
        E("[72105,1234]", "ZIPFIX.ZIP", "Binary", 24576, 112, "03-Mar-93",
          "Repairs damaged ZIP archives", "ZIP REPAIR ARCHIVE UTILITY",
          ["ZIPFIX scans a damaged archive, rebuilds its central directory and",
           "saves every member whose data is still whole. Use it on archives",
           "that came through a bad download."]),
        E("[71550,2010]", "BATKIT.ZIP", "Binary", 30208, 447, "28-Feb-93",
          "Batch file toolkit, 34 programs", "BATCH ERRORLEVEL MENU TOOLKIT",
          batkit),
        E("[73412,88]", "DIRSZ.ZIP", "Binary", 11264, 203, "22-Feb-93",
          "Directory size report", "DIRECTORY SIZE DISK SPACE REPORT",
          [dirsz_long, "Free for private use."]),
        E("[70890,4112]", "UNDEL.ZIP", "Binary", 35840, 389, "15-Feb-93",
          "File undelete for FAT disks", "UNDELETE RECOVER FAT DISK",
          ["UNDEL lists the deleted files of a directory and brings back the",
           "ones you choose.", undel_long]),
        E("[74208,330]", "CLKSET.ZIP", "Binary", 8704, 61, "09-Feb-93",
          "Sets the PC clock by modem", "CLOCK TIME MODEM SET",
          ["Dials a time service, reads the time signal and sets the DOS and",
           "CMOS clocks to within a second. Edit CLKSET.CFG for your number."]),
        E("[75301,1601]", "VUTXT.ZIP", "Binary", 16384, 274, "02-Feb-93",
          "Text file viewer with search", "VIEWER TEXT SEARCH BROWSE",
          ["Pages through text files of any size forwards and backwards, finds",
           "words, and jumps to a line number. Small enough for a boot floppy."]),
        E("[72999,14]", "FINDUP.ZIP", "Binary", 13312, 158, "26-Jan-93",
          "Finds duplicate files", "DUPLICATE FILES DISK CLEAN",
          ["Compares the files of one or more drives by size and contents and",
           "lists the copies, so you can decide which ones to delete."]),
        E("[76111,2727]", "MEMMAP.ZIP", "Binary", 10240, 92, "19-Jan-93",
          "Memory map display", "MEMORY MAP TSR UPPER MEMORY",
          ["Shows who owns each block of conventional and upper memory,",
           "with the hooked interrupts of each program."]),
        E("[71882,903]", "CDX.ZIP", "Binary", 6656, 311, "12-Jan-93",
          "Fast change directory", "CD DIRECTORY NAVIGATE",
          ["Type CDX and part of a directory name; CDX goes to the first",
           "directory on the drive whose name matches."]),
        E("[73737,3737]", "KEYCLK.ZIP", "Binary", 3584, 40, "05-Jan-93",
          "Keyboard click TSR", "KEYBOARD CLICK SOUND TSR",
          ["Makes the speaker click at every key stroke, like an old terminal.",
           "Takes 400 bytes of memory."]),
    ]
    write(at("Utils.Cat"), leading, entries, layout=flush)


def comms(name, date, entries):
    leading = [
        "HALCYON Information Service  --  Telecommunications Forum",
        "Library capture of %s" % date,
        'LIB 2  "Modems & Telecom"',
        "",
    ]
    write(at(name), leading, entries)


def comms_files():
    term = E("[70210,1515]", "QTERM.ZIP", "Binary", 188416, 1204, "22-Jun-93",
             "Terminal program with scripts", "TERMINAL ZMODEM SCRIPT ANSI VT100",
             ["A terminal program with ANSI and VT100 emulation, Xmodem, Ymodem",
              "and Zmodem transfers, a dialling directory and a script language",
              "for unattended sessions. Shareware."])
    zmod = E("[72727,810]", "ZMDRV.ZIP", "Binary", 41984, 655, "15-Jun-93",
             "Zmodem driver with crash recovery", "ZMODEM PROTOCOL DRIVER RESUME",
             ["An external Zmodem driver for terminal programs that lack one;",
              "resumes broken transfers where they stopped."])
    inits = E("[75757,2121]", "MODINI.TXT", "ASCII", 28160, 932, "08-Jun-93",
              "Modem initialisation strings", "MODEM INIT STRINGS AT COMMANDS",
              ["Setup strings for 140 modems, collected from members of this",
               "forum, with the meaning of each AT command."])
    fossil = E("[71313,60]", "FOSSIL.ZIP", "Binary", 15360, 287, "01-Jun-93",
               "FOSSIL serial port driver", "FOSSIL DRIVER SERIAL BBS DOOR",
               ["A FOSSIL driver for bulletin board software and door programs,",
                "with buffered ports up to 38400 bps."])
    bbs = E("[74100,4400]", "BBSLST.ZIP", "Binary", 67584, 401, "25-May-93",
            "Bulletin board list, May 1993", "BBS LIST NUMBERS",
            ["Telephone numbers, speeds and subjects of 900 bulletin boards,",
             "sorted by area code."])
    v42 = E("[73031,977]", "V42FAQ.TXT", "ASCII", 12288, 203, "18-May-93",
            "Error correction and compression explained", "V42 V42BIS MNP FAQ",
            ["What MNP 4 and 5, V.42 and V.42bis do, and why compressed files",
             "do not get faster."])
    old_term = E("[70210,1515]", "QTERM.ZIP", "Binary", 170496, 512, "12-Oct-92",
                 "Terminal program with scripts", "TERMINAL ZMODEM SCRIPT ANSI",
                 ["A terminal program with ANSI emulation, Xmodem, Ymodem and",
                  "Zmodem transfers and a dialling directory. This is the earlier",
                  "release, without VT100 emulation."])
    old_bbs = E("[74100,4400]", "BBSLST.ZIP", "Binary", 59392, 356, "02-Oct-92",
                "Bulletin board list, October 1992", "BBS LIST NUMBERS",
                ["Telephone numbers, speeds and subjects of 820 bulletin boards."])
    hayes = E("[76464,19]", "ATCMDS.TXT", "ASCII", 9728, 610, "20-Sep-92",
              "AT command summary", "AT COMMANDS MODEM REFERENCE",
              ["A two-page summary of the AT command set, to print and keep",
               "next to the modem."])
    comms("COMMS.CAT", "24-Jun-93 21:30 EDT", [term, zmod, inits, fossil, bbs, v42])
    comms("MODEMS.CAT", "04-Nov-92 20:02 EST", [old_term, old_bbs, hayes])


def dtp():
    leading = [
        "HALCYON Information Service  --  Desktop Publishing Forum",
        "Library capture of 11-May-93 12:47 EDT",
        'LIB 5  "Desktop Publishing & Résumés"',
        "",
    ]
    entries = [
        E("[75210,334]", "RESUME.ZIP", "Binary", 52736, 612, "09-May-93",
          "Résumé templates for Word for Windows", "RESUME TEMPLATE WORD CV",
          ["Nine résumé layouts, from plain to bold, as Word for Windows 2.0",
           "templates, with a guide to writing each section."]),
        E("[72808,1442]", "NEWSKT.ZIP", "Binary", 94208, 233, "02-May-93",
          "Newsletter layout kit", "NEWSLETTER LAYOUT COLUMNS TEMPLATE",
          ["Two- and three-column newsletter layouts with mastheads, pull",
           "quotes and a guide to setting type for photocopying."]),
        E("[71660,2929]", "FNTSMP.ZIP", "Binary", 21504, 187, "25-Apr-93",
          "TrueType font sampler", "TRUETYPE FONT SAMPLE PRINT",
          ["Prints a page for every installed TrueType font: the alphabet,",
           "the digits and a paragraph in four sizes."]),
        E("[74343,707]", "LABELS.ZIP", "Binary", 33792, 402, "17-Apr-93",
          "Label printer for laser sheets", "LABELS ADDRESS LASER PRINT",
          ["Prints addresses on sheets of labels in thirty common sizes, from",
           "a text file or typed in."]),
        E("[70606,1818]", "CALMKR.ZIP", "Binary", 45056, 144, "08-Apr-93",
          "Calendar maker", "CALENDAR PRINT YEAR MONTH",
          ["Makes a calendar for any year, one page a month or the whole year",
           "on one page, with your own holidays marked."]),
    ]
    write(at("DTP.CAT"), leading, entries, encoding="cp1252")


def sound():
    leading = [
        "HALCYON Information Service  --  Sound & Music Forum",
        "Library capture of 19-Aug-93 23:58 EDT",
        'LIB 6  "Sound & Music Café"',
        "",
    ]
    entries = [
        E("[72929,1010]", "ELISE.ZIP", "Binary", 6144, 211, "17-Aug-93",
          "Für Elise, MIDI arrangement", "MIDI CLASSICAL PIANO BEETHOVEN",
          ["A piano arrangement as a type 1 MIDI file, with the left and the",
           "right hand on separate tracks."]),
        E("[75858,303]", "VOCPLY.ZIP", "Binary", 18432, 480, "12-Aug-93",
          "VOC file player", "VOC PLAYER SOUND BLASTER",
          ["Plays VOC files through a Sound Blaster or the PC speaker, from",
           "the command line or from a batch file."]),
        E("[71441,2626]", "MODJUK.ZIP", "Binary", 57344, 733, "05-Aug-93",
          "Jukebox for MOD files", "MOD PLAYER JUKEBOX TRACKER",
          ["Plays four-channel MOD files one after another or in a random",
           "order, on a sound card or a resistor DAC on the printer port."]),
        E("[73553,91]", "SEQLIT.ZIP", "Binary", 132096, 298, "28-Jul-93",
          "MIDI sequencer lite", "MIDI SEQUENCER RECORD EDIT",
          ["Records and plays back sixteen MIDI tracks, with a piano roll",
           "editor and tempo changes. Needs an MPU-401 interface."]),
        E("[76226,4040]", "SBTEST.ZIP", "Binary", 12800, 521, "20-Jul-93",
          "Sound card test", "SOUND CARD TEST IRQ DMA",
          ["Finds the port, interrupt and DMA channel of your sound card and",
           "plays a test tone on each channel."]),
    ]
    write(at("SOUND.CAT"), leading, entries, encoding="utf-8")


def nohead():
    # The header line was keyed in by hand in small letters: a catalog reader
    # only accepts "LIB" in capitals, so this file is reported and left out.
    leading = [
        "HALCYON Information Service  --  Business Forum",
        'Lib 12  "Business & Finance"',
        "",
    ]
    entries = [
        E("[74040,1200]", "LOANCL.ZIP", "Binary", 14336, 322, "14-Apr-93",
          "Loan calculator", "LOAN MORTGAGE INTEREST CALCULATOR",
          ["Works out the payments and the table of interest for loans and",
           "mortgages."]),
        E("[71919,505]", "INVOIC.ZIP", "Binary", 39936, 187, "06-Apr-93",
          "Invoice writer for small firms", "INVOICE BILLING SMALL BUSINESS",
          ["Writes and prints invoices, keeps a customer list and reminds you",
           "of unpaid bills."]),
    ]
    write(broken("NOHEAD.CAT"), leading, entries)


def empty():
    leading = [
        "HALCYON Information Service  --  Programming Languages Forum",
        "Library capture of 30-Mar-93 17:20 EST",
        'LIB 4  "Programming Languages"',
        "",
        "No files in this library match your selection.",
        "",
    ]
    write(broken("EMPTY.CAT"), leading, [])


if __name__ == "__main__":
    graphics()
    games()
    utils()
    comms_files()
    dtp()
    sound()
    nohead()
    empty()
