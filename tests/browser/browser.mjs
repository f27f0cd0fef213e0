// What the browser tests share: the system's Chromium, a fresh page on the served site, and the
// native headless tool.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { chromium } from "playwright-core";

export const pageUrl = process.env.KORVEL_PAGE_URL;
export const korvelBin = process.env.KORVEL_BIN;

// The system's Chromium with a software GPU; a fresh profile each run, nothing fetched on the side.
// gpu: the browser's graphics flags, SwiftShader by default.
export function launch(gpu = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]) {
  return chromium.launch({
    executablePath: process.env.KORVEL_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", ...gpu, "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run"],
  });
}

// A new context (options as Playwright takes them) with the page loaded and ready; errors collects
// the page's uncaught errors, glErrors the errors WebGL reports on the console; prepare may set the
// context up (routes) before the page loads.
export async function openPage(browser, options = {}, query = "", prepare = async () => {}) {
  const context = await browser.newContext(options);
  await prepare(context);
  const page = await context.newPage();
  const errors = [], glErrors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (/GL_INVALID|WebGL: INVALID/.test(m.text())) glErrors.push(m.text()); });
  await page.goto(pageUrl + query);
  await page.evaluate(() => window.korvel.ready);
  return { page, context, errors, glErrors };
}

export function korvel(...args) {
  const r = spawnSync(korvelBin, args, { encoding: "utf8" });
  assert.equal(r.status, 0, `korvel ${args.join(" ")}: ${r.stderr}`);
  return r;
}

export const state = (page) => page.evaluate(() => window.korvel.state());
export const scene = async (page) => (await state(page)).StatusBar[3];
