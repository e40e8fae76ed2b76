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
    arithmetic, so fewer, longer steps and fewer nodes a frame are faster; each frame's values
    still come out of the same operations in the same order.

    Frame t of the forward solve is
        d = (a0 - (l1 * l1) * d1) - (l22 * l22) * d2
        l1' = (a1 - (l1 * l21) * d1) / d,  l2' = a2 / d
        g = (b - l1 * g1) - l22 * g2
    where l1, l21, d1, g1 are frame t - 1's and l22, d2, g2 frame t - 2's. Every product a frame
    takes away is made of an earlier frame's values, so each frame makes the products of the next
    two at once, as x * y * w over rows picked from its own: z0 = [(l1 l1) d, (l1 l2) d, l1 g,
    0, 0, 0] for frame t + 1 and z1 = [(l2 l2) d, 0, l2 g, 0, 0, 0] for frame t + 2, lined up with
    a frame's rows [a0, a1, b, a2, 1, 0]. Frame t's rows less z0 of t - 1, less z1 of t - 2, are
    [d, f, g, a2, 1, 0] (taking +0 away changes no value, not even a zero's sign), and divided by
    [1, d, 1, d, 1, 1] they are [d, l1', g, l2', 1, 0]. The 1 and the 0 are the factors w that
    keep a product as it is or make it +0; a product made +0 has a square as its other factor, so
    it is never -0.

    The forward body takes phase j of its rows, those of frame unroll * step + j, as rows_j
    [6, dims] and gives solved_j = [d, l1, g, l2, 1, 0] [6, dims]; the backward body takes
    q_j = g_j / d_j, l1_j and l2_j and gives c_j, its steps from the last frames to the first."""
    def vec(name, rows=None):
        return helper.make_tensor_value_info(name, TensorProto.DOUBLE, [dims] if rows is None else [rows, dims])

    fb = GraphBuilder("fwd")
    state = ["z0", "z1", "z1_before"]
    z0, z1, z1_before = state
    # Row numbers into a frame's [d, f, g, a2, 1, 0] (w and the divisors) and
    # [d, l1, g, l2, 1, 0] (x and y); z0 is the first six rows of x * y * w,
    # z1 the last six.
    divisors = fb.const(np.array([4, 0, 4, 0, 4, 4], np.int64), "divisors")
    x_rows = fb.const(np.array([1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3], np.int64), "x")
    y_rows = fb.const(np.array([1, 3, 2, 1, 1, 1, 3, 3, 2, 3, 3, 3], np.int64), "y")
    w_rows = fb.const(np.array([0, 0, 4, 5, 5, 5, 0, 5, 4, 5, 5, 5], np.int64), "w")
    halves = fb.const(np.array([6, 6], np.int64), "halves")
    solved = []
    for j in range(unroll):
        rows = fb.op("Sub", [fb.op("Sub", [f"rows_{j}", z0]), z1_before], "dfga")
        out = fb.op("Div", [rows, fb.op("Gather", [rows, divisors], "divisor", axis=0)], "solved")
        xy = fb.op("Mul", [fb.op("Gather", [out, x_rows], "x", axis=0), fb.op("Gather", [out, y_rows], "y", axis=0)])
        z = fb.op("Mul", [xy, fb.op("Gather", [rows, w_rows], "w", axis=0)])
        z0_next, z1_next = fb.op("Split", [z, halves], "z", outputs=2, axis=0)
        solved.append(out)
        z0, z1, z1_before = z0_next, z1_next, z1
    pairs = [(z0, "o_z0"), (z1, "o_z1"), (z1_before, "o_z1_before")]
    pairs += [(out, f"solved_{j}") for j, out in enumerate(solved)]
    name_body_outputs(fb, pairs)
    inputs = state + [f"rows_{j}" for j in range(unroll)]
    forward = helper.make_graph(fb.nodes, "forward", [vec(n, 6) for n in inputs], [vec(dst, 6) for _, dst in pairs],
                                fb.initializers)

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
    of means and precisions, three [frames, dims] tensors each (one a window); voiced is a
    [frames, 1] 0/1 tensor or None (every frame voiced)."""
    zero_row = b.const(np.zeros((1, dims)), "zrow")
    padded = {}

    def shifted(x, shift):
        """Rows t + shift of x, zero outside the segment (both shifts of x cut from one padded copy)."""
        if shift == 0:
            return x
        if x not in padded:
            padded[x] = b.op("Concat", [zero_row, x, zero_row], "pad", axis=0)
        return b.rows(padded[x], 1 + shift, 1 + shift + frames)

    m = list(means)
    p = list(precisions)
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
            # x * 1 is x, bit for bit.
            term = tensor if scale == 1.0 else b.op("Mul", [tensor, b.const(np.array(scale), "w")])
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


def interleaved(b, phases, frames, dims):
    """x [frames, dims] back from its phases, the [frames / unroll, dims] tensors of rows j,
    j + unroll, ..."""
    wide = b.op("Concat", phases, "wide", axis=1)
    return b.op("Reshape", [wide, b.const(np.array([frames, dims], np.int64))], "tall")


def solve(b, equations, frames, dims):
    """The trajectories [frames, dims] of normal equations (a0, a1, a2, rhs)."""
    unroll = max(k for k in range(1, SCAN_UNROLL + 1) if frames % k == 0)
    steps = frames // unroll
    forward, backward = scan_bodies(dims, unroll)
    a0, a1, a2, rhs = equations
    # rows[step, j] = [a0, a1, b, a2, 1, 0] of frame unroll * step + j.
    units = b.op("Expand", [b.const(np.hstack([np.ones((1, dims)), np.zeros((1, dims))]), "unit"),
                            b.const(np.array([frames, 2 * dims], np.int64))], "units")
    rows = b.op("Reshape", [b.op("Concat", [a0, a1, rhs, a2, units], "rows", axis=1),
                            b.const(np.array([steps, unroll, 6, dims], np.int64))], "rows")
    phases = [b.op("Gather", [rows, b.const(np.array(j, np.int64))], "phase", axis=1) for j in range(unroll)]
    zeros = b.const(np.zeros((6, dims)), "zeros")
    solved = b.op("Scan", [zeros] * 3 + phases, "fwd", outputs=3 + unroll, body=forward,
                  num_scan_inputs=unroll)[3:]
    # Each phase's [d, l1, g, l2, 1, 0] rows, [steps, 6, dims]; the backward
    # steps' g / d, divided outside the loop: one division of the whole
    # segment gives each frame the quotient a step would.
    part = lambda s, k: b.op("Gather", [s, b.const(np.array(k, np.int64))], "part", axis=1)
    q = [b.op("Div", [part(s, 2), part(s, 0)]) for s in solved]
    l1, l2 = ([part(s, k) for s in solved] for k in (1, 3))
    zero = b.const(np.zeros(dims), "zero")
    c = b.op("Scan", [zero, zero] + q + l1 + l2, "bwd", outputs=2 + unroll, body=backward,
             num_scan_inputs=3 * unroll, scan_input_directions=[1] * (3 * unroll),
             scan_output_directions=[1] * unroll)[2:]
    return interleaved(b, c, frames, dims)


def generate(b, means, precisions, voiced, frames, dims, windows):
    """Trajectories [frames, dims] (float64) from means and precisions, three [frames, dims] tensors
    each (one a window); voiced is a [frames, 1] 0/1 tensor or None (every frame voiced)."""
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


def window_columns(b, row, begin, stride, dims):
    """The columns [begin + i * stride, begin + i * stride + dims) of row for the three windows i,
    one tensor a window."""
    return [b.columns(row, begin + i * stride, begin + i * stride + dims) for i in range(3)]


def mcp_columns(b, row, layout, first_dim, dims, offset):
    """MCP means and precisions of dims [first_dim, first_dim + dims), three tensors each (one a
    window)."""
    return (window_columns(b, row, offset + first_dim, layout.mcp, dims),
            window_columns(b, row, offset + layout.mcp_prec + first_dim, layout.mcp, dims))


def build_cnn1(frames, frame_context, layout, windows_lf0, windows_mcp):
    """CNN1: [frame context | FFNN row] -> [log F0, voicing, c0]."""
    offset = frame_context

    def wire(b, x):
        lf0_m = window_columns(b, x, offset + layout.lf0_mean, 1, 1)
        lf0_p = window_columns(b, x, offset + layout.lf0_prec, 1, 1)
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
