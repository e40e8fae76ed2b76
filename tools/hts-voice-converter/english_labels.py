"""The English label layouts of the converter, the map from the engine's
English labels to the labels an HTS English voice was trained on, and the
rewriting of the voice's questions onto the engine's labels.

VOICE_TEMPLATE is the HTS English full-context layout of HTS voices built
with Festival (53 fields, its phrase fields written h1=h2@h3=h4|h5);
ENGINE_TEMPLATE is the engine's HTS English layout (the same fields, the
phrase fields written h1=h2^h3=h4|h5). The two label sets also differ in
their values:

- phones (p1-p5, and the syllable's vowel b16): the engine's edge silence
  `sil` is the voice's `pau` (Festival writes `pau` at the edges and
  between phrases), the engine's `axr` (which it writes for every r-coloured
  vowel) is the voice's `er` (Festival's lexicon writes `er`, stressed or
  not), and the engine's `xx` (no phoneme) is the voice's `x`; every other
  engine phone has the voice's name, and the voice's phones the engine never
  writes (`dx`, `nx`, `hv`, `el`, `em`, `en`, `ix`, `axr`, `h#`, `brth`)
  give tests that are never true;
- "no such unit" fields: the engine writes `xx` everywhere; the voice's
  labels hold `0` in the syllable, word and phrase fields of a missing
  neighbour (a1-a3, c1-c3, d1-d2, f1-f2, g1-g2, i1-i2) and `x` elsewhere.

`to_voice_label` applies that map to a whole engine label line (the labels
the HTS engine is given in the tests); a rewritten question is true on an
engine label exactly when the original question is true on the mapped
label (the preimage of every field test under the map).
"""

import re

import label_layouts

VOICE_TEMPLATE = (
    "*^*-*+*=*@*_*/A:*_*_*/B:*-*-*@*-*&*-*#*-*$*-*!*-*;*-*|*/C:*+*+*/D:*_*"
    "/E:*+*@*+*&*+*#*+*/F:*_*/G:*_*/H:*=*@*=*|*/I:*=*/J:*+*-*")
ENGINE_TEMPLATE = (
    "*^*-*+*=*@*_*/A:*_*_*/B:*-*-*@*-*&*-*#*-*$*-*!*-*;*-*|*/C:*+*+*/D:*_*"
    "/E:*+*@*+*&*+*#*+*/F:*_*/G:*_*/H:*=*^*=*|*/I:*=*/J:*+*-*")

FIELD_COUNTS = [("p", 7), ("a", 3), ("b", 16), ("c", 3), ("d", 2), ("e", 8), ("f", 2), ("g", 2),
                ("h", 5), ("i", 2), ("j", 3)]
NAMES = [f"{letter}{n}" for letter, count in FIELD_COUNTS for n in range(1, count + 1)]

VOICE = label_layouts.Layout(VOICE_TEMPLATE, NAMES)
ENGINE = label_layouts.Layout(ENGINE_TEMPLATE, NAMES)

PHONE_FIELDS = {"p1", "p2", "p3", "p4", "p5"}
ZERO_FIELDS = {"a1", "a2", "a3", "c1", "c2", "c3", "d1", "d2", "f1", "f2", "g1", "g2", "i1", "i2"}
# Engine phone -> voice phone, where the two name one sound differently.
PHONE_MAP = {"sil": "pau", "axr": "er", "xx": "x"}
ENGINE_VOWELS = ["aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "ey", "ih", "iy", "ow", "oy", "uh", "uw"]
ENGINE_PHONES = ENGINE_VOWELS + ["b", "ch", "d", "dh", "f", "g", "hh", "jh", "k", "l", "m", "n", "ng", "p", "r", "s",
                                 "sh", "t", "th", "v", "w", "y", "z", "zh"]
# The values the engine writes in the phone fields and in the vowel field.
ENGINE_VALUES = {"p": set(ENGINE_PHONES) | {"sil", "pau", "xx"}, "b16": set(ENGINE_VOWELS) | {"novowel", "xx"}}
# Fields whose values are words, not numbers.
WORD_FIELDS = PHONE_FIELDS | {"b16", "d1", "e1", "f1", "h5"}

VALUE = re.compile(r"([A-Za-z0-9?]+|h#|[A-Z?]-[A-Z?]%)$")
NUMBER_DOMAIN = ["xx"] + [str(n) for n in range(0, 1000)]


class UnmappedField(Exception):
    def __init__(self, question, field):
        super().__init__(f"question {question} tests part of the word field {field}, which the rewriting cannot map")
        self.question = question
        self.field = field


def to_voice_value(field, value):
    """The voice's value of an engine field value."""
    if field in PHONE_FIELDS:
        return PHONE_MAP.get(value, value)
    if field == "b16":
        return PHONE_MAP.get(value, value) if value != "sil" else value
    if value == "xx":
        return "0" if field in ZERO_FIELDS else "x"
    return value


def to_voice_label(line):
    """An engine English label line in the voice's layout and values."""
    values = ENGINE.split(line)
    text = ""
    for j, value in enumerate(values):
        text += VOICE.delimiters[j] + to_voice_value(NAMES[j], value)
    return text + VOICE.delimiters[len(values)]


def value_matches(value_glob, value):
    return len(value_glob) == len(value) and all(g == "?" or g == c for g, c in zip(value_glob, value))


def value_test(value_glob, kind, value):
    if kind == "^":
        return len(value) >= len(value_glob) and value_matches(value_glob, value[:len(value_glob)])
    if kind == "$":
        return len(value) >= len(value_glob) and value_matches(value_glob, value[len(value) - len(value_glob):])
    return value_matches(value_glob, value)


def locate(pattern):
    """The (field, value, kind) tests of the voice's layout one pattern can make (see
    question_rewriter.locate); a pattern that fits two fields tests either."""
    found = _locate(pattern, False)
    return found if found else _locate(pattern, True)


def _locate(pattern, partial):
    open_start = pattern.startswith("*")
    open_end = pattern.endswith("*") and len(pattern) > 1
    core = pattern[1 if open_start else 0:len(pattern) - 1 if open_end else len(pattern)]
    if "*" in core:
        raise ValueError(f"pattern {pattern} has a wildcard inside its text")
    found = []
    n = len(VOICE)
    for j in range(n):
        left = VOICE.delimiters[j]
        right = VOICE.delimiters[j + 1]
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
                if not VALUE.match(value):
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
                found.append((NAMES[j], value, kind))
    return sorted(set(found))


def engine_pattern(field, value):
    """An engine pattern that fixes one field: anchored at its category's opening delimiter, so that
    it is read at that field alone (the phone fields in their usual short forms)."""
    j = ENGINE.index[field]
    if field in PHONE_FIELDS or field in ("p6", "p7"):
        return ENGINE.pattern({field: value})
    start = j
    while not ENGINE.delimiters[start].startswith("/"):
        start -= 1
    text = "*" + ENGINE.delimiters[start]
    for k in range(start, j + 1):
        if k > start:
            text += ENGINE.delimiters[k]
        text += value if k == j else "*"
    if j + 1 < len(NAMES):
        text += ENGINE.delimiters[j + 1] + "*"
    return text


def preimage(question, field, value, kind):
    """The engine values of a field whose voice value passes one field test."""
    if kind == "=" and "?" not in value:
        candidates = [value] + [u for u in ("xx", "sil", "axr") if u != value]
        values = [u for u in candidates if to_voice_value(field, u) == value]
        known = ENGINE_VALUES.get("p" if field in PHONE_FIELDS else field)
        if field not in WORD_FIELDS:
            # A number field holds a number or xx.
            return [u for u in values if u == "xx" or u.isdigit()]
        return [u for u in values if known is None or u in known]
    if field in WORD_FIELDS:
        raise UnmappedField(question, field)
    return [v for v in NUMBER_DOMAIN if value_test(value, kind, to_voice_value(field, v))]


def rewrite_question(name, patterns):
    """The engine patterns of a question (empty when it can never be true)."""
    result = []
    for pattern in patterns:
        for field, value, kind in locate(pattern):
            for engine_value in preimage(name, field, value, kind):
                rewritten = engine_pattern(field, engine_value)
                if rewritten not in result:
                    result.append(rewritten)
    return result
