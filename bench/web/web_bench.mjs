// The page's figures: sizes of the .wasm and .js (raw and gzip), time from page load to the first
// frame, and the frame time of a demo scene in headless Chromium (WebGL 2 on SwiftShader with vertex
// work on the GPU and on the CPU, and the reference device) against the native headless tool on the
// same machine (reference device on one thread, and the OpenGL device on Mesa's llvmpipe), with the
// ratio of the page's WebGL 2 to the native OpenGL device. Run by bench/web/run.sh; prints one line
// per figure.
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(join(process.env.KORVEL_BROWSER_TESTS, "package.json"));
const { chromium } = require("playwright-core");
const site = process.env.KORVEL_SITE, url = process.env.KORVEL_PAGE_URL, korvel = process.env.KORVEL_BIN;
const kPasses = 200, kScene = process.env.KORVEL_BENCH_KEY || "F3";

for (const file of ["korvel.wasm", "korvel.js", "page.js"]) {
  const bytes = readFileSync(join(site, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const kPageDevices = [["", "WebGL 2"], ["?device=webgl-cpu", "WebGL 2, vertex work on the CPU"],
                      ["?device=reference", "reference device, one thread"]];
const pageTimes = {};
for (const [query, label] of kPageDevices) {
  const page = await browser.newPage();
  await page.goto(url + query);
  await page.waitForFunction(() => window.korvel && window.korvel.state() && window.korvel.state().ViewerState.FrameCount > 0);
  if (!query) {
    const firstFrame = await page.evaluate(() => performance.now());
    console.log(`page load to first frame: ${firstFrame.toFixed(0)} ms (includes writing the demo in the page)`);
  }
  // The picture at the end waits for the GPU to finish what the run gave it.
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
  await page.close();
}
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
