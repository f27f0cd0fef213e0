// The page's figures: sizes of the .wasm and .js (raw and gzip), time from page load to the first
// frame, and the frame time of a demo scene in headless Chromium (WebGL 2 on SwiftShader with vertex
// work on the GPU and on the CPU, and the reference device with SIMD and with the portable spans) against
// the native headless tool on the same machine (reference device on one thread, and the OpenGL device on
// Mesa's llvmpipe), with the ratio of the page's WebGL 2 to the native OpenGL device. Run by
// bench/web/run.sh; prints one line per figure. KORVEL_BENCH_LOADS sets how many loads are timed.
import { existsSync, readFileSync, writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(join(process.env.KORVEL_BROWSER_TESTS, "package.json"));
const { chromium } = require("playwright-core");
const site = process.env.KORVEL_SITE, url = process.env.KORVEL_PAGE_URL, korvel = process.env.KORVEL_BIN;
const kPasses = 200, kScene = process.env.KORVEL_BENCH_KEY || "F3";

for (const file of ["korvel.wasm", "korvel.js", "page.js", "demo-start.pack", "demo-rest.pack"]) {
  if (!existsSync(join(site, file))) continue;
  const bytes = readFileSync(join(site, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"],
});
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

// Frame time of the scene through korvel.run on each of the page's devices, and on the reference
// device's portable spans. The picture at the end waits for the GPU to finish what the run gave it.
const kPageDevices = [["", "WebGL 2"], ["?device=webgl-cpu", "WebGL 2, vertex work on the CPU"],
                      ["?device=reference", "reference device, one thread"],
                      ["?device=reference&span=portable", "reference device, one thread, portable spans"]];
const pageTimes = {};
for (const [query, label] of kPageDevices) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url + query);
  await page.evaluate(() => window.korvel.ready);
  const timed = (script) => page.evaluate((s) => {
    const t = performance.now();
    window.korvel.run(s);
    window.korvel.picture();
    return performance.now() - t;
  }, script);
  const short = `key ${kScene}\nidle 10\n`, long = `key ${kScene}\nidle ${10 + kPasses}\n`;
  await timed(short);
  const web = (Math.min(await timed(long), await timed(long)) - Math.min(await timed(short), await timed(short))) / kPasses;
  const device = await page.evaluate(() => window.korvel.device());
  console.log(`frame time, page (${label}; ${device}): ${web.toFixed(2)} ms`);
  pageTimes[label] = web;
  await context.close();
}
const simd = pageTimes["reference device, one thread"], portable = pageTimes["reference device, one thread, portable spans"];
console.log(`SIMD gain of the reference device in the page: ${(portable / simd).toFixed(2)}x`);
await browser.close();

const dir = mkdtempSync(join(tmpdir(), "korvel-web-bench-"));
spawnSync(korvel, ["demo", join(dir, "demo")]);
function nativeRun(passes, device, env) {
  writeFileSync(join(dir, "s.txt"), `key ${kScene}\nidle ${passes}\n`);
  const t = process.hrtime.bigint();
  const r = spawnSync(korvel, ["render", "--root", join(dir, "demo"), "--device", device, "--threads", "1", "--script", join(dir, "s.txt")],
                      { env: { ...process.env, ...env } });
  if (r.status !== 0) return NaN;
  return Number(process.hrtime.bigint() - t) / 1e6;
}
const nativeTimes = {};
for (const [label, device, env] of [["native reference device, one thread", "reference", {}],
                                    ["native OpenGL device (llvmpipe)", "opengl", { KORVEL_ALLOW_SOFTWARE_GL: "1" }]]) {
  const best = (p) => Math.min(nativeRun(p, device, env), nativeRun(p, device, env));
  nativeTimes[device] = (best(10 + kPasses) - best(10)) / kPasses;
  console.log(`frame time, ${label}: ${nativeTimes[device].toFixed(2)} ms`);
}
// The goal: the page's WebGL 2 frame at most 1.5 times the native OpenGL device's.
console.log(`frame time ratio, page WebGL 2 / native OpenGL: ${(pageTimes["WebGL 2"] / nativeTimes.opengl).toFixed(2)}`);
rmSync(dir, { recursive: true, force: true });
