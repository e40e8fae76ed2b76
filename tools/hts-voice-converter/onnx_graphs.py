"""The converted voice's three networks as ONNX graphs.

FFNN looks the pdfs of a state up: the MCP, LF0 and LPF trees of the HTS
voice become one TreeEnsembleRegressor (ai.onnx.ml) over the state
indicators and the 0/1 question features, whose three targets are row
numbers into tables of means, precisions (1/variance), the voiced weight
and the band voicing; Gather picks the rows.

CNN1 and CNN2 generate parameter trajectories from those per-frame pdfs
over one segment (maximum-likelihood generation with static, delta and
delta-delta windows): the banded normal equations are built from shifted
copies of the inputs, then factorised (LDL^T, band width 3) and solved by
two Scan loops, in float64 (CNN1 solves its log F0 and c0 systems side by
side, as the two columns of one). A dynamic term has zero precision where its
window reaches past the segment or touches an unvoiced frame; an unvoiced
frame keeps a unit static term and yields 0.
"""

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSETS = [helper.make_opsetid("", 13), helper.make_opsetid("ai.onnx.ml", 3)]
PRODUCER = "plloquen2-hts-voice-converter"


class GraphBuilder:
    """Collects nodes and constants under unique names."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.nodes = []
        self.initializers = []
        self.constants = {}
        self.count = 0

    def name(self, stem):
        self.count += 1
        return f"{self.prefix}_{stem}_{self.count}"

    def const(self, array, stem="c"):
        """A constant; equal constants are one initializer (a session keeps each one apart)."""
        array = np.asarray(array)
        key = (array.dtype.str, array.shape, array.tobytes())
        if key not in self.constants:
            self.constants[key] = self.name(stem)
            self.initializers.append(numpy_helper.from_array(array, self.constants[key]))
        return self.constants[key]

    def op(self, op_type, inputs, stem=None, domain="", outputs=1, **attributes):
        names = [self.name((stem or op_type.lower()) + "_out") for _ in range(outputs)]
        self.nodes.append(helper.make_node(op_type, inputs, names, name=self.name(op_type), domain=domain,
                                           **attributes))
        return names[0] if outputs == 1 else names

    def columns(self, x, begin, end):
        return self.op("Slice", [x, self.const(np.array([begin], np.int64)), self.const(np.array([end], np.int64)),
                                 self.const(np.array([1], np.int64))], "cols")

    def rows(self, x, begin, end):
        return self.op("Slice", [x, self.const(np.array([begin], np.int64)), self.const(np.array([end], np.int64)),
                                 self.const(np.array([0], np.int64))], "rows")


def model_of(builder, name, inputs, outputs):
    graph = helper.make_graph(builder.nodes, name, inputs, outputs, builder.initializers)
    model = helper.make_model(graph, opset_imports=OPSETS, producer_name=PRODUCER)
    model.ir_version = 8
    onnx.checker.check_model(model)
    return model


# ---------------------------------------------------------------- FFNN

def tree_ensemble_attributes(ensembles):
    """Attributes of a TreeEnsembleRegressor from trees given as
    (target, state column, root) where a root is a nested tuple
    (feature, no subtree, yes subtree) or a leaf value (float)."""
    a = {k: [] for k in ("nodes_treeids", "nodes_nodeids", "nodes_featureids", "nodes_values", "nodes_modes",
                         "nodes_truenodeids", "nodes_falsenodeids", "target_treeids", "target_nodeids",
                         "target_ids", "target_weights")}
    for tree_id, (target, state_column, root) in enumerate(ensembles):
        # The tree's root asks the state indicator; the inactive state adds 0.
        counter = [0]

        def emit(node, node_id):
            if not isinstance(node, tuple):
                a["nodes_treeids"].append(tree_id)
                a["nodes_nodeids"].append(node_id)
                a["nodes_featureids"].append(0)
                a["nodes_values"].append(0.0)
                a["nodes_modes"].append("LEAF")
                a["nodes_truenodeids"].append(0)
                a["nodes_falsenodeids"].append(0)
                a["target_treeids"].append(tree_id)
                a["target_nodeids"].append(node_id)
                a["target_ids"].append(target)
                a["target_weights"].append(float(node))
                return
            feature, no, yes = node
            a["nodes_treeids"].append(tree_id)
            a["nodes_nodeids"].append(node_id)
            a["nodes_featureids"].append(feature)
            a["nodes_values"].append(0.5)
            a["nodes_modes"].append("BRANCH_GT")
            slot = len(a["nodes_truenodeids"])
            a["nodes_truenodeids"].append(-1)
            a["nodes_falsenodeids"].append(-1)
            return slot, no, yes

        # Preorder walk: onnxruntime takes a tree's first listed node as its root.
        stack = [((state_column, 0.0, root), None, None)]
        while stack:
            node, parent_slot, side = stack.pop()
            node_id = counter[0]
            counter[0] += 1
            if parent_slot is not None:
                a["nodes_truenodeids" if side else "nodes_falsenodeids"][parent_slot] = node_id
            result = emit(node, node_id)
            if result is not None:
                slot, no, yes = result
                stack.append((no, slot, False))
                stack.append((yes, slot, True))
    return a


def build_ffnn(segment, input_width, ensembles, tables):
    """FFNN: x [segment, input_width] -> the concatenated table rows."""
    b = GraphBuilder("ffnn")
    attributes = tree_ensemble_attributes(ensembles)
    indices = b.op("TreeEnsembleRegressor", ["x"], "rows", domain="ai.onnx.ml", n_targets=len(tables),
                   aggregate_function="SUM", post_transform="NONE", **attributes)
    indices = b.op("Cast", [indices], "index", to=TensorProto.INT64)
    parts = []
    for target, table in enumerate(tables):
        column = b.op("Gather", [indices, b.const(np.array([target], np.int64), "target")], "column", axis=1)
        column = b.op("Reshape", [column, b.const(np.array([segment], np.int64), "shape")], "flat")
        parts.append(b.op("Gather", [b.const(table.astype(np.float32), "table"), column], "pdf", axis=0))
    b.op("Concat", parts, "y", axis=1)
    b.nodes[-1].output[0] = "y"
    width = sum(t.shape[1] for t in tables)
    return model_of(b, "ffnn", [helper.make_tensor_value_info("x", TensorProto.FLOAT, [segment, input_width])],
                    [helper.make_tensor_value_info("y", TensorProto.FLOAT, [segment, width])])


# ---------------------------------------------------------------- generation

def name_body_outputs(builder, pairs):
    """Makes each value src of the (src, dst) pairs a body output named dst. The node computing a
    value is renamed to give it as dst directly the first time, so a loop step runs no copy for it;
    a body input, or a value already given under another name, is copied by an Identity node."""
    given = {}
    for src, dst in pairs:
        producer = None if src in given else next((node for node in builder.nodes if src in node.output), None)
        if producer is None:
            builder.nodes.append(helper.make_node("Identity", [given.get(src, src)], [dst],
                                                  name=builder.name("Identity")))
            continue
        for node in builder.nodes:
            node.output[:] = [dst if name == src else name for name in node.output]
            node.input[:] = [dst if name == src else name for name in node.input]
        given[src] = dst


def scan_bodies(dims, unroll):
    """The forward (factorisation and forward substitution) and backward Scan bodies, each taking
    unroll frames a step. A step's cost is the runtime's per node and per step, hardly the
    arithmetic, so fewer, longer steps are faster; each frame's values still come out of the same
    operations in the same order. The forward body takes phase j of its inputs as a0_j, a1_j, a2_j,
    b_j (frame unroll * step + j) and gives d_j, l1_j, l2_j, g_j; the backward body takes
    q_j = g_j / d_j, l1_j and l2_j and gives c_j, its steps from the last frames to the first."""
    def vec(name):
        return helper.make_tensor_value_info(name, TensorProto.DOUBLE, [dims])

    fb = GraphBuilder("fwd")
    state = ["d1", "l1", "l21", "g1", "d2", "l22", "g2"]
    d1, l1, l21, g1, d2, l22, g2 = state
    phases = []
    for j in range(unroll):
        a0, a1, a2, bb = f"a0_{j}", f"a1_{j}", f"a2_{j}", f"b_{j}"
        sq = lambda x: fb.op("Mul", [x, x])
        t1 = fb.op("Mul", [sq(l1), d1])
        t2 = fb.op("Mul", [sq(l22), d2])
        d = fb.op("Sub", [fb.op("Sub", [a0, t1]), t2])
        l1n = fb.op("Div", [fb.op("Sub", [a1, fb.op("Mul", [fb.op("Mul", [l1, l21]), d1])]), d])
        l2n = fb.op("Div", [a2, d])
        g = fb.op("Sub", [fb.op("Sub", [bb, fb.op("Mul", [l1, g1])]), fb.op("Mul", [l22, g2])])
        phases.append((d, l1n, l2n, g))
        d1, l1, l21, g1, d2, l22, g2 = d, l1n, l2n, g, d1, l21, g1
    pairs = [(d1, "o_d1"), (l1, "o_l1"), (l21, "o_l21"), (g1, "o_g1"), (d2, "o_d2"), (l22, "o_l22"), (g2, "o_g2")]
    for j, (d, l1n, l2n, g) in enumerate(phases):
        pairs += [(d, f"s_d_{j}"), (l1n, f"s_l1_{j}"), (l2n, f"s_l2_{j}"), (g, f"s_g_{j}")]
    name_body_outputs(fb, pairs)
    inputs = state + [f"{q}_{j}" for q in ("a0", "a1", "a2", "b") for j in range(unroll)]
    forward = helper.make_graph(fb.nodes, "forward", [vec(n) for n in inputs], [vec(dst) for _, dst in pairs])

    bk = GraphBuilder("bwd")
    c1, c2 = "c1", "c2"
    solved = {}
    for j in reversed(range(unroll)):
        c = bk.op("Sub", [bk.op("Sub", [f"q_{j}", bk.op("Mul", [f"l1_{j}", c1])]), bk.op("Mul", [f"l2_{j}", c2])])
        solved[j] = c
        c1, c2 = c, c1
    pairs = [(c1, "o_c1"), (c2, "o_c2")] + [(solved[j], f"s_c_{j}") for j in range(unroll)]
    name_body_outputs(bk, pairs)
    inputs = ["c1", "c2"] + [f"{q}_{j}" for q in ("q", "l1", "l2") for j in range(unroll)]
    backward = helper.make_graph(bk.nodes, "backward", [vec(n) for n in inputs], [vec(dst) for _, dst in pairs])
    return forward, backward


def normal_equations(b, means, precisions, voiced, frames, dims, windows):
    """The three bands and the right-hand side [frames, dims] each (float64) of the normal equations
    of means and precisions [frames, 3 * dims] laid out window by window; voiced is a [frames, 1] 0/1
    tensor or None (every frame voiced)."""
    zero_row = b.const(np.zeros((1, dims)), "zrow")

    def shifted(x, shift):
        """Rows t + shift of x, zero outside the segment."""
        if shift == 0:
            return x
        padded = b.op("Concat", [zero_row, x, zero_row], "pad", axis=0)
        return b.rows(padded, 1 + shift, 1 + shift + frames)

    m = [b.columns(means, i * dims, (i + 1) * dims) for i in range(3)]
    p = [b.columns(precisions, i * dims, (i + 1) * dims) for i in range(3)]
    # A dynamic window counts only where all three frames it reaches lie in
    # the segment and are voiced.
    ones = np.ones((frames, 1))
    inside = ones.copy()
    inside[0] = inside[-1] = 0.0
    if voiced is None:
        bound = b.const(inside, "inside")
    else:
        vpad = b.op("Concat", [b.const(np.zeros((1, 1))), voiced, b.const(np.zeros((1, 1)))], "vpad", axis=0)
        prev = b.rows(vpad, 0, frames)
        nxt = b.rows(vpad, 2, frames + 2)
        bound = b.op("Mul", [b.op("Mul", [prev, voiced]), nxt], "bound")
    p[1] = b.op("Mul", [p[1], bound])
    p[2] = b.op("Mul", [p[2], bound])
    if voiced is not None:
        unvoiced = b.op("Sub", [b.const(ones), voiced], "unvoiced")
        p[0] = b.op("Add", [b.op("Mul", [p[0], voiced]), unvoiced], "p0")
        m[0] = b.op("Mul", [m[0], voiced], "m0")
    u = [b.op("Mul", [p[i], m[i]], "u") for i in range(3)]

    def coefficient(i, k):
        w = windows[i]
        half = len(w) // 2
        return w[k + half] if -half <= k <= half else 0.0

    def weighted_sum(terms):
        total = None
        for scale, tensor in terms:
            if scale == 0.0:
                continue
            term = b.op("Mul", [tensor, b.const(np.array(scale), "w")])
            total = term if total is None else b.op("Add", [total, term])
        return total if total is not None else b.const(np.zeros((frames, dims)))

    a_terms = {0: [], 1: [], 2: []}
    b_terms = []
    for i in range(3):
        for shift in (-1, 0, 1):
            wu = coefficient(i, -shift)
            if wu == 0.0:
                continue
            ps = shifted(p[i], shift)
            b_terms.append((wu, shifted(u[i], shift)))
            for j in range(3):
                wj = coefficient(i, j - shift)
                if wj != 0.0:
                    a_terms[j].append((wu * wj, ps))
    a0 = weighted_sum(a_terms[0])
    last1 = ones.copy()
    last1[-1] = 0.0
    last2 = last1.copy()
    last2[-2] = 0.0
    a1 = b.op("Mul", [weighted_sum(a_terms[1]), b.const(last1)])
    a2 = b.op("Mul", [weighted_sum(a_terms[2]), b.const(last2)])
    rhs = weighted_sum(b_terms)
    return a0, a1, a2, rhs


# Frames a Scan step takes at most. Measured on the voice's 600-frame
# segments: 5 a step make a solve about a fifth faster than one, 10 hardly
# faster than 5, 30 or more slower again; and every node of a loop body
# costs each session a few kilobytes, so 5 keep the sessions smaller.
SCAN_UNROLL = 5


def phases_of(b, x, frames, dims, unroll):
    """The unroll tensors [frames / unroll, dims] of rows j, j + unroll, ... of x [frames, dims]."""
    wide = b.op("Reshape", [x, b.const(np.array([frames // unroll, unroll * dims], np.int64))], "wide")
    return [b.columns(wide, j * dims, (j + 1) * dims) for j in range(unroll)]


def interleaved(b, phases, frames, dims):
    """x [frames, dims] back from its phases (the inverse of phases_of)."""
    wide = b.op("Concat", phases, "wide", axis=1)
    return b.op("Reshape", [wide, b.const(np.array([frames, dims], np.int64))], "tall")


def solve(b, equations, frames, dims):
    """The trajectories [frames, dims] of normal equations (a0, a1, a2, rhs)."""
    unroll = max(k for k in range(1, SCAN_UNROLL + 1) if frames % k == 0)
    forward, backward = scan_bodies(dims, unroll)
    zeros = b.const(np.zeros(dims), "zero")
    scanned = [phase for x in equations for phase in phases_of(b, x, frames, dims, unroll)]
    out = b.op("Scan", [zeros] * 7 + scanned, "fwd", outputs=7 + 4 * unroll, body=forward,
               num_scan_inputs=4 * unroll)[7:]
    d, l1, l2, g = ([out[4 * j + k] for j in range(unroll)] for k in range(4))
    # The backward steps' g / d, divided outside the loop: one division of the
    # whole segment gives each frame the quotient a step would.
    q = [b.op("Div", [g[j], d[j]]) for j in range(unroll)]
    c = b.op("Scan", [zeros, zeros] + q + l1 + l2, "bwd", outputs=2 + unroll, body=backward,
             num_scan_inputs=3 * unroll, scan_input_directions=[1] * (3 * unroll),
             scan_output_directions=[1] * unroll)[2:]
    return interleaved(b, c, frames, dims)


def generate(b, means, precisions, voiced, frames, dims, windows):
    """Trajectories [frames, dims] (float64) from means and precisions [frames, 3 * dims] laid out
    window by window; voiced is a [frames, 1] 0/1 tensor or None (every frame voiced)."""
    return solve(b, normal_equations(b, means, precisions, voiced, frames, dims, windows), frames, dims)


def solve_side_by_side(b, systems, frames):
    """The trajectories of several systems of one dimension each, solved as the columns of one
    system: every operation of the solve works column by column, so each column comes out as it
    would alone, for one pair of Scan loops (whose steps, not their width, cost the time)."""
    stacked = [b.op("Concat", [system[k] for system in systems], "stack", axis=1) for k in range(4)]
    c = solve(b, stacked, frames, len(systems))
    return [b.columns(c, i, i + 1) for i in range(len(systems))]


def build_cnn(name, frames, input_width, output_width, wire):
    """A CNN model; wire(builder, x64) returns the float64 output tensor name."""
    b = GraphBuilder(name.lower())
    x64 = b.op("Cast", ["x"], "x64", to=TensorProto.DOUBLE)
    y64 = wire(b, x64)
    b.nodes.append(helper.make_node("Cast", [y64], ["y"], name=b.name("Cast"), to=TensorProto.FLOAT))
    return model_of(b, name.lower(), [helper.make_tensor_value_info("x", TensorProto.FLOAT, [frames, input_width])],
                    [helper.make_tensor_value_info("y", TensorProto.FLOAT, [frames, output_width])])


class PdfLayout:
    """Column places of the FFNN output row: MCP means and precisions (3 windows each), LF0 means and
    precisions, the voiced weight, the band voicing."""

    def __init__(self, mcp_order, bap_width):
        self.mcp = mcp_order
        self.mcp_mean = 0
        self.mcp_prec = 3 * mcp_order
        self.lf0_mean = 6 * mcp_order
        self.lf0_prec = self.lf0_mean + 3
        self.weight = self.lf0_prec + 3
        self.bap = self.weight + 1
        self.width = self.bap + bap_width


def mcp_columns(b, row, layout, first_dim, dims, offset):
    """MCP means and precisions of dims [first_dim, first_dim + dims), laid out window by window."""
    parts_m, parts_p = [], []
    for i in range(3):
        begin = offset + i * layout.mcp + first_dim
        parts_m.append(b.columns(row, begin, begin + dims))
        begin = offset + layout.mcp_prec + i * layout.mcp + first_dim
        parts_p.append(b.columns(row, begin, begin + dims))
    return b.op("Concat", parts_m, "mm", axis=1), b.op("Concat", parts_p, "mp", axis=1)


def build_cnn1(frames, frame_context, layout, windows_lf0, windows_mcp):
    """CNN1: [frame context | FFNN row] -> [log F0, voicing, c0]."""
    offset = frame_context

    def wire(b, x):
        lf0_m = b.columns(x, offset + layout.lf0_mean, offset + layout.lf0_mean + 3)
        lf0_p = b.columns(x, offset + layout.lf0_prec, offset + layout.lf0_prec + 3)
        weight = b.columns(x, offset + layout.weight, offset + layout.weight + 1)
        voiced = b.op("Cast", [b.op("Greater", [weight, b.const(np.array(0.5))], "isvoiced")], "voiced",
                      to=TensorProto.DOUBLE)
        mm, mp = mcp_columns(b, x, layout, 0, 1, offset)
        lf0, c0 = solve_side_by_side(b, [normal_equations(b, lf0_m, lf0_p, voiced, frames, 1, windows_lf0),
                                         normal_equations(b, mm, mp, None, frames, 1, windows_mcp)],
                                     frames)
        return b.op("Concat", [lf0, voiced, c0], "out", axis=1)

    return build_cnn("CNN1", frames, frame_context + layout.width, 3, wire)


def build_cnn2(frames, frame_context, layout, windows_mcp):
    """CNN2: [CNN1 output | frame context | FFNN row] -> [c1 .. c(order-1), band voicing, band delays]."""
    offset = 3 + frame_context
    bap_width = layout.width - layout.bap

    def wire(b, x):
        mm, mp = mcp_columns(b, x, layout, 1, layout.mcp - 1, offset)
        mcp = generate(b, mm, mp, None, frames, layout.mcp - 1, windows_mcp)
        bap = b.columns(x, offset + layout.bap, offset + layout.width)
        return b.op("Concat", [mcp, bap], "out", axis=1)

    return build_cnn("CNN2", frames, 3 + frame_context + layout.width, layout.mcp - 1 + bap_width, wire)
