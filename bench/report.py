#!/usr/bin/env python3
"""Turns the JSON output of the bench executables into the table of docs/performance.md.

Usage: report.py [--build BUILD_DIR] RESULTS_DIR

Each benchmark is named "row/side/N" (N optional). The median of the repetitions is used, by
wall-clock time; the ratio is ours / baseline of the same row and N. Python standard library only.
"""

import argparse
import glob
import json
import math
import os
import platform
import re
import subprocess
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# (row, ours, baseline, what, baseline text, target ratio or None, growth kind)
# growth: "linear" (per-item time should stay level; "linear:F" within F times, else 2), "flat"
# (time should stay level),
# "log" (time per due entry should grow no faster than log N), None.
ROWS = [
    ("frame_tick", "engine", "virtual", "frame tick of N patrolling behaviours (Engine::frame)",
     "virtual-call loop over the same components", 1.5, "linear"),
    ("frame_tick", "engine", "plain", "frame tick of N patrolling behaviours (Engine::frame)",
     "plain array of structs, same math (for reference)", None, None),
    ("idle_inactive", "engine", "alone", "100 ticking behaviours beside N inactive objects",
     "the 100 alone", 1.2, "flat"),
    ("idle_disabled", "engine", "alone", "100 ticking behaviours beside N disabled behaviours",
     "the 100 alone", 1.2, "flat"),
    ("scheduler_routines", "engine", "heap", "N pending frame routines, ~1% due per frame",
     "std::priority_queue of the same due times", 1.5, "log"),
    ("scheduler_calls", "engine", "heap", "N pending repeating delayed calls, ~2% due per frame",
     "std::priority_queue of the same due times", 1.5, "log"),
    ("find_tag", "engine", "map", "World::findWithTag among N objects, 5 tagged",
     "std::unordered_map tag -> vector", 3.0, "flat"),
    ("find_all_tag", "engine", "map", "World::findAllWithTag among N objects, 5 tagged",
     "std::unordered_map tag -> vector", 3.0, "flat"),
    ("settings_set", "store", "raw", "one SettingsStore::setInt (file, WAL)",
     "raw sqlite3 autocommit upsert, prepared", 1.3, None),
    ("settings_batch", "store", "raw", "a Batch of N setInt (keys changed = N)",
     "raw BEGIN IMMEDIATE; N upserts; COMMIT", 1.3, "linear"),
    ("settings_save", "store", "raw", "a save pass: Batch of N setInt, then save()",
     "raw transaction + wal_checkpoint(FULL) + folder fsync", 1.3, "linear"),
    ("raycast", "engine", "raw", "a closest-hit ray cast among N static boxes (PhysicsWorld::raycast)",
     "raw Bullet rayTest with ClosestRayResultCallback (its generic convex cast per candidate)", 1.2, None),
    ("raycast", "engine", "analytic", "a closest-hit ray cast among N static boxes (PhysicsWorld::raycast)",
     "Bullet's broadphase ray walk, btRayAabb per candidate box (our narrowphase, by hand)", 1.2, None),
    ("physics_fall", "engine", "raw", "one physics step, N boxes falling (PhysicsWorld::step)",
     "hand-written Bullet world of the same boxes; awake poses copied out", 1.15, None),
    ("physics_rest", "engine", "raw", "one physics step, N boxes asleep on a ground (PhysicsWorld::step)",
     "the same hand-written Bullet world, its boxes asleep", 1.15, None),
    ("physics_unload", "engine", "plain", "unload a scene of N boxes on a ground, then the next step",
     "the same scene with inert components in place of the physics ones", None, "linear:1.3"),
    ("nav_agents", "engine", "raw", "N patrolling NavMeshAgents, one Navigation::update(1/60)",
     "raw dtCrowd::update on the same mesh and agents", 1.2, None),
    ("nav_path", "engine", "raw", "a path between two points on the floor (Navigation::findPath)",
     "raw findNearestPoly x2 + findPath + findStraightPath", 1.2, None),
    ("unload", "engine", "plain", "unload a scene of N objects with a ticking behaviour",
     "N plain objects: 2 virtual calls each, freed", None, "linear"),
    ("unload_routines", "engine", "plain", "unload a scene of N objects each running a routine",
     "same, each freeing a coroutine", None, "linear"),
    ("language_parse", "parser", "split", "parse a 1 MiB language file (parseLanguageFile)",
     "string_view split at LF, cut at '=', map insert", 1.5, None),
    ("script_play", "player", "loop", "play a script of N commands, one a frame (ScriptPlayer)",
     "hand-written cursor over the same commands in frame order", 2.0, "linear"),
    ("asset_png", "ours", "stb", "load a 1 MB PNG (readImage: checked open, caps, decode to RGBA)",
     "stbi_load of the same file", 1.5, None),
    ("asset_gltf", "ours", "assimp", "load a 10,000-triangle glTF with its buffer (readMesh: checked opens, flattened)",
     "Assimp::Importer::ReadFile of the same files, no post-processing", 1.5, None),
    ("render_pass", "engine", "loop", "the render pass, N renderers seen by one camera (Graphics::renderFrame)",
     "hand-written loop: culling mask, callbacks through Component*", 2.5, "linear"),
    ("render_mirror", "engine", "twice", "the same pass with a PlanarRealtimeReflection floor (two renders)",
     "the pass without it, twice", 2.5, None),
    ("renderer_cost", "renderer", "loop",
     "the GL renderer's frame: N quads, a material each (FrameRenderer::draw, glFinish; 64 x 64)",
     "hand-written GL loop: same program, state and quads, one glDrawElements each", 1.3, None),
    ("renderer_instancing", "renderer", "loop",
     "1,000 quads of one mesh and material: the renderer's one instanced call",
     "the same loop's 1,000 calls", 0.2, None),
    ("frame_gl", "renderer", "clear", "FrameRenderer::draw of demo 'Scene 1', 1280 x 720, glFinish",
     "glClear + glFinish of the same target (for reference)", None, None),
]
# (row, side, what, least MB/s): throughput from the bytes processed.
THROUGHPUT = [("language_parse", "parser", "parseLanguageFile, 1 MiB file", 100.0),
              ("language_parse", "split", "plain split and insert, same bytes", None)]
HEADLESS = [("headless_hour", "disk_store", "the headless player, demo 'Scene 1', one hour (216,000 frames)"),
            ("headless_hour", "memory_store", "same, settings store in memory (engine and game only)"),
            ("headless_hour", "combat_scene", "demo 'Scene 3' (combat: bodies, triggers, navigation), store in memory")]
HOUR_S = 3600.0
HOUR_TARGET_S = 10.0


def load(folder):
    samples = {}  # run name -> list of (real ns, counters) per iteration entry
    medians = {}  # run name -> (real ns, counters)
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # the filter matched nothing in that executable
        data = json.loads(text)
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                print(f"warning: {b['name']}: {b.get('error_message')}", file=sys.stderr)
                continue
            ns = b["real_time"] * UNIT_NS[b.get("time_unit", "ns")]
            name = b.get("run_name", b["name"])
            counters = {k: v for k, v in b.items() if k in ("due", "items_per_second", "bytes_per_second")}
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = (ns, counters)
            else:
                samples.setdefault(name, []).append((ns, counters))
    for name, runs in samples.items():
        if name not in medians:  # a single repetition: its median is itself
            runs = sorted(runs, key=lambda r: r[0])
            medians[name] = runs[len(runs) // 2]
    return medians


def split(name):
    parts = name.split("/")
    n = int(parts[2]) if len(parts) > 2 and parts[2].isdigit() else None
    return parts[0], parts[1], n


def fmt_time(ns):
    if ns is None:
        return "—"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def fmt_n(n):
    return "—" if n is None else f"{n:,}"


def machine(build):
    cpu = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    compiler, build_type, bench_version = "unknown", "unknown", "unknown"
    cache = os.path.join(build, "CMakeCache.txt") if build else None
    if cache and os.path.exists(cache):
        with open(cache) as f:
            text = f.read()
        m = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.*)$", text, re.M)
        if m:
            try:
                out = subprocess.run([m.group(1), "--version"], capture_output=True, text=True).stdout
                compiler = out.splitlines()[0]
            except OSError:
                compiler = m.group(1)
        m = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", text, re.M)
        if m:
            build_type = m.group(1)
        m = re.search(r"^benchmark_DIR:\w+=(.*)$", text, re.M)
        if m:
            version_file = os.path.join(m.group(1), "benchmarkConfigVersion.cmake")
            if os.path.exists(version_file):
                v = re.search(r'PACKAGE_VERSION "([^"]+)"', open(version_file).read())
                bench_version = v.group(1) if v else bench_version
    return {
        "nproc": len(os.sched_getaffinity(0)),
        "cpu": cpu,
        "compiler": compiler,
        "build type": build_type,
        "benchmark library": bench_version,
        "kernel": platform.release(),
        "load average at report": " ".join(f"{x:.2f}" for x in os.getloadavg()),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build")
    parser.add_argument("results")
    args = parser.parse_args()
    medians = load(args.results)
    by_key = {}
    for name, value in medians.items():
        by_key[split(name)] = value

    print("## Machine\n")
    for k, v in machine(args.build).items():
        print(f"- {k}: {v}")

    print("\n## Figures (median of the repetitions, wall-clock time)\n")
    print("| what | baseline | N | ours | baseline time | ratio | target | met |")
    print("|---|---|---:|---:|---:|---:|---:|---|")
    missed = []
    growth_lines = []
    for row, ours, base, what, base_text, target, growth in ROWS:
        ns = sorted({n for (r, s, n) in by_key if r == row and s == ours}, key=lambda n: -1 if n is None else n)
        if not ns:
            print(f"| {what} | {base_text} | — | not run | | | | |")
            continue
        for n in ns:
            o = by_key.get((row, ours, n))
            b = by_key.get((row, base, n))
            ratio = o[0] / b[0] if o and b else None
            ratio_text = f"{ratio:.2f}×" if ratio is not None else "—"
            if target is None:
                target_text, met = "—", "(no target)"
            else:
                target_text = f"≤ {target}×"
                met = "yes" if ratio is not None and ratio <= target else "**NO**"
                if met != "yes":
                    missed.append(f"{row} N={fmt_n(n)}: {ratio_text} (target {target_text})")
            print(f"| {what} | {base_text} | {fmt_n(n)} | {fmt_time(o[0] if o else None)} | "
                  f"{fmt_time(b[0] if b else None)} | {ratio_text} | {target_text} | {met} |")
        if growth and len(ns) > 1 and ns[0] is not None:
            lo, hi = ns[0], ns[-1]
            o_lo, o_hi = by_key[(row, ours, lo)], by_key[(row, ours, hi)]
            if growth.startswith("linear"):
                bound = float(growth.split(":")[1]) if ":" in growth else 2.0
                a, z = o_lo[0] / lo, o_hi[0] / hi
                rule, ok = f"per-item time at the largest N within {bound:g}× of the smallest", z <= bound * a
                unit = "per item"
            elif growth == "flat":
                a, z = o_lo[0], o_hi[0]
                rule, ok = "time at the largest N within 1.5× of the smallest", z <= 1.5 * a
                unit = "per call"
            else:
                a = o_lo[0] / max(o_lo[1].get("due", 1.0), 1e-9)
                z = o_hi[0] / max(o_hi[1].get("due", 1.0), 1e-9)
                bound = 2 * math.log(hi) / math.log(lo)
                rule, ok = f"per-due time grows at most 2 × log N / log N0 = {bound:.1f}×", z <= bound * a
                unit = "per due entry"
            growth_lines.append(f"| {row} | {growth} | {fmt_time(a)} at N={fmt_n(lo)} | "
                                f"{fmt_time(z)} at N={fmt_n(hi)} ({z / a:.2f}×) | {unit} | "
                                f"{'yes' if ok else '**NO**'} |")
            if not ok:
                missed.append(f"{row} growth: {z / a:.2f}× from N={fmt_n(lo)} to N={fmt_n(hi)} ({rule})")
    for row, side, what in HEADLESS:
        o = by_key.get((row, side, None))
        if not o:
            print(f"| {what} | real time | — | not run | | | | |")
            continue
        ratio = o[0] / (HOUR_S * 1e9)
        met = "yes" if o[0] < HOUR_TARGET_S * 1e9 else "**NO**"
        if met != "yes":
            missed.append(f"{row}/{side}: {fmt_time(o[0])} for the hour (target < {HOUR_TARGET_S:g} s)")
        print(f"| {what} | real time | — | {fmt_time(o[0])} | {fmt_time(HOUR_S * 1e9)} | "
              f"{ratio:.2g}× ({1 / ratio:,.0f}× real time) | < {HOUR_TARGET_S:g} s | {met} |")

    print("\n## Throughput\n")
    print("| what | MB/s | target | met |")
    print("|---|---:|---:|---|")
    for row, side, what, least in THROUGHPUT:
        o = by_key.get((row, side, None))
        rate = o[1].get("bytes_per_second") if o else None
        if rate is None:
            print(f"| {what} | not run | | |")
            continue
        mbs = rate / 1e6
        if least is None:
            print(f"| {what} | {mbs:,.0f} | — | (no target) |")
            continue
        met = "yes" if mbs >= least else "**NO**"
        if met != "yes":
            missed.append(f"{row}/{side}: {mbs:,.0f} MB/s (target ≥ {least:g} MB/s)")
        print(f"| {what} | {mbs:,.0f} | ≥ {least:g} | {met} |")

    print("\n## Cost as N grows (ours)\n")
    print("| row | expected | smallest N | largest N | measure | as expected |")
    print("|---|---|---:|---:|---|---|")
    for line in growth_lines:
        print(line)

    print("\n## Missed\n")
    if missed:
        for m in missed:
            print(f"- {m}")
    else:
        print("- none")


if __name__ == "__main__":
    main()
