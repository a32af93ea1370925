#!/usr/bin/python3
"""Turns the JSON of stringsearch-bench into docs/bench.md and docs/bench.png.

Usage: bench/report.py RESULTS.json [--growth GROWTH.json] [--out-dir docs]
Several JSON files may be given (a rerun of noisy cases after the full run);
a later file's figure for a benchmark replaces an earlier one. --growth adds
the section of stringsearch-growth-bench's run; without it the section that
docs/bench.md holds stays as it is. With --growth and no RESULTS, only that
section of docs/bench.md is written anew.
"""

import argparse
import json
import math
import os
import platform
import sys

OURS = ["naive", "kmp", "horspool", "boyer_moore", "rabin_karp"]
TEXTBOOK = {"naive": "naive_textbook", "kmp": "kmp_textbook", "horspool": "horspool_textbook",
            "boyer_moore": "boyer_moore_textbook", "rabin_karp": "rabin_karp_textbook"}
REFERENCES = ["std_search", "std_bmh", "std_bm", "std_bm_u16", "u16_find", "qstring_indexof",
              "qbytearraymatcher", "memmem"]
ALGORITHMS = {"naive": "naive", "kmp": "Knuth-Morris-Pratt", "horspool": "Horspool",
              "boyer_moore": "Boyer-Moore", "rabin_karp": "Rabin-Karp"}
CORPORA = ["english", "dna", "greek", "allA-ab", "allA-ba"]
KINDS = ["absent", "present"]
GOAL_CORPORA = ["english", "dna", "greek"]
# (ours, reference, factor, cases): ours at least factor times as fast as the
# reference, in one run of bench/run, on the given (corpus, kind) pairs at every length;
# None means every goal corpus, absent and present.
GOALS = [("naive", "std_search", 1.0, None),
         ("naive", "naive_textbook", 1.0, None),
         ("kmp", "kmp_textbook", 1.0, None),
         ("kmp", "kmp_textbook", 3.0, [("english", "absent")]),
         ("horspool", "std_bmh", 1.0, None),
         ("horspool", "qbytearraymatcher", 1.0, None),
         ("horspool", "horspool_textbook", 1.0, None),
         ("boyer_moore", "std_bm", 1.0, None),
         ("boyer_moore", "boyer_moore_textbook", 1.0, None),
         ("rabin_karp", "rabin_karp_textbook", 1.0, None)]
LOAD_GOAL = 4.0    # readFile at least this many times faster than QTextStream::readAll
MEMORY_GOAL = 4.0  # at most this many bytes per message byte above the idle baseline
NS_PER_UNIT = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}

# The speed devices of the scans, measured by hand with builds that differ in
# one device alone (bench/run does not remake these figures: edit them here
# after a new measurement, then rerun this script). Each row: device and
# header, what it does, how much longer the search takes without it (per
# corpus, geometric mean), the worst case, and the --benchmark_filter that
# reruns that case. A "|" inside a cell is escaped for the table.
SPEED_DEVICES = [
    ("`baseAndIndex` (scanhints.h)",
     "the shift table's address, opaque to the compiler, so that each load from it takes a base and "
     "an index alone, without the displacement that makes each step of the chain of loads a cycle longer",
     "English 13 %, Greek 7 %, DNA 1 %", "24 % (English, present, m = 2)", "^english/present/horspool/2$"),
    ("`ShortShifts` (scanhints.h)",
     "shift entries of one byte where every shift fits (m <= 255), so that the second load of each "
     "step is a byte",
     "English 19 %, Greek 11 %, DNA 5 %", "30 % (English, present, m = 16)", "^english/present/horspool/16$"),
    ("`ShiftWalk`, read ahead (scanhints.h)",
     "the next alignment's byte read as soon as its shift is known, before the scan tests this "
     "alignment, so that a mispredicted test does not hold it up",
     "English 23 %, Greek 19 %, DNA 12 %", "35 % (English, absent, m = 8)", "^english/absent/horspool/8$"),
    ("`ShiftWalk` with `opaque`, one addressing mode (scanhints.h)",
     "the next byte read through this alignment's address plus the shift, not through the next "
     "position, whose sum `opaque` keeps the compiler from reusing",
     "English 8 %, DNA 2 % (11-14 % over English and DNA in the first set of runs)",
     "15 % (English, present, m = 8)", "^english/present/horspool/8$"),
    ("`ShiftWalk`, widened bytes (scanhints.h)",
     "the bytes held widened, since GCC otherwise widens each one again on the chain",
     "Greek 14 %, English 7 %, DNA 4 %", "19 % (Greek, present, m = 128)", "^greek/present/horspool/128$"),
    ("`CandidatePrefetch` (scanhints.h)",
     "for patterns shorter than 8 where bytes are not units, the message units a few cache lines past "
     "a Horspool candidate asked for, so that a match is confirmed on units already in the cache",
     "-", "13 % (Greek, present, m = 2), in both sets of runs", "^greek/present/horspool/2$"),
    ("`UnitFinder` (unitfinder.h)",
     "naive's and Knuth-Morris-Pratt's comparisons with the pattern's first unit made 64 positions "
     "at a time, the equal lanes of the latest block kept",
     "2.9 times as long on Greek, 2.8 on English, 2.2 on DNA (naive and Knuth-Morris-Pratt, "
     "compared one at a time)",
     "-", "^(english|dna|greek)/(absent|present)/(naive|kmp)/"),
    ("`delta2` (boyermoorescan.h)",
     "Boyer-Moore's good-suffix table counted from the mismatched message position, as Boyer and "
     "Moore's paper counts it (bmGs[i] + m - 1 - i), so that a mismatch moves the pattern's end to "
     "that position plus the larger rule, two sums fewer on the scan's chain than Charras and Lecroq's "
     "step from the alignment",
     "English 18 %, Greek 18 %, DNA 14 %", "21 % (English, absent, m = 2)", "^english/absent/boyer_moore/2$"),
    ("bmBc over every code unit (boyermoorescan.h)",
     "Boyer-Moore's bad-character table with an entry of one byte for each of the 65,536 code units "
     "(m <= 255), read with one load and no test, in place of 256 entries and a test for units "
     "above 255 for patterns within Latin-1 (the Greek patterns are not)",
     "English 8 %, DNA 4 %", "10 % (English, absent, m = 8)", "^english/absent/boyer_moore/8$"),
    ("`MersenneResidues` (rabinkarpscan.h)",
     "the rolling hash reduced modulo the default q = 2^31 - 1 by folding the bits above 31 back "
     "onto the rest, in place of Barrett's reduction by a multiplication with 2^64 / q, which every "
     "other q takes (both instead of the 64-bit division that the textbook version makes)",
     "English 54 %, Greek 53 %, DNA 52 % (m = 2, 8, 32, 128)", "56 % (DNA, absent, m = 2)",
     "^dna/absent/rabin_karp/2$"),
]
# Tried beside those devices and left out, with what they earned.
LEFT_OUT = [
    "The walk's positions held as integer addresses instead of indices: 3 % on DNA in one set of runs "
    "and nothing in the other, under 3 % elsewhere.",
    "A byte copy padded so that reading the next byte needs no test: within 4 % (faster on DNA and "
    "Greek, slower on English), and it would tie every caller's copy to the scan.",
    "The prefetch for patterns of 8 or more: the Greek searches up to 40 % slower at m = 16 to 128 "
    "(`^greek/(absent|present)/horspool/(16|32|64|128)$`), since their scan is fast and their "
    "matches rare.",
    "The prefetch at matches alone instead of candidates: the units come too late, no gain.",
    "Boyer-Moore's next alignment's last unit read ahead before this alignment is tested, as "
    "Horspool's walk reads its byte: a mismatch at the last unit moves on by bmBc, but any other "
    "outcome by more, so the read is wasted there; slower on every corpus in a short run (English, "
    "absent, m = 8: 7 %).",
]


class Results:
    def __init__(self):
        self.speeds = {}       # (corpus, kind, impl, m) -> GB/s
        self.ns = {}           # (corpus, kind, impl, m) -> ns per search
        self.comparisons = {}  # (corpus, kind, impl, m) -> (total, per message character)
        self.hashes = {}       # (corpus, kind, impl, m) -> (hash comparisons, spurious hits): Rabin-Karp's
        self.extra = {}        # other benchmarks by name
        self.errors = {}       # benchmark name -> message
        self.context = None

    def lengths(self):
        return sorted({key[3] for key in self.speeds})

    def has(self, corpus, kind):
        return any((corpus, kind, impl, m) in self.speeds for impl in OURS for m in self.lengths())


def load(paths):
    r = Results()
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        r.context = r.context or data.get("context", {})
        for b in data["benchmarks"]:
            # A case run several times counts by its median.
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            if b.get("error_occurred"):
                r.errors[name] = b.get("error_message", "")
                print(f"warning: {name}: {b.get('error_message')}", file=sys.stderr)
                continue
            r.errors.pop(name, None)
            parts = name.split("/")
            if len(parts) == 4 and parts[1] in KINDS:
                corpus, kind, impl, m = parts
                key = (corpus, kind, impl, int(m))
                r.speeds[key] = b["bytes_per_second"] / 1e9
                r.ns[key] = b["real_time"] * NS_PER_UNIT[b.get("time_unit", "ns")]
                if "comparisons" in b:
                    r.comparisons[key] = (b["comparisons"], b["comparisons_per_char"])
                if "hash_comparisons" in b:
                    r.hashes[key] = (b["hash_comparisons"], b["spurious_hits"])
            else:
                r.extra[parts[0] + "/" + parts[1]] = b
    return r


def mark(ok):
    return "met" if ok else "**not met**"


def goal_name(ours, ref, factor, cases):
    text = f"{ours} >= {ref}" if factor == 1.0 else f"{ours} >= {factor:g}x {ref}"
    if cases:
        text += " on " + ", ".join(f"{c} {k}" for c, k in cases)
    return text


def goal_rows(r):
    """(name, worst (ratio, corpus, kind, m), cases measured, cases wanted, failing ratios)"""
    rows = []
    for ours, ref, factor, cases in GOALS:
        wanted = cases or [(c, k) for c in GOAL_CORPORA for k in KINDS]
        ratios = []
        for corpus, kind in wanted:
            for m in r.lengths():
                a = r.speeds.get((corpus, kind, ours, m))
                b = r.speeds.get((corpus, kind, ref, m))
                if a is not None and b is not None:
                    ratios.append((a / b, corpus, kind, m))
        if not ratios:
            continue
        worst = min(ratios)
        failing = [x for x in ratios if x[0] < factor]
        rows.append((goal_name(ours, ref, factor, cases), worst, len(ratios),
                     len(wanted) * len(r.lengths()), failing))
    return rows


def number(v):
    """Three significant figures, without an exponent for the sizes seen here."""
    if v >= 100:
        return f"{v:.0f}"
    return f"{v:.3g}" if v >= 0.001 else f"{v:.2g}"


def curve(r, corpus, kind, impl):
    """GB/s and comparisons per character at the shortest and longest pattern."""
    lengths = r.lengths()
    if not lengths:
        return None
    first, last = lengths[0], lengths[-1]
    a = r.speeds.get((corpus, kind, impl, first))
    b = r.speeds.get((corpus, kind, impl, last))
    ca = r.comparisons.get((corpus, kind, impl, first))
    cb = r.comparisons.get((corpus, kind, impl, last))
    if None in (a, b, ca, cb):
        return None
    change = f"{b / a:.2g} times as fast" if b >= a else f"{a / b:.2g} times as slow"
    return (f"{a:.2f} GB/s at m={first}, {b:.2f} GB/s at m={last}, {change}, for "
            f"{number(ca[1])} and {number(cb[1])} comparisons per character")


def fewest_not_fastest(r, corpus="english", kind="absent"):
    """Naive against Horspool: comparisons, time per comparison and GB/s at the
    shortest pattern, and the lengths from which Horspool is the faster."""
    lengths = [m for m in r.lengths()
               if (corpus, kind, "naive", m) in r.speeds and (corpus, kind, "horspool", m) in r.speeds]
    if not lengths:
        return []

    def figures(impl, m):
        key = (corpus, kind, impl, m)
        c = r.comparisons.get(key)
        if c is None or c[0] <= 0 or key not in r.ns:
            return None
        return c[1], r.ns[key] / c[0], r.speeds[key]

    first = lengths[0]
    naive, horspool = figures("naive", first), figures("horspool", first)
    out = []
    if naive and horspool:
        out.append(f"In this run, on English text with the pattern absent, at m={first}: naive makes "
                   f"{number(naive[0])} comparisons per message character at {number(naive[1])} ns each "
                   f"({naive[2]:.2f} GB/s), Horspool {number(horspool[0])} at {number(horspool[1])} ns each "
                   f"({horspool[2]:.2f} GB/s): {horspool[0] / naive[0]:.2g} times the comparisons at "
                   f"{horspool[2] / naive[2]:.2g} times the speed.")

    def faster(m):
        return r.speeds[(corpus, kind, "horspool", m)] > r.speeds[(corpus, kind, "naive", m)]

    # The shortest length from which Horspool is the faster at every longer one.
    start = None
    for m in reversed(lengths):
        if not faster(m):
            break
        start = m
    if start is None:
        out.append(f"Horspool's longer shifts do not make it the faster even at m={lengths[-1]}.")
    else:
        shown = sorted({m for m in (start, 16, lengths[-1]) if m in lengths and m >= start})
        pairs = [(r.speeds[(corpus, kind, "horspool", m)], r.speeds[(corpus, kind, "naive", m)], m)
                 for m in shown]
        text = ", ".join(f"{h:.2f} against {n:.2f}{' GB/s' if k == 0 else ''} at m={m}"
                         for k, (h, n, m) in enumerate(pairs))
        where = "at every length" if start == first else f"from m={start} on"
        out.append(f"Horspool's longer shifts make it the faster {where}: {text}.")
    return [" ".join(out)]


def ratios(r, ours, ref):
    """ref's time over ours on every case of the goal corpora both ran: (ratio, corpus, kind, m)."""
    found = []
    for corpus in GOAL_CORPORA:
        for kind in KINDS:
            for m in r.lengths():
                a = r.speeds.get((corpus, kind, ours, m))
                b = r.speeds.get((corpus, kind, ref, m))
                if a and b:
                    found.append((a / b, corpus, kind, m))
    return found


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def boyer_moore_and_rabin_karp(r):
    """The section on the two algorithms the window does not show."""
    out = ["## Boyer-Moore and Rabin-Karp\n"]
    out.append("`boyer_moore` and `rabin_karp` are the scans that `TimedSearches::boyerMoore` and "
               "`TimedSearches::rabinKarp` time, on the UTF-16 text: Boyer-Moore as Charras and Lecroq give "
               "it (bad character and good suffix, over whole code units), Rabin-Karp as Cormen et al. give "
               "it (radix 65,536, the default modulus 2^31 - 1). Here their tables (bmBc, bmGs and delta2; "
               "the pattern's hash and h) are made in the timed call, as the references make theirs; the "
               "program makes them before its stopwatches start. `std_bm` is libstdc++'s "
               "`std::boyer_moore_searcher`, the same algorithm, on the UTF-8 bytes with its 256-entry "
               "table; `std_bm_u16` is the same searcher on the UTF-16 units, where libstdc++ keeps the "
               "bad-character table of any character wider than a byte in a hash map.\n")
    rows = []
    for ours, ref in [("boyer_moore", "std_bm"), ("boyer_moore", "std_bm_u16"),
                      ("boyer_moore", "boyer_moore_textbook"), ("rabin_karp", "rabin_karp_textbook")]:
        found = ratios(r, ours, ref)
        if not found:
            continue
        worst = min(found)
        means = []
        for corpus in GOAL_CORPORA:
            mean = geometric_mean([x for x, c, _, _ in found if c == corpus])
            if mean:
                means.append(f"{corpus} {mean:.2f}")
        rows.append(f"| {ours} against {ref} | {worst[0]:.2f} ({worst[1]}/{worst[2]}/{worst[3]}) | "
                    + ", ".join(means) + f" | {len(found)} |")
    if rows:
        out.append("How many times as fast ours is, in this run:\n")
        out.append("| search | worst ratio (case) | geometric mean by corpus | cases |")
        out.append("|---|---|---|---|")
        out.extend(rows)
        out.append("")
    lengths = r.lengths()
    hashed = [(c, k) for c in CORPORA for k in KINDS
              if any((c, k, "rabin_karp", m) in r.hashes for m in lengths)]
    if hashed:
        out.append("Rabin-Karp compares the window's hash with the pattern's once at every alignment, "
                   "n - m + 1 times, and characters only where the two are equal: at a match, or at a "
                   "spurious hit. Its spurious hits in all-instances mode, with the default modulus:\n")
        out.append("| corpus | pattern | " + " | ".join(f"m={m}" for m in lengths) + " |")
        out.append("|---|---|" + "---:|" * len(lengths))
        for corpus, kind in hashed:
            cells = []
            for m in lengths:
                h = r.hashes.get((corpus, kind, "rabin_karp", m))
                cells.append("" if h is None else f"{int(h[1])}")
            out.append(f"| {corpus} | {kind} | " + " | ".join(cells) + " |")
        out.append("")
        out.append("With radix 2^16 and q = 2^31 - 1, each d^k mod q is a power of two, 2^(16k mod 31), so "
                   "a window's hash is the sum of its units each shifted by a few bits: windows whose units "
                   "differ a little in neighbouring places hash alike far more often than one time in q, "
                   "which the four-letter DNA text and four-letter patterns show; another modulus changes that.\n")
    return out


def speed_devices():
    """The hand-kept section on the scans' speed devices."""
    out = ["## Speed devices\n"]
    out.append("Each device of the scans makes its algorithm's comparisons faster and makes or skips none. "
               "Its figure is how much longer the search takes without it: builds that differ in that "
               "device alone, timed side by side, not the run above (`bench/run` does not remake these "
               "figures; they are kept in `SPEED_DEVICES` of `bench/report.py`). A corpus's figure is the "
               "geometric mean over its 14 cases (m = 2 to 128, absent and present), each the median of "
               "three runs; the worst case is the one case that lost the most.\n")
    out.append("| device | what it does | longer without it, per corpus | worst case | rerun with the filter |")
    out.append("|---|---|---|---|---|")
    for device, what, corpora, worst, case in SPEED_DEVICES:
        out.append(f"| {device} | {what} | {corpora} | {worst} | `{case.replace('|', chr(92) + '|')}` |")
    out.append("")
    out.append("- Compiler: g++ 12.2.0 (Debian 12.2.0-14+deb12u1), Debian 12, release build (-O3). "
               "`baseAndIndex` and `opaque` steer that compiler's addressing with an empty asm; another "
               "compiler or version may not need them, or may need others.")
    out.append("- Machine: one core of a 2.4 GHz AMD EPYC shared with other work, on which runs differ by "
               "up to 10-20 %. A Horspool device stays only where it earned 3 % or more in two sets of "
               "runs, one with an earlier form of the scan's loop and one with the present one: over a "
               "whole corpus, or for the prefetch on the case it is for. Boyer-Moore's and Rabin-Karp's "
               "earned far more than that in one set of runs on the present loops.")
    out.append("- Method: `stringsearch-bench` on a build with the device and on one without, on one core, "
               "three repetitions each, with the filter in the device's row (its worst case; `UnitFinder`'s "
               "gives its corpora). A Horspool device's figures per corpus rerun with "
               "`^(english|dna|greek)/(absent|present)/horspool/`:")
    out.append("")
    out.append("```sh")
    out.append("taskset -c 1 build/bench/stringsearch-bench --benchmark_repetitions=3 \\")
    out.append("    --benchmark_filter='^(english|dna|greek)/(absent|present)/horspool/'")
    out.append("```")
    out.append("")
    out.append("Tried and left out:\n")
    for item in LEFT_OUT:
        out.append(f"- {item}")
    out.append("")
    return out


GROWTH_HEADING = "## Growth run"


def growth_section(g):
    """The growth run's section: its goals, then its figures by pattern length."""
    def ok(met):
        return mark(met) if not g.get("short") else "not judged (short run)"
    out = [GROWTH_HEADING + "\n"]
    units = g["message_units"]
    out.append("`stringsearch-growth-bench` makes the growth run that `--growth pattern` and the window "
               f"make, on the English corpus's word model ({units / 2**20:g} Mi characters, "
               f"{g['message_bytes']:,} bytes of UTF-8): every default pattern length, m = 1 to 4096, "
               f"{g['pattern_count']} patterns drawn at each, every search finding every match, each "
               "algorithm's comparisons counted and each pattern timed as the growth run times it (one "
               "untimed warm-up, then runs until 10 ms or 101 runs, at least 3). Its memory is counted by an "
               "allocator that sees every allocation of the program, Qt's included "
               "(`bench/allocationcount.cpp`): the most it held during the run, less what it held once the "
               "text was made. One run, on one core; run on " + g.get("date", "?") + ".\n")
    out.append("| goal | figure | result |")
    out.append("|---|---|---|")
    out.append(f"| the whole run under {g['seconds_goal']:g} s | {g['seconds']:.2f} s | "
               f"{ok(g['seconds'] < g['seconds_goal'])} |")
    out.append(f"| at most {g['bytes_per_message_byte_goal']:g} bytes per message byte beyond the text | "
               f"{g['bytes_per_message_byte']:.2f} ({g['peak_bytes_beyond_text']:,} bytes beyond the text, which "
               f"itself holds {g['text_bytes_held']:,} as UTF-16) | "
               f"{ok(g['bytes_per_message_byte'] <= g['bytes_per_message_byte_goal'])} |")
    out.append("")
    out.append("The memory beyond the text is the searches' own, made for each run and freed after it: the "
               "timed search's list of matches (4 bytes a match; most at m = 1, where a pattern of one letter "
               "matches every few characters) and Horspool's copy of the message, one byte a character. The "
               "patterns are views into the message, and no point copies it. On a text of one letter a pattern "
               "of one letter matches at every character, and the list alone takes 4 bytes a character.\n")
    names = [a["name"] for a in g["points"][0]["algorithms"]] if g["points"] else []
    titles = {"naive": "naive", "knuth-morris-pratt": "KMP", "horspool": "Horspool"}
    out.append("Comparisons per message character (one pattern's share) and typical time per message "
               "character in ns (the mean of the patterns' medians), by pattern length:\n")
    out.append("| m | " + " | ".join(f"{titles.get(n, n)} comparisons" for n in names) + " | "
               + " | ".join(f"{titles.get(n, n)} ns" for n in names) + " |")
    out.append("|---:|" + "---:|" * (2 * len(names)))
    for point in g["points"]:
        algorithms = point["algorithms"]
        out.append(f"| {point['pattern_length']} | "
                   + " | ".join(number(a["comparisons_per_character"]) for a in algorithms) + " | "
                   + " | ".join(number(a["ns_typical"]) for a in algorithms) + " |")
    out.append("")
    return out


def kept_growth_section(path):
    """The growth section that the file at path holds now, as lines; none where it has none."""
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except OSError:
        return []
    if GROWTH_HEADING not in lines:
        return []
    start = lines.index(GROWTH_HEADING)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def write_growth_only(g, path):
    """Writes the growth section anew into the file at path, leaving the rest as it is."""
    with open(path) as f:
        lines = f.read().split("\n")
    section = growth_section(g)
    if GROWTH_HEADING in lines:
        start = lines.index(GROWTH_HEADING)
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
        lines[start:end] = section
    else:
        while lines and lines[-1] == "":
            lines.pop()
        lines += [""] + section
    with open(path, "w") as f:
        f.write("\n".join(lines))


def write_markdown(r, path, growth=None):
    lengths = r.lengths()
    out = []
    out.append("# Benchmarks\n")
    out.append("Throughput of the program's five searches beside their textbook versions and the "
               "standard implementations, from one run of `bench/run` (all matches counted, "
               "overlapping ones included). Each case of the English, DNA and Greek corpora and of "
               "loading runs three times and counts by its median, since one run of a case on this kind "
               "of machine can be several per cent off; the slow adversarial cases run once. GB/s counts one byte per message character (the size of the "
               "Latin-1 text), whatever form a search reads. The naive and Knuth-Morris-Pratt searches, "
               "their textbook versions, `std_search`, `u16_find` and `qstring_indexof` read the UTF-16 "
               "text. The Horspool family (`horspool`, `horspool_textbook`, `std_bmh`, "
               "`qbytearraymatcher`) reads the one byte per code unit that `HORSPOOL` makes before its "
               "stopwatches start, so all four do the same work on the Greek text too; `std_bm` and "
               "`memmem` read the UTF-8 bytes (the same bytes on the ASCII corpora). `horspool` and "
               "`horspool_textbook` are the part of `HORSPOOL` that its stopwatches time: the shift "
               "table and the scan, without the conversion made before them; `kmp` and `kmp_textbook` "
               "build the failure table in the timed call. Boyer-Moore and Rabin-Karp, their textbook "
               "versions and `std_bm_u16` read the UTF-16 text too (under Boyer-Moore and Rabin-Karp).\n")
    out.append("Every run checks each search's number of matches. Where a text has code units above "
               "255, units that differ can share their low byte: `horspool` and `horspool_textbook` "
               "confirm a byte match on the units, while `std_bmh` and `qbytearraymatcher` compare bytes "
               "only, so their count is checked against the matches of the bytes instead (on the Greek "
               "corpus the two counts agree: its letters have distinct low bytes).\n")
    units = int(r.context.get("corpus_units", 0)) if r.context else 0
    short = 0 < units < 64 * 2**20
    file_size = "4 MiB" if short else "64 MiB"  # of the loading and memory runs
    if units:
        size = f"{units / 2**20:g} Mi characters per corpus"
        if short:
            size += (" (short mode: small corpora and a brief minimum time, so the figures are rough "
                     "and the loading and memory runs are on 4 MiB)")
        out.append(f"Corpus size: {size}.\n")
    if r.context:
        out.append(f"Machine: {r.context.get('num_cpus', '?')} CPUs at {r.context.get('mhz_per_cpu', '?')} "
                   f"MHz, {platform.system()}; run on {r.context.get('date', '?')}.\n")
    out.append("![GB/s against pattern length](bench.png)\n")
    out.append("Regenerate: `bench/run` (see the README's Benchmarks section).\n")
    if r.errors:
        out.append("**Failed benchmarks** (left out of every table):\n")
        for name, message in sorted(r.errors.items()):
            out.append(f"- `{name}`: {message}")
        out.append("")

    out.append("## Goals\n")
    out.append("Each of our searches must be at least as fast as the named reference (or the named number "
               "of times as fast) on the English, DNA and Greek corpora, at every pattern length, absent "
               "and present, unless the goal names its cases. The ratio shown is the worst one over those "
               "cases, all from the same run. The textbook versions make exactly the comparisons that "
               "ours make, so those ratios are the gain of the implementation alone."
               + (" This is a short run: its ratios are rough, the loading ones in particular (a 4 MiB "
                  "file stays in the caches), and the goals are judged on a full run." if short else "")
               + "\n")
    out.append("| goal | worst ratio (case) | cases | result |")
    out.append("|---|---|---|---|")
    for name, worst, count, wanted, failing in goal_rows(r):
        ratio, corpus, kind, m = worst
        result = mark(not failing and count == wanted)
        if count < wanted and not failing:
            result += " (cases missing)"
        if failing:
            # The worst few; the count says how many more.
            shown = sorted(failing)[:4]
            result += (f" in {len(failing)} of {count} cases: "
                       + ", ".join(f"{c}/{k}/{mm} ({x:.2f})" for x, c, k, mm in shown)
                       + (", ..." if len(failing) > len(shown) else ""))
        cases = str(count) if count == wanted else f"{count} of {wanted}"
        out.append(f"| {name} | {ratio:.2f} ({corpus}/{kind}/{m}) | {cases} | {result} |")
    read = r.extra.get("load/readFile")
    stream = r.extra.get("load/qtextstream_readall")
    if read and stream:
        ratio = read["bytes_per_second"] / stream["bytes_per_second"]
        out.append(f"| readFile >= {LOAD_GOAL:g}x QTextStream::readAll ({file_size} UTF-8) | {ratio:.2f}x "
                   f"({read['bytes_per_second'] / 1e9:.2f} vs {stream['bytes_per_second'] / 1e9:.2f} GB/s) "
                   f"| 1 | {mark(ratio >= LOAD_GOAL)} |")
    memory = r.extra.get("memory/load_and_search")
    if memory:
        per_byte = memory["bytes_per_message_byte"]
        out.append(f"| peak memory <= {MEMORY_GOAL:g} bytes per message byte above idle (load {file_size}, "
                   f"three searches) | {per_byte:.2f} (idle {memory['idle_KiB'] / 1024:.0f} MiB, peak "
                   f"{memory['peak_KiB'] / 1024:.0f} MiB) | 1 | {mark(per_byte <= MEMORY_GOAL)} |")
    out.append("")

    out.append("## The algorithms' own curves\n")
    out.append("The adversarial corpora must show each algorithm's signature: naive on `allA-ab` slowing "
               "in proportion to m (m comparisons at every alignment), Horspool on English gaining with m "
               "(its shifts grow with the pattern), Knuth-Morris-Pratt flat (at most two comparisons per "
               "character, whatever m), Boyer-Moore gaining with m as Horspool does and, on `allA-ba`, "
               "where Horspool compares the whole pattern at every alignment, its good suffix moving the "
               "pattern on by m after each, and Rabin-Karp flat (one hash comparison an alignment, and no "
               "character compared where no hash is the pattern's). In this run:\n")
    for label, corpus, kind, impl in [("naive on allA-ab", "allA-ab", "absent", "naive"),
                                      ("Horspool on English, absent", "english", "absent", "horspool"),
                                      ("Knuth-Morris-Pratt on allA-ab", "allA-ab", "absent", "kmp"),
                                      ("Knuth-Morris-Pratt on English, absent", "english", "absent", "kmp"),
                                      ("Boyer-Moore on English, absent", "english", "absent", "boyer_moore"),
                                      ("Boyer-Moore on allA-ba", "allA-ba", "absent", "boyer_moore"),
                                      ("Rabin-Karp on English, absent", "english", "absent", "rabin_karp")]:
        text = curve(r, corpus, kind, impl)
        if text:
            out.append(f"- {label}: {text}.")
    out.append("")

    figures = fewest_not_fastest(r)
    if figures:
        out.append("## Fewest comparisons, not the shortest time\n")
        out.append("The search with the fewest comparisons need not take the shortest time. Naive and "
                   "Knuth-Morris-Pratt look for the pattern's first character many characters at once in "
                   "vector registers where nothing is matched yet (`UnitFinder`, under Speed devices), "
                   "while each Horspool move waits for the table look-up of its shift. In the window, "
                   "Horspool's stopwatches also include filling its 256-entry shift table, while "
                   "Knuth-Morris-Pratt's failure table is built before its stopwatches start (here both "
                   "tables are built in the timed call).\n")
        out.extend(figures)
        out.append("")

    out.extend(boyer_moore_and_rabin_karp(r))

    out.extend(speed_devices())

    if r.comparisons:
        out.append("## Comparisons per message character\n")
        out.append("Pairs of characters compared, divided by the message length: the figure a textbook "
                   "would print, the same on every machine and the same for our search and its textbook "
                   "version (the tests and the fuzz target check that comparison for comparison). Code "
                   "units for naive, Knuth-Morris-Pratt and Boyer-Moore, bytes for Horspool plus its "
                   "confirmation on code units where a text has units above 255; for Rabin-Karp the "
                   "characters it compares where the hashes are equal, its hash comparisons apart (under "
                   "Boyer-Moore and Rabin-Karp).\n")
        out.append("| corpus | pattern | algorithm | " + " | ".join(f"m={m}" for m in lengths) + " |")
        out.append("|---|---|---|" + "---:|" * len(lengths))
        for corpus in CORPORA:
            for kind in KINDS:
                if not r.has(corpus, kind):
                    continue
                for impl in OURS:
                    cells = []
                    for m in lengths:
                        c = r.comparisons.get((corpus, kind, impl, m))
                        cells.append("" if c is None else number(c[1]))
                    out.append(f"| {corpus} | {kind} | {ALGORITHMS[impl]} | " + " | ".join(cells) + " |")
        out.append("")

    out.append("## Throughput by corpus\n")
    out.append("GB/s for every search; below it, for ours and their textbook versions, the time per "
               "comparison in ns (the time of one search divided by the comparisons it makes). A search's "
               "time is its algorithm's comparisons, from the table above, times this figure: the "
               "comparisons are the algorithm's part, the same for a search and its textbook version; the "
               "time per comparison is the part of the code and the machine.\n")
    for corpus in CORPORA:
        for kind in KINDS:
            if not r.has(corpus, kind):
                continue
            out.append(f"### {corpus}, {kind} pattern\n")
            out.append("| GB/s | " + " | ".join(f"m={m}" for m in lengths) + " |")
            out.append("|---|" + "---:|" * len(lengths))
            for impl in [x for o in OURS for x in (o, TEXTBOOK[o])] + REFERENCES:
                cells = []
                for m in lengths:
                    v = r.speeds.get((corpus, kind, impl, m))
                    cells.append("" if v is None else f"{v:.2f}")
                name = f"**{impl}**" if impl in OURS else impl
                out.append(f"| {name} | " + " | ".join(cells) + " |")
            out.append("")
            rows = []
            for impl in [x for o in OURS for x in (o, TEXTBOOK[o])]:
                cells = []
                for m in lengths:
                    key = (corpus, kind, impl, m)
                    c = r.comparisons.get(key)
                    cells.append("" if c is None or c[0] <= 0 or key not in r.ns
                                 else number(r.ns[key] / c[0]))
                if any(cells):
                    name = f"**{impl}**" if impl in OURS else impl
                    rows.append(f"| {name} | " + " | ".join(cells) + " |")
            if rows:
                out.append("| ns per comparison | " + " | ".join(f"m={m}" for m in lengths) + " |")
                out.append("|---|" + "---:|" * len(lengths))
                out.extend(rows)
                out.append("")
    out.extend(growth_section(growth) if growth else kept_growth_section(path))
    with open(path, "w") as f:
        f.write("\n".join(out))


def write_plot(r, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    lengths = r.lengths()
    panels = [(c, k) for c in CORPORA for k in KINDS if r.has(c, k)]
    columns = 2
    rows = (len(panels) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(12, 3.6 * rows), squeeze=False)
    ours_colours = plt.get_cmap("tab10")
    reference_colours = plt.get_cmap("Dark2")
    # Ours solid and bold, each textbook version dotted in its colour, the
    # references dashed and thin.
    styles = {}
    for k, impl in enumerate(OURS):
        styles[impl] = dict(color=ours_colours(k), linewidth=2.4, linestyle="-", marker="o")
        styles[TEXTBOOK[impl]] = dict(color=ours_colours(k), linewidth=1.4, linestyle=":", marker="x")
    for k, impl in enumerate(REFERENCES):
        styles[impl] = dict(color=reference_colours(k % 8), linewidth=1.1, linestyle="--",
                            marker=".")
    for index, (corpus, kind) in enumerate(panels):
        ax = axes[index // columns][index % columns]
        for impl in [x for o in OURS for x in (o, TEXTBOOK[o])] + REFERENCES:
            xs = [m for m in lengths if (corpus, kind, impl, m) in r.speeds]
            ys = [r.speeds[(corpus, kind, impl, m)] for m in xs]
            if xs:
                ax.plot(xs, ys, label=impl, **styles[impl])
        ax.set_xscale("log", base=2)
        ax.set_yscale("log")
        ax.set_xticks(lengths)
        ax.set_xticklabels([str(m) for m in lengths])
        ax.set_title(f"{corpus}, {kind}")
        ax.set_xlabel("pattern length m")
        ax.set_ylabel("GB/s")
        ax.grid(True, which="both", alpha=0.3)
    for index in range(len(panels), rows * columns):
        axes[index // columns][index % columns].axis("off")
    handles, labels = axes[0][0].get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=6, frameon=False)
    fig.tight_layout(rect=(0, 0.07, 1, 1))
    fig.savefig(path, dpi=90)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="*", help="JSON from --benchmark_out")
    parser.add_argument("--growth", help="JSON from stringsearch-growth-bench --out")
    parser.add_argument("--out-dir", default=os.path.join(os.path.dirname(__file__), "..", "docs"))
    parser.add_argument("--check", action="store_true", help="only print the goals")
    args = parser.parse_args()
    growth = None
    if args.growth:
        with open(args.growth) as f:
            growth = json.load(f)
    if not args.results:
        if not growth:
            parser.error("give RESULTS, --growth or both")
        write_growth_only(growth, os.path.join(args.out_dir, "bench.md"))
        return
    r = load(args.results)
    if args.check:
        for name, worst, count, wanted, failing in goal_rows(r):
            print(f"{name}: worst {worst[0]:.2f} {worst[1:]} over {count} of {wanted} cases; failing "
                  + " ".join(f"{c}/{k}/{m}:{x:.2f}" for x, c, k, m in failing))
        for name, b in r.extra.items():
            print(name, {k: v for k, v in b.items() if k in ("bytes_per_second", "bytes_per_message_byte")})
        return
    os.makedirs(args.out_dir, exist_ok=True)
    write_markdown(r, os.path.join(args.out_dir, "bench.md"), growth)
    write_plot(r, os.path.join(args.out_dir, "bench.png"))


if __name__ == "__main__":
    main()
