// The browser page in Debian's headless Chromium (WebGL 2 on SwiftShader): start on the demo with each
// device and without WebGL, korvel.run against the native headless tool, scenes opened by the file
// input and by a dropped zip, keys, mouse, menus, the editor, touch, and refused files.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, openPage as open, korvel, korvelBin, pageUrl, state, scene } from "./browser.mjs";

const work = mkdtempSync(join(tmpdir(), "korvel-browser-"));
let browser;

before(async () => { browser = await launch(); });
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

const openPage = (options = {}, query = "", prepare) => open(browser, options, query, prepare);

function demoFolder(name) {
  const dir = join(work, name);
  korvel("demo", dir);
  return dir;
}

// A zip of folder (at its top, or below a folder of that name with nested), made by Python's zipfile.
function zipOf(folder, name, nested) {
  const out = join(work, name);
  const code = `import os, sys, zipfile
root, out, nested = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            rel = os.path.relpath(p, root)
            z.write(p, os.path.join("scenes", rel) if nested else rel)`;
  const r = spawnSync("python3", ["-c", code, folder, out, nested ? "1" : "0"], { encoding: "utf8" });
  assert.equal(r.status, 0, r.stderr);
  return readFileSync(out);
}

// A small zip whose one file claims 300 MB in the archive's directory.
function hugeZip() {
  const out = join(work, "huge.zip");
  const code = `import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("big.dds", b"DDS ")
data = bytearray(open(sys.argv[1], "rb").read())
at = data.rfind(b"PK\\x01\\x02")
struct.pack_into("<I", data, at + 24, 300 * 1024 * 1024)
open(sys.argv[1], "wb").write(data)`;
  const r = spawnSync("python3", ["-c", code, out], { encoding: "utf8" });
  assert.equal(r.status, 0, r.stderr);
  return readFileSync(out);
}

// Share of pixels whose channels differ by more than the threshold, between two PNGs decoded in the
// page. With a threshold (24 by default) this is the OpenGL cross-check's tolerance: pixels next to a
// step of more than the threshold in either picture (an edge a pixel further out) are not compared.
// A threshold of 0 compares every pixel exactly.
async function pictureDifference(page, expectedPng, actualPng, threshold = 24) {
  return page.evaluate(async ([a, b, kStep]) => {
    const decode = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return 1;
    const w = x.width, h = x.height;
    const differ = (d, i, j) => [0, 1, 2].some((ch) => Math.abs(d[i * 4 + ch] - d[j * 4 + ch]) > kStep);
    const steep = new Uint8Array(w * h);
    for (const d of kStep > 0 ? [x.data, y.data] : []) {
      for (let i = 0; i < w * h; ++i) {
        if (i % w + 1 < w && differ(d, i, i + 1)) steep[i] = steep[i + 1] = 1;
        if (i + w < w * h && differ(d, i, i + w)) steep[i] = steep[i + w] = 1;
      }
    }
    let differing = 0;
    for (let i = 0; i < w * h; ++i) {
      let edge = false;
      for (let dy = -1; dy <= 1 && !edge; ++dy) {
        for (let dx = -1; dx <= 1 && !edge; ++dx) {
          const px = i % w + dx, py = Math.floor(i / w) + dy;
          edge = px >= 0 && px < w && py >= 0 && py < h && steep[py * w + px] === 1;
        }
      }
      if (!edge && [0, 1, 2].some((ch) => Math.abs(x.data[i * 4 + ch] - y.data[i * 4 + ch]) > kStep)) ++differing;
    }
    return differing / (w * h);
  }, [Array.from(expectedPng), Array.from(actualPng), threshold]);
}

// How many colours a picture of the panel shows (sampled): a drawn scene, not one colour.
async function coloursShown(page, png) {
  return page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, Array.from(png));
}

// The graded set-up starts with the vertex work on the CPU on SwiftShader, where that draws faster.
const kDevices = [
  { query: "", name: "WebGL 2, vertex processing on the CPU" },
  { query: "?device=webgl-gpu", name: "WebGL 2, vertex processing on the GPU" },
  { query: "?device=webgl-cpu", name: "WebGL 2, vertex processing on the CPU" },
  { query: "?device=reference", name: "reference" },
];

test("the page starts on the demo and draws it on each device, below a path", async () => {
  for (const device of kDevices) {
    const { page, context, errors, glErrors } = await openPage({}, device.query);
    // Past the frames whose start the device keeps a copy of.
    await page.waitForFunction(() => window.korvel.state().ViewerState.FrameCount > 10);
    assert.equal(await page.evaluate(() => window.korvel.device()), device.name);
    assert.equal(await scene(page), "Scene:10");
    assert.equal(await page.locator("#statusbar span").nth(3).textContent(), "Scene:10");
    // The Scenes menu lists the demo's later scenes too, which arrive after the first frame.
    assert.equal(await page.locator('#menubar .item[data-name^="Scene"]').count(), 4);
    // What the canvas shows on the screen, whoever draws it.
    const colours = await coloursShown(page, await page.locator("#panel").screenshot());
    assert.ok(colours > 50, `${device.name}: ${colours} colours on the canvas`);
    assert.deepEqual(errors, []);
    assert.deepEqual(glErrors, [], device.name);
    await context.close();
  }
});

test("without WebGL the page falls back to the reference device and copies its pictures", async () => {
  const bare = await launch(["--disable-webgl"]);
  try {
    const page = await bare.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(pageUrl);
    await page.evaluate(() => window.korvel.ready);
    await page.waitForFunction(() => window.korvel.state().ViewerState.FrameCount > 3);
    assert.equal(await page.evaluate(() => window.korvel.device()), "reference");
    const colours = await coloursShown(page, await page.locator("#panel").screenshot());
    assert.ok(colours > 50, `${colours} colours on the canvas`);
    assert.deepEqual(errors, []);
  } finally {
    await bare.close();
  }
});

test("korvel.run gives the native headless tool's state JSON and picture on each device", async () => {
  const dir = demoFolder("same");
  const script = [
    "idle 20", "key F2", "idle 12", "down left 320 240", "move 360 250 left", "up left 360 250", "idle 5",
    "wheel up", "menu BackMenu", "idle 3", "timer 2", "shortcut F12", "idle 2",
  ].join("\n") + "\n";
  writeFileSync(join(work, "same.txt"), script + `state ${join(work, "same.json")}\nshot ${join(work, "same.png")}\n`);
  korvel("render", "--root", dir, "--script", join(work, "same.txt"));
  // The debug panel names files by their full path: the start folders differ, the rest must not.
  const rooted = (text, root) => JSON.parse(text.split(root + "/").join("<root>/"));
  const native = rooted(readFileSync(join(work, "same.json"), "utf8"), dir);
  for (const device of kDevices) {
    const { page, context } = await openPage({}, device.query);
    const failures = await page.evaluate((s) => window.korvel.run(s), script);
    assert.equal(failures, "");
    assert.equal(await page.evaluate(() => window.korvel.device()), device.name);
    const web = rooted(JSON.stringify(await state(page)), "/korvel/demo");
    assert.deepEqual(web, native);
    const png = Buffer.from(await page.evaluate(() => Array.from(window.korvel.picture())));
    const share = await pictureDifference(page, readFileSync(join(work, "same.png")), png);
    assert.ok(share <= 0.002, `${device.name}: ${share} of the pixels differ`);
    await context.close();
  }
});

test("WebGL draws into the canvas upright, and korvel.picture() reads it then and after the browser has shown it", async () => {
  // The F3 scene turned, and F2's debug view with its markers and panel over the picture.
  const scripts = ["key F3\nidle 15\ndown left 300 240\nmove 380 260 left\nup left 380 260\nidle 4\n",
                   "key F2\nidle 30\nshortcut Ctrl+D\nidle 2\n"];
  for (const device of kDevices.slice(0, 2)) {
    for (const script of scripts) {
      const { page, context, errors } = await openPage({}, device.query);
      assert.equal(await page.evaluate((s) => window.korvel.run(s), script), "");
      const drawn = Buffer.from(await page.evaluate(() => Array.from(window.korvel.picture())));
      // A few animation frames later: the browser has shown the canvas, and the held still page drew
      // nothing new.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.waitForTimeout(200);
      const later = Buffer.from(await page.evaluate(() => Array.from(window.korvel.picture())));
      assert.equal(await pictureDifference(page, drawn, later, 0), 0, `${device.name}: the picture read later`);
      // What the screen shows is the same picture, the right way up (the debug panel hidden for the shot).
      await page.evaluate(() => { document.getElementById("panel2").style.visibility = "hidden"; });
      const shown = await page.locator("#panel").screenshot();
      const share = await pictureDifference(page, drawn, shown, 0);
      assert.ok(share <= 0.001, `${device.name}: ${share} of the shown pixels differ from the picture`);
      assert.deepEqual(errors, []);
      await context.close();
    }
  }
});

test("the software device draws the native tool's picture exactly: SIMD or portable spans, shipped or written demo", async () => {
  const dir = demoFolder("exact");
  // The heavy scene, turned so that textured, lit and blended spans all show.
  const script = ["key F3", "idle 15", "down left 300 240", "move 380 260 left", "up left 380 260", "idle 4"].join("\n") + "\n";
  // The native tool's picture on the widest span path and on the portable one.
  const native = {};
  for (const path of ["avx2", "portable"]) {
    writeFileSync(join(work, "exact.txt"), script + `shot ${join(work, `exact-${path}.png`)}\n`);
    const r = spawnSync(korvelBin, ["render", "--root", dir, "--device", "reference", "--script", join(work, "exact.txt")],
                        { encoding: "utf8", env: { ...process.env, KORVEL_SPAN_PATH: path } });
    assert.equal(r.status, 0, r.stderr);
    native[path] = readFileSync(join(work, `exact-${path}.png`));
  }
  // Without the site's packs the page writes the demo itself, with the same code as korvel demo.
  const noPacks = (context) => context.route(/demo-(start|rest)\.pack$/, (route) => route.fulfill({ status: 404 }));
  for (const [query, expected, prepare] of [["?device=reference", "avx2"], ["?device=reference&span=portable", "portable"],
                                            ["?device=reference", "avx2", noPacks]]) {
    const { page, context, errors } = await openPage({}, query, prepare);
    assert.equal(await page.evaluate((s) => window.korvel.run(s), script), "");
    const png = Buffer.from(await page.evaluate(() => Array.from(window.korvel.picture())));
    assert.equal(await pictureDifference(page, native[expected], png, 0), 0, `${query}${prepare ? ", no packs" : ""}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("a folder through the file input and a zip dropped on the page show their scenes", async () => {
  const dir = demoFolder("picked");
  const { page, context } = await openPage();
  await page.locator("#folder-input").setInputFiles(dir);
  await page.waitForFunction(() => window.korvel.state().ModelMesh.Loaded);
  assert.match(await page.evaluate(() => document.title + ""), /Korvel/);
  // The viewer restarted in the picked folder: frame count starts again.
  assert.equal(await scene(page), "Scene:10");

  for (const nested of [false, true]) {
    const zip = zipOf(dir, nested ? "nested.zip" : "top.zip", nested);
    await page.evaluate(async ([bytes, name]) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], name, { type: "application/zip" }));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, [Array.from(zip), "scene.zip"]);
    await page.waitForFunction(() => !document.querySelector("dialog#message").open && window.korvel.state().ModelMesh.Loaded);
    const root = await page.evaluate(() => window.korvel.state() && document.querySelector("dialog#message").open);
    assert.equal(root, false);
    assert.equal(await scene(page), "Scene:10");
  }
  await context.close();
});

test("keys, a mouse drag, menus, the editor's Save and File > Close reach the viewer", async () => {
  const { page, context } = await openPage();
  await page.locator("#panel").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("F2");
  await page.waitForFunction(() => window.korvel.state().StatusBar[3] === "Scene:20");

  const eye = (await state(page)).ViewerState.Eye;
  const box = await page.locator("#panel").boundingBox();
  await page.mouse.move(box.x + 320, box.y + 240);
  await page.mouse.down();
  await page.mouse.move(box.x + 420, box.y + 260, { steps: 5 });
  await page.mouse.up();
  assert.notDeepEqual((await state(page)).ViewerState.Eye, eye);

  // The Option menu (develop.txt is in the demo) and its check marks.
  const before = (await state(page)).Checked;
  await page.locator('#menubar .menu', { hasText: "Option" }).click();
  await page.locator('#menubar .item[data-name="OptionModify"]').click();
  await page.waitForFunction((was) => window.korvel.state().Checked.OptionModify !== was, before.OptionModify);

  // Ctrl+D: the debug view and the editor; its Save writes env.ini of the page's copy.
  await page.keyboard.press("Control+d");
  await page.waitForSelector("#form2:not([hidden])");
  await page.locator('#form2-body button[data-name="EnvOK"]').click();
  await page.waitForTimeout(300);
  const s = await state(page);
  assert.equal(s.Errors.length, 0, s.Errors.join("\n"));
  assert.ok((await page.evaluate(() => window.korvel.changed())).includes("dir20/env.ini"));

  // File > Save changed files...: a zip of what the viewer wrote.
  await page.locator('#menubar .menu', { hasText: "File" }).click();
  const [download] = await Promise.all([page.waitForEvent("download"),
                                        page.locator("#menubar .item", { hasText: "Save changed files" }).click()]);
  const zipPath = join(work, "changed.zip");
  await download.saveAs(zipPath);
  const listed = spawnSync("python3", ["-c", "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())", zipPath], { encoding: "utf8" });
  assert.match(listed.stdout, /dir20\/env\.ini/);

  // File > Close ends the viewer and leaves a page that says so.
  await page.locator('#menubar .menu', { hasText: "File" }).click();
  await page.locator('#menubar .item[data-name="FileClose"]').click();
  await page.waitForSelector("#ended:not([hidden])");
  assert.equal(await page.locator("#form1").isHidden(), true);
  await context.close();
});

test("a one-finger touch drag turns the camera", async () => {
  const { page, context } = await openPage({ hasTouch: true });
  await page.waitForFunction(() => window.korvel.state().ViewerState.FrameCount > 2);
  const eye = (await state(page)).ViewerState.Eye;
  const box = await page.locator("#panel").boundingBox();
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x: box.x + x, y: box.y + 240 }],
  });
  await touch("touchStart", 300);
  for (let x = 310; x <= 400; x += 15) await touch("touchMove", x);
  await touch("touchEnd", 400);
  assert.notDeepEqual((await state(page)).ViewerState.Eye, eye);
  await context.close();
});

test("a damaged zip and an oversized file are refused by name, and the page goes on", async () => {
  const { page, context, errors } = await openPage();
  const cases = [
    { files: { "broken.zip": "PK\u0003\u0004 this is not really a zip" }, name: "broken.zip" },
    { files: { "scenes/dir10/env.ini": "x", "scenes/../../evil.txt": "x" }, name: "evil.txt" },
  ];
  for (const c of cases) {
    const opened = await page.evaluate((files) => window.korvel.open(files), c.files);
    assert.equal(opened, false);
    await page.waitForSelector("dialog#message[open]");
    assert.match(await page.locator("dialog#message p").textContent(), new RegExp(c.name.replace(".", "\\.")));
    await page.locator("dialog#message button").click();
  }
  // A zip whose file says it unpacks to 300 MB: refused before anything is inflated.
  const huge = hugeZip();
  assert.equal(await page.evaluate((bytes) => window.korvel.open({ "huge.zip": new Uint8Array(bytes) }), Array.from(huge)), false);
  await page.waitForSelector("dialog#message[open]");
  assert.match(await page.locator("dialog#message p").textContent(), /huge\.zip: big\.dds: larger than/);
  await page.locator("dialog#message button").click();
  assert.equal(await scene(page), "Scene:10");
  await page.waitForFunction(() => window.korvel.state().ViewerState.FrameCount > 2);
  assert.deepEqual(errors, []);
  await context.close();
});
