#!/usr/bin/env python3
"""Dependency cycles between the program's modules.

    tools/include_cycles.py [src]              cycles in the include graph
    tools/include_cycles.py [src] --edges      ... and the includes inside the largest one
    tools/include_cycles.py [src] --link BUILD cycles in the link graph of BUILD's objects
    tools/include_cycles.py [src] --fail-in core,platform
                                               exits 1 when a cycle holds a module of those folders
    tools/include_cycles.py [src] --strict     exits 1 on any cycle, and on any include against
                                               the layers: app -> ui -> core -> platform, and no
                                               window folder of ui/ including another (ui/common
                                               is shared by all of them)

A module is a header with the .cpp files of the same stem (a form's split files such as
strip_window_draw.cpp count for strip_window.h). Include graph: module A -> header B when any file of A
includes B ("quoted" includes only). Link graph: A -> B when an object of A uses a tiku::
symbol that an object of B defines (nm), which also sees calls made through small headers of
named operations; inline and template uses (a window's public members) leave no
symbol, so it misses those. Prints the strongly connected components with more than one
module.
"""
import os
import re
import subprocess
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sccs(graph):
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in list(graph):
        if v not in index:
            visit(v)
    return sorted((c for c in out if len(c) > 1), key=len, reverse=True)


def module_of(rel, exists):
    """The module (header path without .h) a source file belongs to."""
    base = rel.rsplit('.', 1)[0]
    probe = base
    while True:
        if exists(probe + '.h'):
            return probe
        if '_' not in os.path.basename(probe):
            return base
        probe = probe.rsplit('_', 1)[0]


def include_graph(src):
    files = {}
    for d, _, names in os.walk(src):
        for n in names:
            if n.endswith(('.h', '.cpp')):
                path = os.path.join(d, n)
                with open(path, encoding='utf-8', errors='replace') as f:
                    files[os.path.relpath(path, src)] = INCLUDE.findall(f.read())
    exists = lambda h: h in files
    graph, edges = defaultdict(set), []
    for rel, includes in files.items():
        m = module_of(rel, exists)
        graph[m]
        for inc in includes:
            if inc in files:
                target = inc[:-2] if inc.endswith('.h') else inc
                if target != m:
                    graph[m].add(target)
                    edges.append((m, rel, inc))
    return graph, edges


def link_graph(src, build):
    exists = lambda h: os.path.exists(os.path.join(src, h))
    objects = []
    for lib in ('tiku_core.dir', 'tiku_ui.dir'):
        for d, _, names in os.walk(os.path.join(build, 'CMakeFiles', lib, 'src')):
            objects += [os.path.join(d, n) for n in names if n.endswith('.cpp.o')]
    defined, used = defaultdict(set), defaultdict(set)
    for o in objects:
        m = module_of(o.split('/src/', 1)[1][:-2], exists)
        nm = subprocess.run(['nm', '-C', o], capture_output=True, text=True, check=True).stdout
        for line in nm.splitlines():
            # "<address> <kind> <name>", the address blank for undefined symbols
            parts = line.split(None, 2) if line[:1] != ' ' else ['', *line.split(None, 1)]
            if len(parts) < 3 or 'tiku::' not in parts[2]:
                continue
            if parts[1] == 'U':
                used[m].add(parts[2])
            elif parts[1] in 'TWDBRV':
                defined[parts[2]].add(m)
        used[m]
    graph = defaultdict(set)
    for m, names in used.items():
        graph[m]
        for n in names:
            graph[m].update(d for d in defined.get(n, ()) if d != m)
    return graph


LAYERS = ['platform', 'core', 'ui', 'app']


def layer_faults(edges):
    """Includes that run up the layers, or from one window folder into another."""
    faults = []
    for _, rel, inc in edges:
        a, b = rel.split('/'), inc.split('/')
        if a[0] not in LAYERS or b[0] not in LAYERS:
            continue
        if LAYERS.index(b[0]) > LAYERS.index(a[0]):
            faults.append(f'{rel} includes {inc}: above its layer')
        elif a[0] == b[0] == 'ui' and a[1] != b[1] and b[1] != 'common':
            faults.append(f'{rel} includes {inc}: another window folder')
    return faults


def report(title, graph):
    cycles = sccs(graph)
    print(f'{title}: {len(graph)} modules, {len(cycles)} cycles, sizes '
          f'{[len(c) for c in cycles]}')
    for c in cycles:
        print(f'  {len(c):3} ' + ' '.join(c))
    return cycles


def main(argv):
    args = [a for i, a in enumerate(argv)
            if not a.startswith('--') and (i == 0 or argv[i - 1] not in ('--link', '--fail-in'))]
    src = args[0] if args else 'src'
    if '--link' in argv:
        build = argv[argv.index('--link') + 1]
        report('link graph', link_graph(src, build))
        return
    graph, edges = include_graph(src)
    cycles = report('include graph', graph)
    if '--strict' in argv:
        faults = layer_faults(edges)
        for f in faults:
            print('  ' + f)
        if cycles or faults:
            sys.exit(1)
    if '--fail-in' in argv:
        folders = argv[argv.index('--fail-in') + 1].split(',')
        inside = lambda m: any(m == f or m.startswith(f + '/') for f in folders)
        bad = [c for c in cycles if any(inside(m) for m in c)]
        if bad:
            print(f'FAILED: {len(bad)} cycle(s) through {", ".join(folders)}')
            sys.exit(1)
        print(f'no cycle through {", ".join(folders)}')
    if '--edges' in argv and cycles:
        largest = set(cycles[0])
        for m, rel, inc in sorted(edges):
            if m in largest and inc[:-2] in largest:
                print(f'    {rel:40} -> {inc}')


if __name__ == '__main__':
    main(sys.argv[1:])
