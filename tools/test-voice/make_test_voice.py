#!/usr/bin/python3
"""Writes the parts of a small synthetic Japanese neural voice.

Usage: make_test_voice.py OUTDIR [--styles N]

--styles N gives the voice N speaking styles (default 1): N emotion code
dimensions with one unit code per style, and the CNN inputs widened to
match (their weights stay 0, so every style sounds the same).

The voice runs at 48 kHz with 240-sample frames and five states, reads
labels in the 144-field layout, and speaks ja_JP. Its networks (python3-onnx,
float32, fixed shapes) are affine maps y = x W + b whose outputs are simple
known functions of their inputs:

  ja_JP_UNIQUE_CTXNN  6 -> 4     fixed mixing of the two language questions
                                 (it reads the state and phoneme context of
                                 its own question file, whose phoneme context
                                 begins with them)
  FFNN                4 -> 8     fixed mixing of the context network output
  CNN1               12 -> 2     a flat pitch and power: LF0 = ln 200 (200 Hz
                                 on every frame), MGC c0 = C0
  CNN2               14 -> 41    a flat spectrum: MGC c1..c19 = 0, and a fully
                                 voiced aperiodicity: 11 band strengths 1,
                                 11 band delays 0
  DURNN               4 -> 12    fixed state durations 2, 3, 4, 3, 2 with
                                 variance 1, the phoneme duration 14 with
                                 variance 1

The acoustic features are LF0 (1), MGC (20) and BAP (22): CNN1 yields LF0
and the power coefficient c0, CNN2 the rest of MGC and the aperiodicity.
FFNN reads the outputs of the context networks (there is no common one);
CNN1 reads FFNN's output with the frame context and the log-F0 and emotion
conditioning (8 + 4), CNN2 the same after CNN1's output (8 + 2 + 4); the
duration network reads the four phoneme questions.
CNN segments are 240 frames (above 200, a multiple of CNN_MIN_FRAMES 8).
Besides the parts it writes W and b of every network as NAME.w.npy and
NAME.b.npy, for checks with numpy. The HMM voice set of the language holds
no voices (a voice-set block of one zero byte).
"""

import math
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = [helper.make_opsetid("", 13)]

QUESTIONS = """# frame context
Pos_Percent_C-Frame_in_Phone(Fw) MIN=0 MAX=100
Pos_C-Frame_in_Phone(Fw) MIN=0 MAX=200
# state context
Pos_C-State_in_Phone(Fw) MIN=2 MAX=6
Pos_C-State_in_Phone(Bw) MIN=2 MAX=6
# phoneme context
C-Silence {*-pau+*,*-sil+*}
C-Vowel {*-a+*,*-i+*,*-u+*,*-e+*,*-o+*}
C-Nasal {*-N+*,*-m+*,*-n+*}
C-Mora_in_AP {*/SYC8:%d/SYC9:*} MIN=0 MAX=20
"""

# Laid out like the main questions, frame, state and phoneme context, since
# the context network reads the same label columns.
LANGUAGE_QUESTIONS = """# frame context
Pos_Percent_C-Frame_in_Phone(Fw) MIN=0 MAX=100
Pos_C-Frame_in_Phone(Fw) MIN=0 MAX=200
# state context
Pos_C-State_in_Phone(Fw) MIN=2 MAX=6
Pos_C-State_in_Phone(Bw) MIN=2 MAX=6
# phoneme context
C-Voiced {*-a+*,*-i+*,*-u+*,*-e+*,*-o+*,*-N+*}
C-Plosive {*-k+*,*-t+*,*-p+*}
C-Silence {*-pau+*,*-sil+*}
C-Nasal {*-N+*,*-m+*,*-n+*}
"""

SETTINGS = {
    "MAJOR_VERSION": "1",
    "MINOR_VERSION": "1",
    "RUNTIME_TYPE": "onnxruntime",
    "SAMPLING_FREQUENCY": "48000",
    "FRAME_PERIOD": "240",
    "NUM_STATES": "5",
    "LANGUAGE": "ja_JP",
    "CNN_MIN_FRAMES": "8",
    "FRAME_CONTEXT_DIMENSIONS": "2",
    "STATE_CONTEXT_DIMENSIONS": "2",
    "PHONEME_CONTEXT_DIMENSIONS": "4",
    "LF0_CONTEXT_DIMENSIONS": "1",
    "EMOTION_CONTEXT_DIMENSIONS": "1",
    "EMOTION_CODE": "1",
    "ACOUSTIC_FEATURES": "LF0,MGC,BAP",
    "ACOUSTIC_FEATURE_DIMENSIONS": "1,20,22",
    "EXCITATION_TYPE": "mixed",
    "ALPHA": "0.55",
    "ja_JP_UNIQUE_CTXNN_NUM_INPUT_DIMENSIONS": "6",
    "ja_JP_UNIQUE_CTXNN_NUM_OUTPUT_DIMENSIONS": "4",
    "ja_JP_UNIQUE_CTXNN_SEGMENT_LENGTH": "50",
    "FFNN_NUM_INPUT_DIMENSIONS": "4",
    "FFNN_NUM_OUTPUT_DIMENSIONS": "8",
    "FFNN_SEGMENT_LENGTH": "100",
    "CNN1_NUM_INPUT_DIMENSIONS": "12",
    "CNN1_NUM_OUTPUT_DIMENSIONS": "2",
    "CNN1_SEGMENT_LENGTH": "240",
    "CNN2_NUM_INPUT_DIMENSIONS": "14",
    "CNN2_NUM_OUTPUT_DIMENSIONS": "41",
    "CNN2_SEGMENT_LENGTH": "240",
    "DURNN_NUM_INPUT_DIMENSIONS": "4",
    "DURNN_NUM_OUTPUT_DIMENSIONS": "12",
    "DURNN_SEGMENT_LENGTH": "50",
}


def affine(name, segment, w, b):
    """y[segment, out] = x[segment, in] W + b as an ONNX model."""
    w = w.astype(np.float32)
    b = b.astype(np.float32)
    graph = helper.make_graph(
        [helper.make_node("MatMul", ["x", "w"], ["xw"]), helper.make_node("Add", ["xw", "b"], ["y"])],
        name,
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [segment, w.shape[0]])],
        [helper.make_tensor_value_info("y", TensorProto.FLOAT, [segment, w.shape[1]])],
        [numpy_helper.from_array(w, "w"), numpy_helper.from_array(b, "b")],
    )
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="plloquen2-test-voice")
    model.ir_version = 8
    onnx.checker.check_model(model)
    return model, w, b


# The voice's design, for the tests that check what it says.
LOG_F0 = math.log(200.0)
C0 = 6.7
STATE_DURATIONS = [2.0, 3.0, 4.0, 3.0, 2.0]


def with_styles(settings, styles):
    """The settings of a voice with `styles` emotion codes."""
    settings = dict(settings)
    settings["EMOTION_CONTEXT_DIMENSIONS"] = str(styles)
    settings["EMOTION_CODE"] = ";".join(
        ",".join("1" if j == i else "0" for j in range(styles)) for i in range(styles))
    settings["CNN1_NUM_INPUT_DIMENSIONS"] = str(11 + styles)
    settings["CNN2_NUM_INPUT_DIMENSIONS"] = str(13 + styles)
    return settings


def networks(styles=1):
    rng = np.random.default_rng(20261226)
    # Only the two language questions (inputs 2 and 3) are mixed.
    unique_w = np.zeros((6, 4))
    unique_w[2:4] = rng.uniform(-0.5, 0.5, (2, 4))
    ffnn_w = rng.uniform(-0.1, 0.1, (4, 8))
    cnn1_b = np.array([LOG_F0, C0])
    cnn2_b = np.concatenate([np.zeros(19), np.ones(11), np.zeros(11)])
    durnn_b = np.array(STATE_DURATIONS + [1.0] * 5 + [sum(STATE_DURATIONS), 1.0])
    return {
        "ja_JP_UNIQUE_CTXNN": affine("unique_ctxnn", 50, unique_w, np.zeros(4)),
        "FFNN": affine("ffnn", 100, ffnn_w, np.zeros(8)),
        "CNN1": affine("cnn1", 240, np.zeros((11 + styles, 2)), cnn1_b),
        "CNN2": affine("cnn2", 240, np.zeros((13 + styles, 41)), cnn2_b),
        "DURNN": affine("durnn", 50, np.zeros((4, 12)), durnn_b),
    }


def main(outdir, styles=1):
    os.makedirs(outdir, exist_ok=True)
    settings = with_styles(SETTINGS, styles) if styles != 1 else SETTINGS
    with open(os.path.join(outdir, "settings.txt"), "w", encoding="utf-8") as f:
        f.write("# synthetic Japanese test voice\n")
        for key, value in settings.items():
            f.write(f"{key}={value}\n")
    with open(os.path.join(outdir, "questions.txt"), "w", encoding="utf-8") as f:
        f.write(QUESTIONS)
    with open(os.path.join(outdir, "questions_ja_JP.txt"), "w", encoding="utf-8") as f:
        f.write(LANGUAGE_QUESTIONS)
    with open(os.path.join(outdir, "questions_common.txt"), "w", encoding="utf-8") as f:
        f.write("")
    for name, (model, w, b) in networks(styles).items():
        onnx.save(model, os.path.join(outdir, name + ".onnx"))
        np.save(os.path.join(outdir, name + ".w.npy"), w)
        np.save(os.path.join(outdir, name + ".b.npy"), b)
    with open(os.path.join(outdir, "hmm_ja_JP.bin"), "wb") as f:
        f.write(bytes([0]))


if __name__ == "__main__":
    args = sys.argv[1:]
    count = 1
    if len(args) == 3 and args[1] == "--styles" and args[2].isdigit() and int(args[2]) >= 1:
        count = int(args[2])
        args = args[:1]
    if len(args) != 1:
        sys.exit(__doc__)
    main(args[0], count)
