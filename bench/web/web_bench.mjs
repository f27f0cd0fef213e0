// The page's figures: sizes of the .wasm and .js (raw and gzip), time from page load to the first
// frame, and the frame time of a demo scene in headless Chromium (WebGL 2 on SwiftShader as the graded
// set-up chooses, with vertex work on the GPU and on the CPU, the reference device with SIMD and with the
// portable spans, and WebGL 2 again on Mesa's llvmpipe through ANGLE) against the native headless tool
// on the same machine (reference device on one thread, and the OpenGL device on llvmpipe), with the
// ratio of the page's WebGL 2 to the native OpenGL device on each rasteriser, in wall time and in
// processor time, also with both sides measured in turn; and the live page's processor time per frame.
// Run by bench/web/run.sh; prints one line per figure. KORVEL_BENCH_LOADS sets how many loads are timed.
import { existsSync, readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

// Chromium is launched as the browser tests launch it (SwiftShader unless other graphics flags are given).
const { launch } = await import(pathToFileURL(join(process.env.KORVEL_BROWSER_TESTS, "browser.mjs")).href);
const site = process.env.KORVEL_SITE, url = process.env.KORVEL_PAGE_URL, korvel = process.env.KORVEL_BIN;
const kPasses = 200, kScene = process.env.KORVEL_BENCH_KEY || "F3";

for (const file of ["korvel.wasm", "korvel.js", "page.js", "demo-start.pack", "demo-rest.pack"]) {
  if (!existsSync(join(site, file))) continue;
  const bytes = readFileSync(join(site, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
}

const browser = await launch();
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Page load to first frame, each load in a fresh context (nothing cached): the median of kLoads, with
// where the time went (the module fetched and compiled, the demo's first scene in place and loaded).
// Once with the demo the site ships, once with the page writing it (its packs refused).
const kLoads = Number(process.env.KORVEL_BENCH_LOADS || 7);
async function firstFrame(label, prepare) {
  const loads = [];
  for (let i = 0; i < kLoads; ++i) {
    const context = await browser.newContext();
    if (prepare) await prepare(context);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName("korvel-first-frame").length > 0, null, { timeout: 60000 });
    loads.push(await page.evaluate(() => {
      const mark = (name) => performance.getEntriesByName(name)[0].startTime;
      const wasm = performance.getEntriesByType("resource").find((r) => r.name.endsWith("korvel.wasm"));
      return { wasm: wasm ? wasm.responseEnd : NaN, module: mark("korvel-module"), demo: mark("korvel-demo-start"),
               first: mark("korvel-first-frame") };
    }));
    await context.close();
  }
  const at = (key) => median(loads.map((l) => l[key])).toFixed(0);
  console.log(`page load to first frame, ${label}: ${at("first")} ms (median of ${kLoads} loads; korvel.wasm received ` +
              `at ${at("wasm")} ms, module ready at ${at("module")} ms, first scene loaded at ${at("demo")} ms)`);
}
await firstFrame("demo shipped with the site");
await firstFrame("demo written in the page",
                 (context) => context.route(/demo-(start|rest)\.pack$/, (route) => route.fulfill({ status: 404 })));

// Processor time (user + sys, in seconds) of the processes below this one by kind: Chromium's
// renderer, its GPU process, and everything else. Unlike the wall clock it hardly moves when other work
// shares the machine, and it counts the rasteriser's threads.
function processorTime() {
  const children = {};
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    const stat = readProc(`/proc/${pid}/stat`);
    if (!stat) continue;
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    (children[fields[1]] ||= []).push(pid);
  }
  const ticks = 100, by = { renderer: 0, gpu: 0, other: 0 };
  const todo = [...(children[process.pid] || [])];
  while (todo.length > 0) {
    const pid = todo.pop();
    todo.push(...(children[pid] || []));
    const stat = readProc(`/proc/${pid}/stat`);
    if (!stat) continue;
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const type = (readProc(`/proc/${pid}/cmdline`) || "").match(/--type=([a-z-]+)/);
    const kind = type && type[1] === "renderer" ? "renderer" : type && type[1] === "gpu-process" ? "gpu" : "other";
    by[kind] += (Number(fields[11]) + Number(fields[12])) / ticks;
  }
  return by;
}
function readProc(path) {
  try { return readFileSync(path, "utf8"); } catch { return null; }
}

// Frame time of the scene through korvel.run on a page device: the wall time and the processor time of
// Chromium's processes, each the difference between a long and a short run, per frame. The picture at
// the end waits for the GPU to finish what the run gave it.
async function pageFrame(browser, query) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url + query);
  await page.evaluate(() => window.korvel.ready);
  const timed = async (script) => {
    const before = processorTime();
    const wall = await page.evaluate((s) => {
      const t = performance.now();
      window.korvel.run(s);
      window.korvel.picture();
      return performance.now() - t;
    }, script);
    const after = processorTime();
    return { wall, cpu: (after.renderer + after.gpu - before.renderer - before.gpu) * 1000,
             gpu: (after.gpu - before.gpu) * 1000 };
  };
  const short = `key ${kScene}\nidle 10\n`, long = `key ${kScene}\nidle ${10 + kPasses}\n`;
  await timed(short);
  const runs = { short: [await timed(short), await timed(short)], long: [await timed(long), await timed(long)] };
  const per = (key) => (Math.min(...runs.long.map((r) => r[key])) - Math.min(...runs.short.map((r) => r[key]))) / kPasses;
  const device = await page.evaluate(() => window.korvel.device());
  // Who rasterises WebGL in this browser (SwiftShader, llvmpipe), asked of a context of its own.
  const renderer = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : "no WebGL 2";
  });
  await context.close();
  return { wall: per("wall"), cpu: per("cpu"), gpu: per("gpu"), device, renderer };
}
// The live page on a device: one pass per animation frame as a person sees it, with the browser's
// showing of each frame counted too (the scripted run above shows nothing between its passes). The
// processor time of Chromium's processes per frame the viewer drew, and the frames drawn per second.
async function liveFrame(browser, query) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url + query);
  await page.evaluate(() => window.korvel.ready);
  await page.locator("#panel").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press(kScene);
  await page.waitForTimeout(1500);
  const frames = () => page.evaluate(() => window.korvel.state().ViewerState.FrameCount);
  const before = processorTime(), first = await frames(), t = Date.now();
  await page.waitForTimeout(4000);
  const after = processorTime(), drawn = (await frames()) - first, seconds = (Date.now() - t) / 1000;
  await context.close();
  const per = (kind) => (kind === "all" ? after.renderer + after.gpu - before.renderer - before.gpu : after[kind] - before[kind]) * 1000 / drawn;
  return `${per("all").toFixed(2)} ms processor per frame (GPU process ${per("gpu").toFixed(2)} ms), ` +
         `${(drawn / seconds).toFixed(1)} frames per second`;
}

const show = (t) => `${t.wall.toFixed(2)} ms (processor ${t.cpu.toFixed(2)} ms, of it the GPU process ${t.gpu.toFixed(2)} ms)`;

// The page's devices on SwiftShader, the software WebGL of headless Chromium.
const kPageDevices = [["", "WebGL 2"], ["?device=webgl-gpu", "WebGL 2, vertex work on the GPU"],
                      ["?device=webgl-cpu", "WebGL 2, vertex work on the CPU"],
                      ["?device=reference", "reference device, one thread"],
                      ["?device=reference&span=portable", "reference device, one thread, portable spans"]];
const pageTimes = {};
for (const [query, label] of kPageDevices) {
  const t = await pageFrame(browser, query);
  const on = t.device.startsWith("WebGL") ? ` on ${t.renderer}` : "";
  console.log(`frame time, page (${label}; ${t.device}${on}): ${show(t)}`);
  pageTimes[label] = t;
}
for (const [query, label] of kPageDevices.slice(0, 3))
  console.log(`live page (${label}), scene ${kScene}: ${await liveFrame(browser, query)}`);
const simd = pageTimes["reference device, one thread"].wall;
const portable = pageTimes["reference device, one thread, portable spans"].wall;
console.log(`SIMD gain of the reference device in the page: ${(portable / simd).toFixed(2)}x`);
await browser.close();

// WebGL 2 on Mesa's llvmpipe, the rasteriser of the native figure below, through ANGLE's OpenGL ES
// backend on EGL (Chromium keeps software OpenGL on its block list unless told to ignore it).
const llvmpipeBrowser = await launch(["--use-angle=gl-egl", "--ozone-platform=headless", "--ignore-gpu-blocklist"]);
const llvmpipeTimes = {};
for (const [query, label] of kPageDevices.slice(0, 3)) {
  const t = await pageFrame(llvmpipeBrowser, query);
  if (!t.device.startsWith("WebGL") || !/llvmpipe/i.test(t.renderer)) {
    console.log(`frame time, page (${label}) on llvmpipe: not measured, Chromium drew with ${t.device} on ${t.renderer}`);
    continue;
  }
  console.log(`frame time, page (${label}; ${t.device} on ${t.renderer}): ${show(t)}`);
  llvmpipeTimes[label] = t;
}
await llvmpipeBrowser.close();

// The native headless tool on the same scene: its wall time and processor time (its own and its
// threads'), each the difference between a long and a short run, per frame.
const dir = mkdtempSync(join(tmpdir(), "korvel-web-bench-"));
spawnSync(korvel, ["demo", join(dir, "demo")]);
function childrenTime() {
  const stat = readProc(`/proc/${process.pid}/stat`);
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[13]) + Number(fields[14])) / 100;  // cutime + cstime of waited-for children
}
function nativeRun(passes, device, env) {
  writeFileSync(join(dir, "s.txt"), `key ${kScene}\nidle ${passes}\n`);
  const t = process.hrtime.bigint(), cpu = childrenTime();
  const r = spawnSync(korvel, ["render", "--root", join(dir, "demo"), "--device", device, "--threads", "1", "--script", join(dir, "s.txt")],
                      { env: { ...process.env, ...env } });
  if (r.status !== 0) return { wall: NaN, cpu: NaN };
  return { wall: Number(process.hrtime.bigint() - t) / 1e6, cpu: (childrenTime() - cpu) * 1000 };
}
function nativeFrame(device, env) {
  const runs = (p) => [nativeRun(p, device, env), nativeRun(p, device, env)];
  const short = runs(10), long = runs(10 + kPasses);
  const per = (key) => (Math.min(...long.map((r) => r[key])) - Math.min(...short.map((r) => r[key]))) / kPasses;
  return { wall: per("wall"), cpu: per("cpu") };
}
const kNativeOpenGL = ["opengl", { KORVEL_ALLOW_SOFTWARE_GL: "1" }];
const nativeTimes = {};
for (const [label, device, env] of [["native reference device, one thread", "reference", {}],
                                    ["native OpenGL device (llvmpipe)", ...kNativeOpenGL]]) {
  nativeTimes[device] = nativeFrame(device, env);
  console.log(`frame time, ${label}: ${nativeTimes[device].wall.toFixed(2)} ms (processor ${nativeTimes[device].cpu.toFixed(2)} ms)`);
}
// The goal: the page's WebGL 2 frame at most 1.5 times the native OpenGL device's, on each rasteriser.
const ratio = (page, rasteriser) => console.log(
  `frame time ratio, page WebGL 2 on ${rasteriser} / native OpenGL on llvmpipe: ${(page.wall / nativeTimes.opengl.wall).toFixed(2)} ` +
  `(processor time ${(page.cpu / nativeTimes.opengl.cpu).toFixed(2)})`);
ratio(pageTimes["WebGL 2"], "SwiftShader");
if (llvmpipeTimes["WebGL 2"]) ratio(llvmpipeTimes["WebGL 2"], "llvmpipe");

// The same ratio with both sides measured in turn, round after round, so that both see the same load
// from other work on the machine (the figures above are minutes apart): each round's ratio, their
// median, and the ratio of each side's fastest frame. KORVEL_BENCH_ROUNDS sets the rounds.
const kRounds = Number(process.env.KORVEL_BENCH_ROUNDS || 5);
const pairBrowser = await launch();
const pairs = [];
for (let i = 0; i < kRounds; ++i) pairs.push({ page: await pageFrame(pairBrowser, ""), native: nativeFrame(...kNativeOpenGL) });
await pairBrowser.close();
const fastest = (side, key) => Math.min(...pairs.map((p) => p[side][key]));
const roundRatios = pairs.map((p) => p.page.wall / p.native.wall);
console.log(`frame time ratio in turn, page WebGL 2 on SwiftShader / native OpenGL on llvmpipe, ${kRounds} rounds: ` +
            `median ${median(roundRatios).toFixed(2)} (${roundRatios.map((r) => r.toFixed(2)).join(", ")}); fastest frames ` +
            `${(fastest("page", "wall") / fastest("native", "wall")).toFixed(2)} (${fastest("page", "wall").toFixed(2)} / ` +
            `${fastest("native", "wall").toFixed(2)} ms); processor time median ` +
            `${median(pairs.map((p) => p.page.cpu / p.native.cpu)).toFixed(2)}`);
rmSync(dir, { recursive: true, force: true });
