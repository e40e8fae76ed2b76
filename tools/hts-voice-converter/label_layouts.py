"""The two Japanese label layouts the converter reads and writes.

HTS_TEMPLATE is the public HTS Japanese full-context layout (50 fields) the
HTS voice's questions are written for; LOQUEN_TEMPLATE is the engine's
named layout (144 fields). In both, every `*` is one field and the texts
between them are the delimiters.
"""

HTS_TEMPLATE = (
    "*^*-*+*=*/A:*+*+*/B:*-*_*/C:*_*+*/D:*+*_*/E:*_*!*_*-*/F:*_*#*_*@*_*|*_*"
    "/G:*_*%*_*_*/H:*_*/I:*-*@*+*&*-*|*+*/J:*_*/K:*+*-*")

LOQUEN_TEMPLATE = (
    "*^*-*+*=*/PP1:*/PP2:*/PP3:*/PC1:*/PC2:*/PC3:*/PC4:*/PC5:*/PC6:*/PC7:*/PC8:*/PC9:*"
    "/PC10:*/SYP1:*/SYP2:*/SYP3:*/SYP4:*/SYP5:*/SYP6:*/SYP7:*/SYP8:*/SYP9:*/SYP10:*/SYP11:*"
    "/SYP12:*/SYP13:*/SYC1:*/SYC2:*/SYC3:*/SYC4:*/SYC5:*/SYC6:*/SYC7:*/SYC8:*/SYC9:*/SYC10:*"
    "/SYC11:*/SYC12:*/SYC13:*/SYN1:*/SYN2:*/SYN3:*/SYN4:*/SYN5:*/SYN6:*/SYN7:*/SYN8:*/SYN9:*"
    "/SYN10:*/SYN11:*/SYN12:*/SYN13:*/WDP1:*/WDP2:*/WDP3:*/WDP4:*/WDP5:*/WDP6:*/WDP7:*"
    "/WDP8:*/WDP9:*/WDP10:*/WDC1:*/WDC2:*/WDC3:*/WDC4:*/WDC5:*/WDC6:*/WDC7:*/WDC8:*/WDC9:*"
    "/WDC10:*/WDC11:*/WDC12:*/WDN1:*/WDN2:*/WDN3:*/WDN4:*/WDN5:*/WDN6:*/WDN7:*/WDN8:*/WDN9:*"
    "/WDN10:*/LPP1:*/LPP2:*/LPP3:*/LPP4:*/LPP5:*/LPC1:*/LPC2:*/LPC3:*/LPC4:*/LPC5:*/LPC6:*"
    "/LPC7:*/LPN1:*/LPN2:*/LPN3:*/LPN4:*/LPN5:*/APP1:*/APP2:*/APP3:*/APP4:*/APC1:*/APC2:*"
    "/APC3:*/APC4:*/APC5:*/APC6:*/APN1:*/APN2:*/APN3:*/APN4:*/UTP1:*/UTP2:*/UTP3:*/UTP4:*"
    "/UTP5:*/UTC1:*/UTC2:*/UTC3:*/UTC4:*/UTC5:*/UTC6:*/UTC7:*/UTC8:*/UTC9:*/UTN1:*/UTN2:*"
    "/UTN3:*/UTN4:*/UTN5:*/PARA1:*/PARA2:*/PARA3:*/PARA4:*/PARA5:*")

HTS_FIELD_COUNTS = [("p", 5), ("a", 3), ("b", 3), ("c", 3), ("d", 3), ("e", 5), ("f", 8), ("g", 5),
                    ("h", 2), ("i", 8), ("j", 2), ("k", 3)]


class Layout:
    """Field names and the delimiters around each field of a template."""

    def __init__(self, template, names):
        parts = template.split("*")
        # parts[0] is the text before the first field (empty), parts[-1] after the last.
        self.delimiters = parts  # delimiters[j] precedes field j, delimiters[j + 1] follows it
        self.names = names
        if len(names) != len(parts) - 1:
            raise ValueError("Layout: field names and template disagree")
        self.index = {name: j for j, name in enumerate(names)}

    def __len__(self):
        return len(self.names)

    def split(self, line):
        """The field values of a whole label line (each field runs up to its following delimiter)."""
        values = []
        pos = 0
        for j in range(len(self.names)):
            if j + 1 < len(self.names):
                end = line.find(self.delimiters[j + 1], pos)
                if end < 0:
                    raise ValueError(f"label line does not fit the layout at field {self.names[j]}: {line}")
            else:
                end = len(line)
            values.append(line[pos:end])
            pos = end + len(self.delimiters[j + 1])
        return values

    def pattern(self, constraints):
        """A pattern over this layout that fixes the given fields ({name: value}) and leaves the others free."""
        indices = sorted(self.index[name] for name in constraints)
        first, last = indices[0], indices[-1]
        text = "" if first == 0 else "*" + self.delimiters[first]
        for j in range(first, last + 1):
            if j > first:
                text += self.delimiters[j]
            text += constraints.get(self.names[j], "*")
        if last + 1 < len(self.names):
            text += self.delimiters[last + 1] + "*"
        return text


def _hts_names():
    return [f"{letter}{n}" for letter, count in HTS_FIELD_COUNTS for n in range(1, count + 1)]


def _loquen_names():
    parts = LOQUEN_TEMPLATE.split("*")
    names = ["p1", "p2", "p3", "p4", "p5"]
    for delimiter in parts[5:-1]:
        names.append(delimiter.strip("/:"))
    return names


HTS = Layout(HTS_TEMPLATE, _hts_names())
LOQUEN = Layout(LOQUEN_TEMPLATE, _loquen_names())
