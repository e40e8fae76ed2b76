"""Reads a plain HTS voice file (HTS_VOICE_VERSION 1.0): its text header,
the data ranges it lists, the MLPG windows, the pdfs and the decision trees.

Every inconsistency raises VoiceError with a message that says what is wrong.
"""

import re
import struct

import numpy as np


class VoiceError(Exception):
    pass


class Tree:
    """One decision tree: the state it serves (2..N+1) and its nodes.

    nodes maps a node id to (question name, no child, yes child); a child is
    an int (another node) or a str (a leaf name). A tree of one leaf has no
    nodes and root is that leaf's name.
    """

    def __init__(self, state, nodes, root):
        self.state = state
        self.nodes = nodes
        self.root = root


def leaf_index(name):
    """The 0-based pdf index of a leaf name ("mcp_s2_5" gives 4)."""
    m = re.search(r"(\d+)$", name)
    if not m or int(m.group(1)) == 0:
        raise VoiceError(f"leaf name {name!r} does not end in a pdf number")
    return int(m.group(1)) - 1


def parse_tree_text(text, where):
    """The QS questions ({name: [patterns]}, in order) and trees of a tree section."""
    questions = {}
    trees = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        i += 1
        if not line:
            continue
        if line.startswith("QS "):
            m = re.match(r"QS\s+(\S+)\s+\{(.*)\}\s*$", line)
            if not m:
                raise VoiceError(f"{where}: unreadable question line {line!r}")
            patterns = re.findall(r'"([^"]*)"', m.group(2))
            if not patterns:
                patterns = [p.strip() for p in m.group(2).split(",") if p.strip()]
            questions[m.group(1)] = patterns
            continue
        m = re.match(r"\{\*\}\[(\d+)\]$", line)
        if not m:
            raise VoiceError(f"{where}: unexpected line {line!r}")
        state = int(m.group(1))
        # Either a single leaf, or a block of nodes in braces.
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i >= len(lines):
            raise VoiceError(f"{where}: tree {state} is cut short")
        body = lines[i].strip()
        i += 1
        if body != "{":
            trees.append(Tree(state, {}, body.strip('"')))
            continue
        nodes = {}
        order = []
        while True:
            if i >= len(lines):
                raise VoiceError(f"{where}: tree {state} has no closing brace")
            node_line = lines[i].strip()
            i += 1
            if node_line == "}":
                break
            if not node_line:
                continue
            parts = node_line.split()
            if len(parts) != 4:
                raise VoiceError(f"{where}: unreadable node line {node_line!r}")

            def child(token):
                return token.strip('"') if token.startswith('"') else int(token)

            node_id = int(parts[0])
            if parts[1] not in questions:
                raise VoiceError(f"{where}: node {node_id} asks the unknown question {parts[1]}")
            nodes[node_id] = (parts[1], child(parts[2]), child(parts[3]))
            order.append(node_id)
        if not order:
            raise VoiceError(f"{where}: tree {state} has no nodes")
        trees.append(Tree(state, nodes, order[0]))
    return questions, trees


class HtsVoice:
    def __init__(self, data):
        marker = data.find(b"[DATA]\n")
        if marker < 0:
            raise VoiceError("the file has no [DATA] section; it is not an HTS voice")
        try:
            header = data[:marker].decode("utf-8")
        except UnicodeDecodeError as error:
            raise VoiceError(f"the header is not text: {error}") from None
        self.body = data[marker + len(b"[DATA]\n"):]
        self.size = len(data)
        self.sections = {}
        section = None
        for line in header.split("\n"):
            line = line.strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                self.sections[section] = {}
                continue
            if section is None or ":" not in line:
                raise VoiceError(f"unreadable header line {line!r}")
            key, value = line.split(":", 1)
            self.sections[section][key] = value
        for name in ("GLOBAL", "STREAM", "POSITION"):
            if name not in self.sections:
                raise VoiceError(f"the header has no [{name}] section")
        g = self.sections["GLOBAL"]
        if g.get("HTS_VOICE_VERSION") != "1.0":
            raise VoiceError(f"HTS_VOICE_VERSION {g.get('HTS_VOICE_VERSION')!r} is not 1.0")
        self.format = g.get("FULLCONTEXT_FORMAT", "")
        self.sampling_frequency = self._int(g, "SAMPLING_FREQUENCY")
        self.frame_period = self._int(g, "FRAME_PERIOD")
        self.num_states = self._int(g, "NUM_STATES")
        self.stream_types = [s for s in g.get("STREAM_TYPE", "").split(",") if s]
        if self._int(g, "NUM_STREAMS") != len(self.stream_types):
            raise VoiceError("NUM_STREAMS does not match STREAM_TYPE")
        s = self.sections["STREAM"]
        self.streams = {}
        for t in self.stream_types:
            self.streams[t] = {
                "vector_length": self._int(s, f"VECTOR_LENGTH[{t}]"),
                "is_msd": self._int(s, f"IS_MSD[{t}]") == 1,
                "num_windows": self._int(s, f"NUM_WINDOWS[{t}]"),
                "use_gv": self._int(s, f"USE_GV[{t}]", 0) == 1,
                "option": s.get(f"OPTION[{t}]", ""),
            }

    @staticmethod
    def _int(section, key, default=None):
        if key not in section:
            if default is not None:
                return default
            raise VoiceError(f"the header lacks {key}")
        try:
            return int(section[key])
        except ValueError:
            raise VoiceError(f"{key} is not a number: {section[key]!r}") from None

    def ranges(self, key):
        text = self.sections["POSITION"].get(key)
        if text is None:
            raise VoiceError(f"the header lists no {key}")
        result = []
        for item in text.split(","):
            m = re.match(r"(\d+)-(\d+)$", item.strip())
            if not m:
                raise VoiceError(f"{key}: unreadable range {item!r}")
            begin, end = int(m.group(1)), int(m.group(2))
            if end < begin or end >= len(self.body):
                raise VoiceError(f"{key}: range {item} lies outside the file's {len(self.body)} data bytes "
                                 "(the file is short)")
            result.append(self.body[begin:end + 1])
        return result

    def one_range(self, key):
        r = self.ranges(key)
        if len(r) != 1:
            raise VoiceError(f"{key} lists {len(r)} ranges, not one")
        return r[0]

    def raw(self, key):
        return self.one_range(key)

    def windows(self, stream):
        result = []
        for block in self.ranges(f"STREAM_WIN[{stream}]"):
            numbers = block.decode().split()
            try:
                count = int(numbers[0])
                coefficients = [float(x) for x in numbers[1:]]
            except (ValueError, IndexError):
                raise VoiceError(f"STREAM_WIN[{stream}]: unreadable window {block!r}") from None
            if count != len(coefficients):
                raise VoiceError(f"STREAM_WIN[{stream}]: window {block!r} has the wrong count")
            result.append(coefficients)
        return result

    def trees(self, key):
        return parse_tree_text(self.one_range(key).decode(), key)

    def pdfs(self, key, tree_count, vector_length, num_windows, is_msd):
        """A list, one per tree, of float32 arrays [pdf count, 2 * length * windows (+ 1)]."""
        block = self.one_range(key)
        if len(block) < 4 * tree_count:
            raise VoiceError(f"{key} is shorter than its pdf counts")
        counts = struct.unpack(f"<{tree_count}i", block[:4 * tree_count])
        width = 2 * vector_length * num_windows + (1 if is_msd else 0)
        expected = 4 * tree_count + 4 * width * sum(counts)
        if any(c <= 0 for c in counts) or len(block) != expected:
            raise VoiceError(f"{key} holds {len(block)} bytes; its counts {list(counts)} need {expected}")
        values = np.frombuffer(block, dtype="<f4", offset=4 * tree_count)
        result = []
        offset = 0
        for c in counts:
            result.append(values[offset:offset + c * width].reshape(c, width).copy())
            offset += c * width
        return result
