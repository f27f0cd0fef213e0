// The environment editor's window in the page: built from the viewer's components, with both tabs,
// the fields at the form's places, the cap buttons, texts that go in exactly as typed, Save, the close
// box and moving it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage, state } from "./browser.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test("the editor's two tabs, cap, typed texts and Save, its close box and title bar", async () => {
  const { page, context, errors } = await openPage(browser);
  await page.locator("#panel").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("Control+d");
  const form = page.locator("#form2");
  await form.waitFor({ state: "visible" });
  const control = (name) => form.locator(`[data-name="${name}"]`);

  // The Environment tab first, its fields where the form has them.
  assert.deepEqual(await form.locator(".tab").allTextContents(), ["Environment", "MotionArray"]);
  const [p0x, p1x, p0y] = [await control("CP0X").boundingBox(), await control("CP1X").boundingBox(), await control("CP0Y").boundingBox()];
  assert.deepEqual([p1x.y - p0x.y, p0y.x - p0x.x, p0x.width, p0x.height], [24, 45, 40, 20]);
  assert.equal(await control("Grid2").isVisible(), true);
  assert.equal(await control("Grid1").isVisible(), false);

  // cap of point 2 takes the live look-at point.
  await control("CAP2").click();
  let s = await state(page);
  assert.equal(s.Editor.CP2X, s.Editor.CX);
  assert.equal(await control("CP2X").inputValue(), s.Editor.CX);

  // A text goes in as typed: "#" and what follows it are part of it, so Save refuses it by name.
  await control("CP0X").fill("1.5#x");
  await control("EnvOK").click();
  await page.waitForSelector("dialog#message[open]");
  assert.match(await page.locator("dialog#message p").textContent(), /1\.5#x/);
  await page.locator("dialog#message button").click();

  // The motion table on the second tab; its headings cannot be edited.
  await form.locator(".tab", { hasText: "MotionArray" }).click();
  assert.equal(await control("Grid1").isVisible(), true);
  assert.equal(await control("Grid2").isVisible(), false);
  assert.equal(await control("Grid1").locator('input[data-col="0"]').count(), 0);
  assert.equal(await control("Grid1").locator('input[data-row="0"]').count(), 0);
  await control("Grid1").locator('input[data-col="1"][data-row="1"]').fill("12");
  await form.locator(".tab", { hasText: "Environment" }).click();
  await control("CP0X").fill("1.25");
  await control("EnvOK").click();
  assert.equal((await state(page)).Errors.length, 1);  // only the refusal above
  // LoadMotion reads the saved files back, and refreshes the window from them.
  await page.locator("#panel").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("Control+l");
  s = await state(page);
  assert.equal(s.SceneEnvironment.MotionSteps[0], 12);
  assert.equal(s.SceneEnvironment.CP0X, 1.25);
  await page.waitForFunction(() => document.querySelector('#form2 [data-name="CP0X"]').value === "1.25");

  // Moved by its title bar.
  const before = await form.boundingBox();
  const bar = await form.locator(".titlebar").boundingBox();
  await page.mouse.move(bar.x + 40, bar.y + 8);
  await page.mouse.down();
  await page.mouse.move(bar.x - 60, bar.y + 58, { steps: 4 });
  await page.mouse.up();
  const after = await form.boundingBox();
  assert.deepEqual([after.x - before.x, after.y - before.y], [-100, 50]);

  // The close box only hides the window: the debug view stays on; Debug then turns it off, and
  // once more shows the window again.
  await form.locator(".close").click();
  await page.waitForFunction(() => !window.korvel.state().Editor.Visible);
  assert.equal(await form.isVisible(), false);
  assert.equal((await state(page)).ViewerState.Debug, true);
  await page.locator("#panel").click({ position: { x: 5, y: 5 } });
  await page.keyboard.press("Control+d");
  await page.waitForFunction(() => !window.korvel.state().ViewerState.Debug);
  assert.equal(await form.isVisible(), false);
  await page.keyboard.press("Control+d");
  await form.waitFor({ state: "visible" });
  assert.deepEqual(errors, []);
  await context.close();
});
