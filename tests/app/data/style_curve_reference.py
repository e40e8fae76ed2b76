#!/usr/bin/env python3
"""Reference model of the style curves, written with numpy.

Reads JSON {"knots": [[at, [weights...]], ...], "edges": [...], "end": E}
from the file named first: knots are the waypoints on the axis (phoneme
positions or ticks) with their normalised weights, cells are the intervals
between consecutive edges, cut at E. Prints per cell the mean of the
piecewise-linear interpolation of the knots (held before the first and
after the last), integrated exactly with the trapezoid rule over the cell
edges and the knots inside it.
"""
import json
import sys

import numpy as np


def curve(knots, edges, end):
    xs = np.array([k[0] for k in knots], dtype=np.float64)
    ws = np.array([k[1] for k in knots], dtype=np.float64)
    cells = []
    for a, b in zip(edges[:-1], edges[1:]):
        b = min(b, end)
        grid = np.unique(np.concatenate([[a, b], xs[(xs > a) & (xs < b)]]))
        mean = []
        for s in range(ws.shape[1]):
            values = np.interp(grid, xs, ws[:, s])
            mean.append(float(np.trapz(values, grid) / (b - a)))
        cells.append(mean)
    return cells


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        request = json.load(source)
    print(json.dumps(curve(request["knots"], request["edges"], request["end"])))


if __name__ == "__main__":
    main()
