#!/usr/bin/python3
"""Converts a plain HTS voice, Japanese or English, into the parts of a
neural voice of the engine (the voice packer's input).

Usage: convert_hts_voice.py VOICE OUTDIR [--no-frame-context]
       convert_hts_voice.py --questions VOICE
           prints, one question a line, its name, its original patterns and its
           rewritten patterns (tab-separated lists joined by spaces)
       convert_hts_voice.py --voice-labels
           reads the engine's HTS English labels from standard input and prints
           them as the English HTS voice's labels (english_labels.to_voice_label)

The parts: settings.txt, questions.txt (one frame, five state and one
feature per question of the spectrum and pitch trees), FFNN.onnx, CNN1.onnx,
CNN2.onnx (onnx_graphs.py) and hmm.bin, a voice-set block of one plain HMM
voice that times the voice: its questions rewritten for the engine's labels,
its trees without the questions that can never be true, every state-duration
mean rounded as the HTS engine rounds it at speed 1 (max(1, floor(m + 0.5))),
a phoneme-duration model over the same tree (the sums of the state means and
variances) and the LPF stream. --no-frame-context writes the variant without
the frame-context column.

An English voice (HTS_TTS_ENG) has the streams MCP and LF0: its questions
are rewritten onto the engine's HTS English labels (english_labels.py), its
GV is not carried (the trajectories are those of the HTS engine with GV
off), the excitation bands it lacks are fully voiced in voiced frames (the
HTS engine's pulse excitation), and its timing voice carries one neutral
stream in place of LPF. --questions prints the English questions the same
way.

The voice is refused, with a message and nothing written, when its format is
neither HTS_TTS_JPN nor HTS_TTS_ENG, its streams are not MCP (mel-cepstrum,
gamma 0), LF0 (MSD) and LPF (MCP and LF0 for English), a stream's windows
are not static, delta and delta-delta (or the LPF stream's one static
window), GV is on in a Japanese voice, a question asks a field the engine's
labels do not carry, or the file is short or inconsistent. The output folder
is written as a temporary folder renamed at the end.
"""

import os
import shutil
import struct
import sys
import tempfile

import numpy as np

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import english_labels  # noqa: E402
import hts_voice  # noqa: E402
import onnx_graphs  # noqa: E402
import question_rewriter  # noqa: E402
from hts_voice import VoiceError  # noqa: E402

FFNN_SEGMENT = 100
CNN_SEGMENT = 600
CNN_MIN_FRAMES = 8
BAND_EDGES = [1, 2, 3, 4, 5, 6, 8, 10, 12, 16]  # band edges in 48ths of the sampling rate
BAND_COUNT = 11
FRAME_QUESTION = "Pos_C-Frame_in_Phone(Fw) MIN=0 MAX=200"


# ---------------------------------------------------------------- checks

def check_voice(voice):
    """The MCP stream's all-pass constant, after the checks of what the conversion can carry."""
    english = voice.format == "HTS_TTS_ENG"
    if voice.format not in ("HTS_TTS_JPN", "HTS_TTS_ENG"):
        raise VoiceError(f"FULLCONTEXT_FORMAT is {voice.format!r}, neither HTS_TTS_JPN nor HTS_TTS_ENG")
    expected = ["MCP", "LF0"] if english else ["MCP", "LF0", "LPF"]
    if voice.stream_types != expected:
        raise VoiceError(f"the streams are {','.join(voice.stream_types)}, not {','.join(expected)}")
    if not english:
        for name, stream in voice.streams.items():
            if stream["use_gv"]:
                raise VoiceError(f"stream {name} uses GV, which the conversion cannot carry")
    mcp, lf0 = voice.streams["MCP"], voice.streams["LF0"]
    options = dict(item.split("=", 1) for item in mcp["option"].split(",") if "=" in item)
    if float(options.get("GAMMA", "0")) != 0.0:
        raise VoiceError(f"stream MCP has GAMMA={options['GAMMA']}; only mel-cepstra (gamma 0) are converted")
    if mcp["is_msd"] or not lf0["is_msd"] or (not english and voice.streams["LPF"]["is_msd"]):
        raise VoiceError("stream LF0 must be the only multi-space (MSD) stream")
    if lf0["vector_length"] != 1:
        raise VoiceError(f"stream LF0 has {lf0['vector_length']} values, not 1")
    for name in ("MCP", "LF0"):
        windows = voice.windows(name)
        if len(windows) != 3 or len(windows[0]) != 1 or windows[0][0] != 1.0 or \
                len(windows[1]) != 3 or len(windows[2]) != 3 or voice.streams[name]["num_windows"] != 3:
            raise VoiceError(f"stream {name}'s windows {windows} are not static, delta and delta-delta")
    if not english and (voice.windows("LPF") != [[1.0]] or voice.streams["LPF"]["num_windows"] != 1):
        raise VoiceError("stream LPF must have one static window")
    return float(options.get("ALPHA", "0.55"))


# ---------------------------------------------------------------- trees

def rewritten_questions(sections, rewriter=question_rewriter):
    """{name: rewritten patterns} for every question of the given tree sections (never-true ones empty)."""
    result = {}
    originals = {}
    for index, (questions, trees) in enumerate(sections):
        used = {node[0] for tree in trees for node in tree.nodes.values()}
        renamed = {}
        for name in sorted(used):
            patterns = questions[name]
            if name in originals and originals[name] != patterns:
                # A name the tree sections define differently (the English voice's trees do) is
                # kept apart by the number of its section.
                renamed[name] = f"{name}_{index}"
                name = renamed[name]
                if name in originals:
                    raise VoiceError(f"question {name} differs between the trees")
            originals[name] = patterns
            try:
                result[name] = rewriter.rewrite_question(name, patterns)
            except rewriter.UnmappedField as error:
                raise VoiceError(str(error)) from None
            except ValueError as error:
                raise VoiceError(f"question {name}: {error}") from None
        for tree in trees:
            tree.nodes = {k: (renamed.get(q, q), no, yes) for k, (q, no, yes) in tree.nodes.items()}
    return result, originals


def prune(tree, rewritten):
    """The tree as nested (question, no, yes) tuples with leaf names, nodes of never-true questions
    replaced by their no-child."""
    def walk(child, depth=0):
        if isinstance(child, str):
            return child
        if child not in tree.nodes:
            raise VoiceError(f"tree {tree.state} refers to the missing node {child}")
        if depth > 10000:
            raise VoiceError(f"tree {tree.state} has a loop")
        question, no, yes = tree.nodes[child]
        if not rewritten[question]:
            return walk(no, depth + 1)
        return (question, walk(no, depth + 1), walk(yes, depth + 1))
    return walk(tree.root) if tree.nodes else tree.root


def tree_text(state, root):
    """An HTS tree section entry for a pruned tree, nodes numbered 0, -1, -2, ... in preorder."""
    if isinstance(root, str):
        return f"{{*}}[{state}]\n   \"{root}\"\n"
    lines = []
    ids = {}

    def number(node):
        ids[id(node)] = -len(ids)
        for child in node[1:]:
            if not isinstance(child, str):
                number(child)

    def emit(node):
        def ref(child):
            return f'"{child}"' if isinstance(child, str) else str(ids[id(child)])
        lines.append(f"{ids[id(node)]:>6} {node[0]} {ref(node[1])} {ref(node[2])}")
        for child in node[1:]:
            if not isinstance(child, str):
                emit(child)

    number(root)
    emit(root)
    return f"{{*}}[{state}]\n{{\n" + "\n".join(lines) + "\n}\n"


def qs_text(names, rewritten):
    return "".join(f"QS {name} {{ {','.join(chr(34) + p + chr(34) for p in rewritten[name])} }}\n"
                   for name in names)


def used_questions(root, into):
    if isinstance(root, str):
        return
    if root[0] not in into:
        into.append(root[0])
    used_questions(root[1], into)
    used_questions(root[2], into)


def leaves(root, into):
    if isinstance(root, str):
        into.append(root)
    else:
        leaves(root[1], into)
        leaves(root[2], into)


# ---------------------------------------------------------------- parts

def band_voicing(lpf_mean):
    """The LPF filter's mean amplitude gain in each excitation band (edges in 48ths of the sampling
    rate, as the engine's band filters), then zero band delays."""
    taps = np.asarray(lpf_mean, dtype=np.float64)
    freqs = np.linspace(0.0, 0.5, 4097)
    n = np.arange(len(taps))
    gain = np.abs(np.exp(-2j * np.pi * np.outer(freqs, n)) @ taps)
    edges = [0.0] + [e / 48.0 for e in BAND_EDGES] + [0.5]
    strengths = []
    for k in range(BAND_COUNT):
        inside = (freqs >= edges[k]) & (freqs <= edges[k + 1])
        strengths.append(float(np.clip(gain[inside].mean(), 0.0, 1.0)))
    return np.array(strengths + [0.0] * BAND_COUNT)


def pdf_block(counts, rows):
    return struct.pack(f"<{len(counts)}I", *counts) + np.asarray(rows, dtype="<f4").tobytes()


def hmm_voice_file(voice, duration_text, duration_pdfs, phoneme_pdfs, stream):
    """A voice-set block of one plain HMM voice: durations, phoneme durations and one stream
    (name, vector length, tree text, pdf block)."""
    name, order, tree, block = stream
    ranges = [
        ("DURATION_PDF", duration_pdfs),
        ("DURATION_TREE", duration_text.encode()),
        ("PDURATION_PDF", phoneme_pdfs),
        ("PDURATION_TREE", duration_text.encode()),
        (f"STREAM_WIN[{name}]", b"1 1.0\n"),
        (f"STREAM_PDF[{name}]", block),
        (f"STREAM_TREE[{name}]", tree.encode()),
    ]
    text = "[GLOBAL]\n"
    for line in ["HTS_VOICE_VERSION:1.0", f"SAMPLING_FREQUENCY:{voice.sampling_frequency}",
                 f"FRAME_PERIOD:{voice.frame_period}", f"NUM_STATES:{voice.num_states}", "NUM_STREAMS:1",
                 f"STREAM_TYPE:{name}", f"FULLCONTEXT_FORMAT:{voice.format}", "FULLCONTEXT_VERSION:1.0",
                 "COMMENT:timing of the converted HTS voice"]:
        text += line + "\n"
    text += (f"[STREAM]\nVECTOR_LENGTH[{name}]:{order}\nIS_MSD[{name}]:0\nNUM_WINDOWS[{name}]:1\n"
             f"USE_GV[{name}]:0\n[POSITION]\n")
    data = b""
    for key, body in ranges:
        text += f"{key}:{len(data)}-{len(data) + len(body) - 1}\n"
        data += body
    text += "[DATA]\n"
    voice_bytes = text.encode() + data
    return struct.pack("<B", 1) + struct.pack("<Q", len(voice_bytes)) + voice_bytes


def settings_text(frame_context, phoneme_questions, alpha, voice, pdf_width, mgc_order, bap_width):
    states = voice.num_states
    settings = [
        ("MAJOR_VERSION", "1"), ("MINOR_VERSION", "1"), ("RUNTIME_TYPE", "onnxruntime"),
        ("SAMPLING_FREQUENCY", str(voice.sampling_frequency)), ("FRAME_PERIOD", str(voice.frame_period)),
        ("NUM_STATES", str(states)), ("CNN_MIN_FRAMES", str(CNN_MIN_FRAMES)),
        ("FRAME_CONTEXT_DIMENSIONS", str(frame_context)), ("STATE_CONTEXT_DIMENSIONS", str(states)),
        ("PHONEME_CONTEXT_DIMENSIONS", str(phoneme_questions)),
        ("ACOUSTIC_FEATURES", "LF0,MGC,BAP"), ("ACOUSTIC_FEATURE_DIMENSIONS", f"2,{mgc_order},{bap_width}"),
        ("GAMMA", "0"), ("ALPHA", f"{alpha:g}"), ("EXCITATION_TYPE", "mixed"),
        ("LF0_VUV_MAJORITY_FILTER_SIZE", "0"),
        ("FFNN_NUM_INPUT_DIMENSIONS", str(states + phoneme_questions)),
        ("FFNN_NUM_OUTPUT_DIMENSIONS", str(pdf_width)), ("FFNN_SEGMENT_LENGTH", str(FFNN_SEGMENT)),
        ("CNN1_NUM_INPUT_DIMENSIONS", str(frame_context + pdf_width)), ("CNN1_NUM_OUTPUT_DIMENSIONS", "3"),
        ("CNN1_SEGMENT_LENGTH", str(CNN_SEGMENT)),
        ("CNN2_NUM_INPUT_DIMENSIONS", str(3 + frame_context + pdf_width)),
        ("CNN2_NUM_OUTPUT_DIMENSIONS", str(mgc_order - 1 + bap_width)),
        ("CNN2_SEGMENT_LENGTH", str(CNN_SEGMENT)),
    ]
    return "# converted from a public HTS voice\n" + "".join(f"{k}={v}\n" for k, v in settings)


def tree_keys(voice):
    """The tree sections the conversion reads: durations, then the streams it carries."""
    return ["DURATION_TREE"] + [f"STREAM_TREE[{name}]" for name in voice.stream_types]


def convert(voice_path, frame_context=1):
    """The parts as {file name: bytes}."""
    try:
        with open(voice_path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise VoiceError(f"cannot read {voice_path}: {error.strerror}") from None
    voice = hts_voice.HtsVoice(data)
    alpha = check_voice(voice)
    english = voice.format == "HTS_TTS_ENG"
    states = voice.num_states
    mcp_order = voice.streams["MCP"]["vector_length"]

    sections = {}
    for key in tree_keys(voice):
        sections[key] = voice.trees(key)
        expected = [2] if key == "DURATION_TREE" else list(range(2, states + 2))
        got = [t.state for t in sections[key][1]]
        if got != expected:
            raise VoiceError(f"{key} serves the states {got}, not {expected}")
    rewritten, _ = rewritten_questions(sections.values(), english_labels if english else question_rewriter)

    # FFNN questions: those the spectrum, pitch and LPF trees still ask, in first-use order.
    pruned = {key: [prune(t, rewritten) for t in sections[key][1]] for key in sections}
    ffnn_questions = []
    for key in tree_keys(voice)[1:]:
        for root in pruned[key]:
            used_questions(root, ffnn_questions)
    feature = {name: states + k for k, name in enumerate(ffnn_questions)}

    # Pdf tables, one row per leaf of every state's tree.
    pdfs = {"MCP": voice.pdfs("STREAM_PDF[MCP]", states, mcp_order, 3, False),
            "LF0": voice.pdfs("STREAM_PDF[LF0]", states, 1, 3, True)}
    if not english:
        lpf_order = voice.streams["LPF"]["vector_length"]
        pdfs["LPF"] = voice.pdfs("STREAM_PDF[LPF]", states, lpf_order, 1, False)
    for name in pdfs:
        key = f"STREAM_TREE[{name}]"
        for s, root in enumerate(pruned[key]):
            names = []
            leaves(root, names)
            if max(hts_voice.leaf_index(n) for n in names) >= len(pdfs[name][s]):
                raise VoiceError(f"{key} tree {s + 2} names a pdf beyond the {len(pdfs[name][s])} of "
                                 f"STREAM_PDF[{name}]")
    mcp_table = np.concatenate([np.hstack([p[:, :3 * mcp_order], 1.0 / p[:, 3 * mcp_order:].astype(np.float64)])
                                for p in pdfs["MCP"]])
    lf0_table = np.concatenate([np.hstack([p[:, :3], 1.0 / p[:, 3:6].astype(np.float64), p[:, 6:7]])
                                for p in pdfs["LF0"]])
    if english:
        # No LPF stream: every band fully voiced (the voiced frames' pulse excitation), no delays.
        bap_table = np.array([[1.0] * BAND_COUNT + [0.0] * BAND_COUNT])
    else:
        bap_table = np.concatenate([np.stack([band_voicing(row[:lpf_order]) for row in p])
                                    for p in pdfs["LPF"]])
    if not np.all(np.isfinite(mcp_table)) or not np.all(np.isfinite(lf0_table)):
        raise VoiceError("a pdf has a zero or non-finite variance")
    offsets = {name: np.cumsum([0] + [len(p) for p in pdfs[name]]) for name in pdfs}

    def as_ensemble(root, offset):
        if isinstance(root, str):
            return float(offset + hts_voice.leaf_index(root))
        return (feature[root[0]], as_ensemble(root[1], offset), as_ensemble(root[2], offset))

    ensembles = []
    for target, name in enumerate(("MCP", "LF0", "LPF")):
        for s in range(states):
            if name in pdfs:
                ensembles.append((target, s, as_ensemble(pruned[f"STREAM_TREE[{name}]"][s], offsets[name][s])))
            else:
                ensembles.append((target, s, 0.0))
    layout = onnx_graphs.PdfLayout(mcp_order, 2 * BAND_COUNT)
    input_width = states + len(ffnn_questions)
    ffnn = onnx_graphs.build_ffnn(FFNN_SEGMENT, input_width, ensembles, [mcp_table, lf0_table, bap_table])
    cnn1 = onnx_graphs.build_cnn1(CNN_SEGMENT, frame_context, layout, voice.windows("LF0"), voice.windows("MCP"))
    cnn2 = onnx_graphs.build_cnn2(CNN_SEGMENT, frame_context, layout, voice.windows("MCP"))

    # The timing voice.
    duration_root = pruned["DURATION_TREE"][0]
    duration_questions = []
    used_questions(duration_root, duration_questions)
    duration_pdfs = voice.pdfs("DURATION_PDF", 1, states, 1, False)[0]
    names = []
    leaves(duration_root, names)
    if max(hts_voice.leaf_index(n) for n in names) >= len(duration_pdfs):
        raise VoiceError("DURATION_TREE names a pdf beyond those of DURATION_PDF")
    means = np.maximum(1.0, np.floor(duration_pdfs[:, :states].astype(np.float64) + 0.5))
    variances = duration_pdfs[:, states:]
    state_rows = np.hstack([means, variances])
    phoneme_rows = np.stack([means.sum(axis=1), variances.astype(np.float64).sum(axis=1)], axis=1)
    duration_text = qs_text(duration_questions, rewritten) + tree_text(2, duration_root)
    if english:
        # One neutral stream: a single pdf (mean 0, variance 1) a state.
        stream = ("MCP", 1, "".join(tree_text(s + 2, f"mcp_s{s + 2}_1") for s in range(states)),
                  pdf_block([1] * states, [[0.0, 1.0]] * states))
    else:
        lpf_questions = []
        for root in pruned["STREAM_TREE[LPF]"]:
            used_questions(root, lpf_questions)
        lpf_text = qs_text(lpf_questions, rewritten) + "".join(
            tree_text(s + 2, root) for s, root in enumerate(pruned["STREAM_TREE[LPF]"]))
        stream = ("LPF", lpf_order, lpf_text, pdf_block([len(p) for p in pdfs["LPF"]], np.concatenate(pdfs["LPF"])))
    hmm = hmm_voice_file(voice, duration_text, pdf_block([len(state_rows)], state_rows),
                         pdf_block([len(phoneme_rows)], phoneme_rows), stream)

    questions = "# frame context\n"
    if frame_context:
        questions += FRAME_QUESTION + "\n"
    questions += "# state context\n"
    questions += "".join(f"Idx_C-State_in_Phone({s + 2}) MIN=0 MAX=1\n" for s in range(states))
    questions += "# phoneme context\n"
    questions += "".join(f"{name} {{{','.join(rewritten[name])}}}\n" for name in ffnn_questions)
    settings = settings_text(frame_context, len(ffnn_questions), alpha, voice, layout.width, mcp_order,
                             2 * BAND_COUNT)
    return {
        "settings.txt": settings.encode(),
        "questions.txt": questions.encode(),
        "FFNN.onnx": ffnn.SerializeToString(),
        "CNN1.onnx": cnn1.SerializeToString(),
        "CNN2.onnx": cnn2.SerializeToString(),
        "hmm.bin": hmm,
    }


def write_parts(parts, outdir):
    """Writes the parts into a temporary folder beside OUTDIR, then puts it in OUTDIR's place."""
    outdir = os.path.abspath(outdir)
    parent = os.path.dirname(outdir)
    os.makedirs(parent, exist_ok=True)
    temporary = tempfile.mkdtemp(prefix=".converting-", dir=parent)
    os.chmod(temporary, 0o755)
    try:
        for name, data in parts.items():
            with open(os.path.join(temporary, name), "wb") as f:
                f.write(data)
        if os.path.isdir(outdir):
            old = tempfile.mkdtemp(prefix=".replaced-", dir=parent)
            os.rename(outdir, os.path.join(old, "parts"))
            os.rename(temporary, outdir)
            shutil.rmtree(old)
        else:
            os.rename(temporary, outdir)
    except BaseException:
        shutil.rmtree(temporary, ignore_errors=True)
        raise


def print_questions(voice_path):
    with open(voice_path, "rb") as f:
        voice = hts_voice.HtsVoice(f.read())
    english = voice.format == "HTS_TTS_ENG"
    sections = [voice.trees(key) for key in tree_keys(voice)]
    rewritten, originals = rewritten_questions(sections, english_labels if english else question_rewriter)
    for name in sorted(originals):
        print(f"{name}\t{' '.join(originals[name])}\t{' '.join(rewritten[name])}")


def main(argv):
    args = argv[1:]
    try:
        if len(args) == 2 and args[0] == "--questions":
            print_questions(args[1])
            return 0
        if args == ["--voice-labels"]:
            for line in sys.stdin.read().splitlines():
                if line.strip():
                    print(english_labels.to_voice_label(line))
            return 0
        frame_context = 1
        if "--no-frame-context" in args:
            args.remove("--no-frame-context")
            frame_context = 0
        if len(args) != 2 or args[0].startswith("--"):
            sys.stderr.write(__doc__)
            return 2
        write_parts(convert(args[0], frame_context), args[1])
        return 0
    except VoiceError as error:
        sys.stderr.write(f"convert_hts_voice: {args[0] if args else ''}: {error}\n")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
