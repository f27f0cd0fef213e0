#!/usr/bin/env python3
"""Writes a small creature as a glTF binary (.glb) with morph targets, as Blender exports shape keys:
a round spotted body with two eyes, and the shape keys squash, stretch, lean left, lean right, twist
and pout. Used for the README's picture of `korvel import`; needs nothing but Python 3.

usage: make_creature_glb.py OUT.glb
"""
import json
import math
import struct
import sys
import zlib


def png(width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def skin(x, y):
    # Mint green with soft darker spots, a pale belly, pink cheeks and a smile; the face is at u = 0.5.
    u, v = (x + 0.5) / 256.0, (y + 0.5) / 128.0
    du = (u - 0.5) * 2.0  # u runs round the body, v from top to bottom: this makes the scales alike
    spot = math.sin(u * math.pi * 12) * math.sin(v * math.pi * 8)
    colour = (120, 210, 170)
    def mix(c, other, f):
        f = max(0.0, min(1.0, f))
        return tuple(int(a * (1 - f) + b * f) for a, b in zip(c, other))
    colour = mix(colour, (70, 165, 135), (spot - 0.6) * 5)
    colour = mix(colour, (245, 240, 215), 1.4 * math.exp(-(du / 0.35) ** 2 - ((v - 0.68) / 0.14) ** 2))
    for side in (-1, 1):
        colour = mix(colour, (250, 150, 160), 0.9 * math.exp(-((du - side * 0.19) / 0.05) ** 2 - ((v - 0.47) / 0.025) ** 2))
    ring = math.hypot(du / 1.0, (v - 0.44) / 1.0)
    if v > 0.44 and abs(ring - 0.085) < 0.012 and abs(du) < 0.09:
        colour = (60, 40, 50)
    return colour


def sphere(rows, cols, radius, centre):
    pos, nrm, uv, idx = [], [], [], []
    for i in range(rows + 1):
        t = i / rows
        theta = t * math.pi
        for j in range(cols + 1):
            s = j / cols
            phi = s * 2 * math.pi + math.pi  # the texture's seam at the back
            n = (math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi))
            pos.append(tuple(centre[k] + radius * n[k] for k in range(3)))
            nrm.append(n)
            uv.append((s, t))
    for i in range(rows):
        for j in range(cols):
            a, b = i * (cols + 1) + j, (i + 1) * (cols + 1) + j
            idx += [a, b, a + 1, a + 1, b, b + 1]  # counter-clockwise seen from outside
    return pos, nrm, uv, idx


def deform(p, key):
    x, y, z = p
    h = y  # body spans y from 0 to 2
    if key == "squash":
        return (x * 1.25, y * 0.7, z * 1.25)
    if key == "stretch":
        return (x * 0.85, y * 1.3, z * 0.85)
    if key in ("lean_left", "lean_right"):
        side = -1 if key == "lean_left" else 1
        return (x + side * 0.35 * (h / 2) ** 2, y - 0.05 * (h / 2) ** 2, z)
    if key == "twist":
        a = 0.6 * (h / 2)
        return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))
    if key == "pout":
        bulge = max(0.0, z) * 0.3 * math.exp(-((y - 1.0) / 0.5) ** 2)
        return (x, y, z + bulge)
    return p


KEYS = ["squash", "stretch", "lean_left", "lean_right", "twist", "pout"]


def main(out):
    body = sphere(24, 32, 1.0, (0, 1.0, 0))
    eyes = [sphere(8, 12, 0.16, (side * 0.35, 1.35, 0.88)) for side in (-1, 1)]
    # The eyes are one primitive of the body's mesh, so that they follow its shape keys.
    eye_pos, eye_nrm, eye_idx = [], [], []
    for p, n, _, i in eyes:
        eye_idx += [k + len(eye_pos) for k in i]
        eye_pos += p
        eye_nrm += n
    blob = bytearray()
    views, accessors = [], []

    def add(data, fmt, count, kind, ctype, target=None, minmax=None):
        while len(blob) % 4:
            blob.append(0)
        view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        blob.extend(data)
        views.append(view)
        acc = {"bufferView": len(views) - 1, "componentType": ctype, "count": count, "type": kind}
        if minmax:
            acc["min"], acc["max"] = minmax
        accessors.append(acc)
        return len(accessors) - 1

    def vec3(values):
        data = b"".join(struct.pack("<3f", *v) for v in values)
        mm = ([min(v[k] for v in values) for k in range(3)], [max(v[k] for v in values) for k in range(3)])
        return add(data, "", len(values), "VEC3", 5126, 34962, mm)

    def vec2(values):
        return add(b"".join(struct.pack("<2f", *v) for v in values), "", len(values), "VEC2", 5126, 34962)

    def indices(values):
        return add(struct.pack("<%dH" % len(values), *values), "", len(values), "SCALAR", 5123, 34963)

    def targets(positions):
        out = []
        for key in KEYS:
            moved = [deform(p, key) for p in positions]
            out.append({"POSITION": vec3([tuple(m[k] - p[k] for k in range(3)) for m, p in zip(moved, positions)])})
        return out

    body_prim = {"attributes": {"POSITION": vec3(body[0]), "NORMAL": vec3(body[1]), "TEXCOORD_0": vec2(body[2])},
                 "indices": indices(body[3]), "material": 0, "targets": targets(body[0])}
    eye_prim = {"attributes": {"POSITION": vec3(eye_pos), "NORMAL": vec3(eye_nrm)},
                "indices": indices(eye_idx), "material": 1, "targets": targets(eye_pos)}
    image = png(256, 128, skin)
    while len(blob) % 4:
        blob.append(0)
    views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(image)})
    blob.extend(image)
    while len(blob) % 4:
        blob.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": "make_creature_glb.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Creature", "mesh": 0}],
        "meshes": [{"name": "Creature", "primitives": [body_prim, eye_prim],
                    "extras": {"targetNames": KEYS}}],
        "materials": [
            {"name": "Skin", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "roughnessFactor": 0.5,
                                                      "metallicFactor": 0.0}},
            {"name": "Eyes", "pbrMetallicRoughness": {"baseColorFactor": [0.08, 0.08, 0.12, 1.0],
                                                      "roughnessFactor": 0.1, "metallicFactor": 0.0}},
        ],
        "textures": [{"source": 0}],
        "images": [{"bufferView": len(views) - 1, "mimeType": "image/png"}],
        "buffers": [{"byteLength": len(blob)}],
        "bufferViews": views,
        "accessors": accessors,
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    glb = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(blob))
    glb += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob)
    with open(out, "wb") as f:
        f.write(glb)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
