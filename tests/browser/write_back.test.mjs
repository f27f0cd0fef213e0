// Writing the page's changed files back into a folder picked with the browser's directory picker:
// the origin-private file system stands in for the picked folder. A write back replaces the files in
// place; one that fails half-way leaves every file as it was and says so.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, readdirSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { launch, openPage, korvel, state } from "./browser.mjs";

const work = mkdtempSync(join(tmpdir(), "korvel-write-back-"));
let browser;
before(async () => { browser = await launch(); });
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

function filesBelow(dir, out = []) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) filesBelow(path, out);
    else out.push(path);
  }
  return out;
}

// The demo's first scene and its shared art as the folder "picked" in the page's private file system,
// which the directory picker then hands out.
async function pickedFolder(page, context) {
  const demo = join(work, "demo");
  korvel("demo", demo);
  const paths = filesBelow(demo).map((p) => relative(demo, p)).filter((p) => /^(dir10\/|sys\/|develop\.txt$)/.test(p));
  await context.route("**/fixture/**", (route) =>
    route.fulfill({ path: join(demo, decodeURIComponent(new URL(route.request().url()).pathname.split("/fixture/")[1])) }));
  await page.evaluate(async (list) => {
    const top = await navigator.storage.getDirectory();
    const picked = await top.getDirectoryHandle("picked", { create: true });
    for (const path of list) {
      const parts = path.split("/");
      let dir = picked;
      for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part, { create: true });
      const writable = await (await dir.getFileHandle(parts.at(-1), { create: true })).createWritable();
      await writable.write(await (await fetch("fixture/" + path)).arrayBuffer());
      await writable.close();
    }
    window.showDirectoryPicker = async () => picked;
  }, paths);
}

// The text of a file in the picked folder.
const pickedText = (page, path) => page.evaluate(async (p) => {
  let dir = await (await navigator.storage.getDirectory()).getDirectoryHandle("picked");
  const parts = p.split("/");
  for (const part of parts.slice(0, -1)) dir = await dir.getDirectoryHandle(part);
  return (await (await dir.getFileHandle(parts.at(-1))).getFile()).text();
}, path);

async function menu(page, top, item) {
  await page.locator("#menubar > .menu", { hasText: top }).first().click();
  await page.locator("#menubar .menu.open .item", { hasText: item }).click();
}

// The editor's Save of the page's copy, played as a script (the editor's window has tests of its own).
async function saveInEditor(page, cp0x) {
  assert.equal(await page.evaluate((v) => window.korvel.run(`shortcut Ctrl+D\nedit CP0X ${v}\nclick EnvOK\n`), cp0x), "");
}

async function closeMessage(page) {
  await page.waitForSelector("dialog#message[open]");
  const text = await page.locator("dialog#message p").textContent();
  await page.locator("dialog#message button").click();
  return text;
}

test("Save changed files... writes back into the picked folder, all or nothing", async () => {
  const { page, context, errors } = await openPage(browser);
  await pickedFolder(page, context);
  await menu(page, "File", "Open Folder...");
  // The viewer has restarted in the picked folder once the title names it (the Scenes menu alone
  // would not do: the demo's first scene is all it lists until the next event).
  await page.waitForFunction(() => window.korvel.state().Caption.includes("picked") && window.korvel.state().ModelMesh.Loaded,
                             null, { timeout: 60000 });
  const original = { env: await pickedText(page, "dir10/env.ini"), motion: await pickedText(page, "dir10/motion.txt") };

  // Nothing is written before the person chooses; Cancel writes nothing.
  await saveInEditor(page, "1.25");
  await menu(page, "File", "Save changed files");
  const ask = page.locator("dialog#write-back");
  await ask.waitFor({ state: "visible" });
  assert.match(await ask.locator(".files").textContent(), /dir10\/env\.ini/);
  await ask.locator('button[value="cancel"]').click();
  assert.equal(await pickedText(page, "dir10/env.ini"), original.env);

  await menu(page, "File", "Save changed files");
  await ask.locator('button[value="write"]').click();
  assert.match(await closeMessage(page), /3 file\(s\) written back into picked/);
  const written = await pickedText(page, "dir10/env.ini");
  assert.match(written, /CP0X=1\.25\r?\n/);
  const writtenMotion = await pickedText(page, "dir10/motion.txt");
  assert.deepEqual(await page.evaluate(() => window.korvel.changed()), []);

  // The second file's commit fails: the first, already committed, gets its old contents back.
  await saveInEditor(page, "2.5");
  await page.evaluate(() => {
    const close = FileSystemWritableFileStream.prototype.close;
    let calls = 0;
    FileSystemWritableFileStream.prototype.close = function () {
      return ++calls === 2 ? Promise.reject(new DOMException("the disk is full", "QuotaExceededError")) : close.call(this);
    };
  });
  await menu(page, "File", "Save changed files");
  await ask.locator('button[value="write"]').click();
  const failure = await closeMessage(page);
  assert.match(failure, /failed \(QuotaExceededError: the disk is full\)/);
  assert.match(failure, /The 1 file\(s\) already written were put back\. The folder is as it was\./);
  assert.equal(await pickedText(page, "dir10/env.ini"), written);
  assert.equal(await pickedText(page, "dir10/motion.txt"), writtenMotion);
  // The page still has the changes to write.
  assert.ok((await page.evaluate(() => window.korvel.changed())).includes("dir10/env.ini"));
  assert.deepEqual(errors, []);
  await context.close();
});
