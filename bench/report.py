#!/usr/bin/python3
"""Turns the JSON of stringsearch-bench into docs/bench.md and docs/bench.png.

Usage: bench/report.py RESULTS.json [--out-dir docs]
Several JSON files may be given (a rerun of noisy cases after the full run);
a later file's figure for a benchmark replaces an earlier one.
"""

import argparse
import json
import os
import platform
import sys

OURS = ["naive", "kmp", "horspool"]
REFERENCES = ["std_search", "std_bmh", "std_bm", "u16_find", "qstring_indexof",
              "qbytearraymatcher", "memmem"]
CORPORA = ["english", "dna", "greek", "allA-ab", "allA-ba"]
GOAL_CORPORA = ["english", "dna", "greek"]
# Who must be at least as fast as whom, on every goal corpus, length and kind.
GOALS = [("naive", "std_search"), ("naive", "u16_find"), ("kmp", "std_search"),
         ("horspool", "std_bmh"), ("horspool", "qbytearraymatcher")]
LOAD_GOAL = 4.0    # readFile at least this many times faster than QTextStream::readAll
MEMORY_GOAL = 4.0  # at most this many bytes per message byte above the idle baseline


def load(paths):
    speeds = {}   # (corpus, kind, impl, m) -> GB/s
    extra = {}    # other benchmarks by name
    context = None
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = context or data.get("context", {})
        for b in data["benchmarks"]:
            if b.get("error_occurred"):
                print(f"warning: {b['name']}: {b.get('error_message')}", file=sys.stderr)
                continue
            parts = b["name"].split("/")
            if len(parts) == 4 and parts[1] in ("absent", "present"):
                corpus, kind, impl, m = parts
                speeds[(corpus, kind, impl, int(m))] = b["bytes_per_second"] / 1e9
            else:
                extra[parts[0] + "/" + parts[1]] = b
    return speeds, extra, context


def lengths_of(speeds):
    return sorted({key[3] for key in speeds})


def mark(ok):
    return "met" if ok else "**not met**"


def goal_rows(speeds):
    rows = []
    for ours, ref in GOALS:
        ratios = []
        for corpus in GOAL_CORPORA:
            for kind in ("absent", "present"):
                for m in lengths_of(speeds):
                    a = speeds.get((corpus, kind, ours, m))
                    b = speeds.get((corpus, kind, ref, m))
                    if a is not None and b is not None:
                        ratios.append((a / b, corpus, kind, m))
        if not ratios:
            continue
        worst = min(ratios)
        failing = [r for r in ratios if r[0] < 1.0]
        rows.append((ours, ref, worst, len(ratios), failing))
    return rows


def write_markdown(speeds, extra, context, path, png_name):
    lengths = lengths_of(speeds)
    out = []
    out.append("# Benchmarks\n")
    out.append("Throughput of the program's three searches beside the standard implementations, "
               "from one run of `stringsearch-bench` (all matches counted, overlapping ones included). "
               "GB/s counts one byte per message character (the size of the Latin-1 text), whatever "
               "form a search reads: the naive and Knuth-Morris-Pratt searches, `std_search`, `u16_find` "
               "and `qstring_indexof` read the UTF-16 text, `horspool` one byte per code unit, "
               "`std_bmh`, `std_bm`, `qbytearraymatcher` and `memmem` the UTF-8 bytes (the same as "
               "Latin-1 on the ASCII corpora). `horspool` is the part of `HORSPOOL` that its stopwatches "
               "time: the shift table and the scan, without the conversion made before them.\n")
    units = int(context.get("corpus_units", 0)) if context else 0
    if units:
        size = f"{units / 2**20:g} Mi characters per corpus"
        if units < 64 * 2**20:
            size += (" (short mode: small corpora and a brief minimum time, so the figures are rough "
                     "and the loading and memory runs are on 4 MiB)")
        out.append(f"Corpus size: {size}.\n")
    if context:
        out.append(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
                   f"{platform.system()}; run on {context.get('date', '?')}.\n")
    out.append("![GB/s against pattern length](bench.png)\n")
    out.append("Regenerate: `bench/run` (see the README's Benchmarks section).\n")

    out.append("## Goals\n")
    out.append("Each of our searches must be at least as fast as the named reference on the English, DNA "
               "and Greek corpora, at every pattern length, absent and present. The ratio shown is the "
               "worst one over those cases.\n")
    out.append("| goal | worst ratio (case) | cases | result |")
    out.append("|---|---|---|---|")
    for ours, ref, worst, count, failing in goal_rows(speeds):
        ratio, corpus, kind, m = worst
        result = mark(not failing)
        if failing:
            result += " in " + ", ".join(f"{c}/{k}/{mm}" for _, c, k, mm in failing)
        out.append(f"| {ours} >= {ref} | {ratio:.2f} ({corpus}/{kind}/{m}) | {count} | {result} |")
    read = extra.get("load/readFile")
    stream = extra.get("load/qtextstream_readall")
    if read and stream:
        ratio = read["bytes_per_second"] / stream["bytes_per_second"]
        out.append(f"| readFile >= {LOAD_GOAL:g}x QTextStream::readAll (64 MiB UTF-8) | {ratio:.2f}x "
                   f"({read['bytes_per_second'] / 1e9:.2f} vs {stream['bytes_per_second'] / 1e9:.2f} GB/s) "
                   f"| 1 | {mark(ratio >= LOAD_GOAL)} |")
    memory = extra.get("memory/load_and_search")
    if memory:
        per_byte = memory["bytes_per_message_byte"]
        out.append(f"| peak memory <= {MEMORY_GOAL:g} bytes per message byte above idle (load 64 MiB, "
                   f"three searches) | {per_byte:.2f} (idle {memory['idle_KiB'] / 1024:.0f} MiB, peak "
                   f"{memory['peak_KiB'] / 1024:.0f} MiB) | 1 | {mark(per_byte <= MEMORY_GOAL)} |")
    out.append("")

    for corpus in CORPORA:
        for kind in ("absent", "present"):
            if not any((corpus, kind, impl, m) in speeds for impl in OURS for m in lengths):
                continue
            out.append(f"## {corpus}, {kind} pattern (GB/s)\n")
            out.append("| impl | " + " | ".join(f"m={m}" for m in lengths) + " |")
            out.append("|---|" + "---:|" * len(lengths))
            for impl in OURS + REFERENCES:
                cells = []
                for m in lengths:
                    v = speeds.get((corpus, kind, impl, m))
                    cells.append("" if v is None else f"{v:.2f}")
                name = f"**{impl}**" if impl in OURS else impl
                out.append(f"| {name} | " + " | ".join(cells) + " |")
            out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))


def write_plot(speeds, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    lengths = lengths_of(speeds)
    panels = [(c, k) for c in CORPORA for k in ("absent", "present")
              if any((c, k, "naive", m) in speeds for m in lengths)]
    columns = 2
    rows = (len(panels) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(12, 3.6 * rows), squeeze=False)
    colours = plt.get_cmap("tab10")
    for index, (corpus, kind) in enumerate(panels):
        ax = axes[index // columns][index % columns]
        for number, impl in enumerate(OURS + REFERENCES):
            xs = [m for m in lengths if (corpus, kind, impl, m) in speeds]
            ys = [speeds[(corpus, kind, impl, m)] for m in xs]
            if not xs:
                continue
            ours = impl in OURS
            ax.plot(xs, ys, label=impl, color=colours(number % 10), linewidth=2.4 if ours else 1.1,
                    linestyle="-" if ours else "--", marker="o" if ours else ".")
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
    fig.legend(handles, labels, loc="lower center", ncol=5, frameon=False)
    fig.tight_layout(rect=(0, 0.05, 1, 1))
    fig.savefig(path, dpi=90)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", help="JSON from --benchmark_out")
    parser.add_argument("--out-dir", default=os.path.join(os.path.dirname(__file__), "..", "docs"))
    parser.add_argument("--check", action="store_true", help="only print the goals")
    args = parser.parse_args()
    speeds, extra, context = load(args.results)
    if args.check:
        for ours, ref, worst, count, failing in goal_rows(speeds):
            print(f"{ours} >= {ref}: worst {worst[0]:.2f} {worst[1:]}, failing "
                  + " ".join(f"{c}/{k}/{m}:{r:.2f}" for r, c, k, m in failing))
        for name, b in extra.items():
            print(name, {k: v for k, v in b.items() if k in ("bytes_per_second", "bytes_per_message_byte")})
        return
    os.makedirs(args.out_dir, exist_ok=True)
    write_markdown(speeds, extra, context, os.path.join(args.out_dir, "bench.md"), "bench.png")
    write_plot(speeds, os.path.join(args.out_dir, "bench.png"))


if __name__ == "__main__":
    main()
