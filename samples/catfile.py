"""Writes catalog files the way the online service's capture logs look.

Shared by make_samples.py and make_big.py. Every line ends with CR LF.
"""


class Entry:
    def __init__(self, owner, name, kind, size, count, date, title, keywords, description):
        self.owner, self.name, self.kind = owner, name, kind
        self.size, self.count, self.date = size, count, date
        self.title, self.keywords = title, keywords
        self.description = description          # a list of lines


def file_line(e):
    return "%s/%-9sBytes: %6d, Count: %4d, %s" % (e.name, e.kind, e.size, e.count, e.date)


def indented(e):
    """The layout of the service's newer library listings."""
    lines = [e.owner, file_line(e), ""]
    lines.append("    Title   :" + (" " + e.title if e.title else ""))
    lines.append("    Keywords: " + e.keywords)
    lines.append("")
    lines += ["    " + d if d else "" for d in e.description]
    lines.append("")
    return lines


def flush(e):
    """The older layout: no indent, no blank line before the title."""
    lines = [e.owner, file_line(e)]
    lines.append("Title:" + (" " + e.title if e.title else ""))
    lines.append("Keywords: " + e.keywords)
    lines += e.description
    lines.append("")
    return lines


def write(path, leading, entries, layout=indented, trailing=(), encoding="ascii", ctrl_z=False):
    lines = list(leading)
    for e in entries:
        lines += layout(e)
    lines += list(trailing)
    data = "".join(line + "\r\n" for line in lines).encode(encoding)
    if ctrl_z:
        data += b"\x1a"
    with open(path, "wb") as f:
        f.write(data)
