#!/usr/bin/env python3
"""Reference model of the edited-curve reader, written with numpy.

Reads JSON {"state_ends": [...], "points": [[thousandths, value or null], ...],
"shift": g} from the file named first and prints the per-frame values as a
JSON list (null for NaN). Positions become times on the state timing
(linear inside a state, integer arithmetic); frames are 5 ms (135,000
ticks) sampled at their centres before the last state end; each frame takes
the point at or before its centre and the point after it (a point at
(end, NaN) closes the list) and is valued by the rules: a line between two
values, a value held half a frame past the last point before a gap, a value
starting half a frame before the first point after a gap.
"""
import json
import sys

import numpy as np

FRAME = 135000
HALF = 67500


def times_of(positions, state_ends):
    ends = np.asarray(state_ends, dtype=np.int64)
    starts = np.concatenate([[0], ends[:-1]]).astype(np.int64)
    states = positions.astype(np.int64) * 5
    k = states // 1000
    f = states % 1000
    inside = k < len(ends)
    kk = np.where(inside, k, 0)
    t = ((1000 - f) * starts[kk] + f * ends[kk]) // 1000
    return np.where(inside, t, ends[-1])


def sample(state_ends, points, shift):
    end = int(state_ends[-1])
    if end < HALF + 1 or not points:
        return []
    positions = np.array([p[0] for p in points], dtype=np.int64)
    values = np.array([np.nan if p[1] is None else p[1] for p in points], dtype=np.float64)
    times = np.concatenate([times_of(positions, state_ends), [end]])
    values = np.concatenate([values, [np.nan]])
    centres = HALF + FRAME * np.arange((end - HALF + FRAME - 1) // FRAME, dtype=np.int64)
    centres = centres[centres < end]
    following = np.searchsorted(times, centres, side="right")
    have_previous = following > 0
    previous = np.maximum(following - 1, 0)
    h = np.where(have_previous, times[previous], 0)
    l = np.where(have_previous, values[previous], np.nan)
    x = times[following]
    e = values[following]
    with np.errstate(invalid="ignore", divide="ignore"):
        line = (centres - h) / (x - h) * e + (x - centres) / (x - h) * l + shift
    held = np.where(centres >= h + HALF, np.nan, l + shift)
    starting = np.where(np.isfinite(e) & (centres + HALF < x), np.nan, e + shift)
    result = np.where(~np.isnan(l) & ~np.isnan(e), line, np.where(~np.isnan(l), held, starting))
    return [None if np.isnan(v) else float(v) for v in result]


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        request = json.load(source)
    print(json.dumps(sample(request["state_ends"], request["points"], request["shift"])))


if __name__ == "__main__":
    main()
