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
the engine's own BandedSolve operator, in float64 (CNN1 solves its log F0
and c0 systems side by side, as the two columns of one). A dynamic term has zero precision where its
window reaches past the segment or touches an unvoiced frame; an unvoiced
frame keeps a unit static term and yields 0.
"""

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

# The engine's own operators: the trajectory solve (a0, a1, a2, rhs -> trajectories).
SOLVE_DOMAIN = "ai.plloquen2"
SOLVE_OP = "BandedSolve"
OPSETS = [helper.make_opsetid("", 13), helper.make_opsetid("ai.onnx.ml", 3), helper.make_opsetid(SOLVE_DOMAIN, 1)]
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


def solve(b, equations):
    """The trajectories [frames, dims] of normal equations (a0, a1, a2, rhs): the engine's own
    operator factorises (LDL^T, band width 3) and solves them frame by frame, in float64. As graph
    nodes the solve was two Scan loops, whose cost was the runtime's per node and per frame rather
    than the arithmetic."""
    return b.op(SOLVE_OP, list(equations), "solved", domain=SOLVE_DOMAIN)


def generate(b, means, precisions, voiced, frames, dims, windows):
    """Trajectories [frames, dims] (float64) from means and precisions, three [frames, dims] tensors
    each (one a window); voiced is a [frames, 1] 0/1 tensor or None (every frame voiced)."""
    return solve(b, normal_equations(b, means, precisions, voiced, frames, dims, windows))


def solve_side_by_side(b, systems):
    """The trajectories of several systems of one dimension each, solved as the columns of one
    system: every operation of the solve works column by column, so each column comes out as it
    would alone, for one solve."""
    stacked = [b.op("Concat", [system[k] for system in systems], "stack", axis=1) for k in range(4)]
    c = solve(b, stacked)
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
                                         normal_equations(b, mm, mp, None, frames, 1, windows_mcp)])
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
