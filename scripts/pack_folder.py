#!/usr/bin/env python3
"""Packs a folder into two files the page unpacks into its own file system: FIRST holds every file
except those below the top-level folders named LATER, REST holds those. Each pack is one line of JSON
([[relative path, size], ...], paths with "/") and then the files' bytes in that order.
  pack_folder.py FOLDER FIRST REST [LATER ...]
"""
import json
import os
import sys


def pack(root, files, out):
    header = [[path, os.path.getsize(os.path.join(root, path))] for path in files]
    with open(out + ".part", "wb") as f:
        f.write(json.dumps(header, ensure_ascii=False, separators=(",", ":")).encode("utf-8") + b"\n")
        for path, _ in header:
            with open(os.path.join(root, path), "rb") as source:
                f.write(source.read())
    os.replace(out + ".part", out)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    root, first, rest, later = sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:])
    files = sorted(os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/")
                   for d, _, names in os.walk(root) for f in names)
    if not files:
        sys.exit(f"pack_folder.py: no files in {root}")
    pack(root, [p for p in files if p.split("/")[0] not in later], first)
    pack(root, [p for p in files if p.split("/")[0] in later], rest)


if __name__ == "__main__":
    main()
