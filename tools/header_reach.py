#!/ usr / bin / env python3
"""Objects per header, from a built tree's `ninja -t deps`.

Prints how many objects each of the project's headers is compiled into, widest first, then the widest
header of each folder. Headers outside the source tree (system, nlohmann/json) are left out.

  tools/header_reach.py build/debug                 every header and the widest of each folder
  tools/header_reach.py build/debug --top 20        the 20 widest headers, then the widest per folder
  tools/header_reach.py build/debug --under game/services
  tools/header_reach.py build/debug --who game/Game.h    the objects one header reaches
"""

import argparse
import collections
import os
import subprocess
import sys


def read_deps(build_dir):
    """Yields (object, [dependency paths]) as ninja recorded them, the paths made absolute."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], check=True, capture_output=True, text=True).stdout
    obj, deps = None, []
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            if obj is not None:
                yield obj, deps
            obj, deps = line.split(":", 1)[0], []
        else:
            deps.append(os.path.normpath(os.path.join(build_dir, line.strip())))
    if obj is not None:
        yield obj, deps


def reach(build_dir, source_dir):
    """Maps each project header (relative to source_dir) to the set of objects it is compiled into."""
    build_abs = os.path.realpath(build_dir)
    objects_of = collections.defaultdict(set)
    for obj, deps in read_deps(build_dir):
        for dep in deps:
            path = os.path.realpath(dep)
            if path.startswith(build_abs + os.sep) or not path.startswith(source_dir + os.sep):
                continue
            if not path.endswith((".h", ".hpp", ".inc", ".inl")):
                continue
            objects_of[os.path.relpath(path, source_dir)].add(obj)
    return objects_of


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", help="a configured and built Ninja tree")
    parser.add_argument("--source", help="the source tree (default: the one this script lives in)")
    parser.add_argument("--top", type=int, default=0, help="list only the N widest headers (0: all)")
    parser.add_argument("--under", default="", help="only headers under this folder")
    parser.add_argument("--who", help="list the objects this header is compiled into")
    args = parser.parse_args()

    source_dir = os.path.realpath(args.source or os.path.join(os.path.dirname(__file__), os.pardir))
    objects_of = reach(args.build_dir, source_dir)
    if args.who:
        for obj in sorted(objects_of.get(os.path.normpath(args.who), ())):
            print(obj)
        return 0

    headers = sorted(
        (h for h in objects_of if h.startswith(args.under.rstrip("/") + "/" if args.under else "")),
        key=lambda h: (-len(objects_of[h]), h),
    )
    total = sum(1 for _ in read_deps(args.build_dir))
    print(f"{total} objects")
    for header in headers[: args.top or None]:
        print(f"{len(objects_of[header]):5d}  {header}")

    print("\nwidest header of each folder:")
    widest = {}
    for header in headers:
        folder = os.path.dirname(header)
        if folder not in widest:
            widest[folder] = header
    for folder in sorted(widest):
        header = widest[folder]
        print(f"{len(objects_of[header]):5d}  {header}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
