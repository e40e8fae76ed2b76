"""Rewrites the HTS voice's questions from the 50-field HTS Japanese layout
to the engine's 144-field layout.

An HTS question is a list of glob patterns over the whole label line (`*`
any text, `?` any one character). Each pattern used here fixes one field:
a delimiter (or its end), the value, and the next delimiter (or its
start). The rewriter finds that field, maps it to the 144-field field of the
same meaning, and writes patterns of the engine's field-wise form. Where the
value changes its form between the layouts, the value's wildcards are
expanded over the values the field can hold. A pattern that fits no field
can never match a label and is left out; a question left without patterns is
never true. A field without a counterpart refuses the voice.
"""

import re

import label_layouts

HTS = label_layouts.HTS
LOQUEN = label_layouts.LOQUEN

# Fields whose value carries over unchanged.
DIRECT = {
    "p1": "p1", "p2": "p2", "p3": "p3", "p4": "p4", "p5": "p5",
    "a1": "SYC10", "a2": "SYC8", "a3": "SYC9",
    "e1": "LPP1", "f1": "LPC1", "g1": "LPN1",
    "f3": "LPC4", "g3": "LPN4",
    "f5": "LPC6",
    "k3": "UTC3",
}
# Accent types: the HTS layout writes a flat phrase (type 0) as its mora count.
ACCENT_TYPE = {"e2": ("LPP1", "LPP2"), "f2": ("LPC1", "LPC2"), "g2": ("LPN1", "LPN2")}

# Every value a numeric field may hold other than xx, as patterns.
NOT_XX = ["?"] + [f"{d}?" for d in range(1, 10)] + [f"{d}??" for d in range(1, 10)]
AT_LEAST_TWO = [str(d) for d in range(2, 10)] + [f"{d}?" for d in range(1, 10)] + [f"{d}??" for d in range(1, 10)]

VALUE = re.compile(r"-?[A-Za-z0-9?]+$")


class UnmappedField(Exception):
    def __init__(self, question, field):
        super().__init__(f"question {question} asks the field {field}, which the engine's labels do not carry")
        self.question = question
        self.field = field


def glob_regex(pattern):
    """An HTS pattern as a regular expression over the whole label line."""
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern))


def value_matches(value_glob, value):
    return len(value_glob) == len(value) and all(g == "?" or g == c for g, c in zip(value_glob, value))


def locate(pattern):
    """The (field, value, kind) triples of the 50-field layout one pattern can match, kind "=" for the whole
    value, "^" for a value that begins with the text and "$" for one that ends with it; empty when the
    pattern fits no field. A pattern is read with its delimiters first; only when that fits no field is a
    pattern that stops inside a value read as a prefix or suffix test."""
    found = _locate(pattern, False)
    return found if found else _locate(pattern, True)


def _locate(pattern, partial):
    open_start = pattern.startswith("*")
    open_end = pattern.endswith("*") and len(pattern) > 1
    core = pattern[1 if open_start else 0:len(pattern) - 1 if open_end else len(pattern)]
    if "*" in core:
        raise ValueError(f"pattern {pattern} has a wildcard inside its text")
    found = []
    n = len(HTS)
    for j in range(n):
        left = HTS.delimiters[j]
        right = HTS.delimiters[j + 1]
        # The text before the value: a non-empty end of the field's left delimiter,
        # or nothing when the pattern is anchored at the line's start.
        heads = [""] if (not open_start and j == 0) else (
            [left[k:] for k in range(len(left))] if open_start and left else [])
        tails = [""] if (not open_end and j == n - 1) else (
            [right[:k] for k in range(1, len(right) + 1)] if open_end and right else [])
        if partial and open_start:
            heads.append("")
        if partial and open_end:
            tails.append("")
        for head in heads:
            if not core.startswith(head):
                continue
            for tail in tails:
                if len(head) + len(tail) >= len(core) or not core.endswith(tail):
                    continue
                value = core[len(head):len(core) - len(tail)]
                if not VALUE.match(value) or (partial and value.startswith("-")):
                    continue
                whole_start = head != "" or (not open_start and j == 0)
                whole_end = tail != "" or (not open_end and j == n - 1)
                if whole_start and whole_end:
                    kind = "="
                elif whole_start:
                    kind = "^"
                elif whole_end:
                    kind = "$"
                else:
                    continue
                found.append((HTS.names[j], value, kind))
    return sorted(set(found))


# Values a numeric field is expanded over (wildcards are resolved against these).
NUMBER_DOMAIN = ["xx"] + [str(n) for n in range(-99, 1000)]
FLAG_DOMAIN = ["0", "1", "xx"]
FIELD_DOMAINS = {"f3": FLAG_DOMAIN, "g3": FLAG_DOMAIN, "e5": FLAG_DOMAIN}


def value_test(value_glob, kind, value):
    """Whether a field value passes a located test: whole value, beginning or end."""
    if kind == "^":
        return len(value) >= len(value_glob) and value_matches(value_glob, value[:len(value_glob)])
    if kind == "$":
        return len(value) >= len(value_glob) and value_matches(value_glob, value[len(value) - len(value_glob):])
    return value_matches(value_glob, value)


def expand(value_glob, kind, domain):
    return [v for v in domain if value_test(value_glob, kind, v)]


def rewrite_pattern(question, field, value, kind="="):
    """The 144-field patterns equivalent to one 50-field field test."""
    if field not in DIRECT and field not in ACCENT_TYPE and field != "e5":
        raise UnmappedField(question, field)
    domain = FIELD_DOMAINS.get(field, NUMBER_DOMAIN)
    if field in DIRECT:
        if kind == "=":
            return [LOQUEN.pattern({DIRECT[field]: value})]
        if field.startswith("p"):
            raise ValueError(f"question {question} tests part of a phoneme name ({field} {value})")
        return [LOQUEN.pattern({DIRECT[field]: v}) for v in expand(value, kind, domain)]
    if field in ACCENT_TYPE:
        morae, accent = ACCENT_TYPE[field]
        patterns = []
        for v in expand(value, kind, domain):
            if v == "xx":
                patterns.append(LOQUEN.pattern({accent: "xx"}))
                continue
            if v != "0":
                patterns.append(LOQUEN.pattern({accent: v}))
            patterns.append(LOQUEN.pattern({morae: v, accent: "0"}))
        return patterns
    # e5. 1: no pause before this phrase (it is not the first of its breath
    # group); 0: a pause (first of its group, with a phrase before it);
    # xx: no phrase before, or no current phrase (sil, pau).
    patterns = []
    for v in expand(value, kind, domain):
        if v == "1":
            patterns += [LOQUEN.pattern({"LPC6": x}) for x in AT_LEAST_TWO]
        elif v == "0":
            patterns += [LOQUEN.pattern({"LPP1": x, "LPC6": "1"}) for x in NOT_XX]
        else:
            patterns += [LOQUEN.pattern({"LPP1": "xx"}), LOQUEN.pattern({"LPC1": "xx"})]
    return patterns


def rewrite_question(name, patterns):
    """The rewritten pattern list of a question (empty when it can never be true)."""
    result = []
    for pattern in patterns:
        for field, value, kind in locate(pattern):
            for rewritten in rewrite_pattern(name, field, value, kind):
                if rewritten not in result:
                    result.append(rewritten)
    return result


def matches_loquen(pattern, fields):
    """Field-wise match of a rewritten pattern against the fields of a 144-field line."""
    open_start = pattern.startswith("*")
    text = pattern[1:] if open_start else pattern
    if open_start:
        j = next(j for j in range(len(LOQUEN)) if j > 0 and text.startswith(LOQUEN.delimiters[j]))
        text = text[len(LOQUEN.delimiters[j]):]
    else:
        j = 0
    while True:
        end_delim = LOQUEN.delimiters[j + 1] if j + 1 < len(LOQUEN) else None
        if end_delim is None:
            value, rest = text, ""
        else:
            k = text.find(end_delim)
            if k < 0:
                value, rest = text, None
            else:
                value, rest = text[:k], text[k + len(end_delim):]
        if value != "*" and not value_matches(value, fields[j]):
            return False
        if rest is None or rest == "*" or rest == "":
            return True
        j += 1
        text = rest
