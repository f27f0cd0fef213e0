// The page on a phone, upright and on its side (Chromium's mobile emulation with touch): the panel
// fits the screen, a menu opens and an entry is chosen by tapping, a tap on a scene button opens its
// scene, and the editor's window stays within the screen.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openPage, state, scene } from "./browser.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const within = (box, v) => box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= v.width + 0.5 && box.y + box.height <= v.height + 0.5;

for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  test(`a phone at ${viewport.width} x ${viewport.height}: panel, menus, scene buttons and editor by touch`, async () => {
    const { page, context, errors } = await openPage(browser, { viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await page.waitForFunction(() => window.korvel.state().ViewerState.FrameCount > 2);
    const panel = await page.locator("#panel").boundingBox();
    assert.ok(within(panel, viewport), `panel at ${JSON.stringify(panel)}`);
    assert.ok(Math.abs(panel.width * 3 - panel.height * 4) < 2, "the panel keeps its 4:3 shape");

    // Tap a menu open, tap an entry; the open menu stays on the screen.
    const modify = (await state(page)).Checked.OptionModify;
    await page.locator("#menubar .menu", { hasText: "Option" }).tap();
    const items = page.locator("#menubar .menu.open .items");
    assert.ok(within(await items.boundingBox(), viewport), "the open menu is on the screen");
    await page.locator('#menubar .item[data-name="OptionModify"]').tap();
    await page.waitForFunction((was) => window.korvel.state().Checked.OptionModify !== was, modify);
    assert.equal(await items.count(), 0);

    // The second scene button (panel pixel 620, 70), tapped where the scaled panel shows it.
    const scale = panel.width / 640;
    await page.touchscreen.tap(panel.x + 620 * scale, panel.y + 70 * scale);
    await page.waitForFunction(() => window.korvel.state().StatusBar[3] === "Scene:11");
    assert.equal(await scene(page), "Scene:11");

    // Option > Debug: the editor's window and the status bar within the screen's width.
    await page.locator("#menubar .menu", { hasText: "Option" }).tap();
    await page.locator('#menubar .item[data-name="OptionDebug"]').tap();
    const form = page.locator("#form2");
    await form.waitFor({ state: "visible" });
    const box = await form.boundingBox();
    assert.ok(within(box, viewport), `editor at ${JSON.stringify(box)}`);
    const status = await page.locator("#statusbar").boundingBox();
    assert.ok(status.x + status.width <= viewport.width + 0.5, `status bar at ${JSON.stringify(status)}`);
    await form.locator('[data-name="EnvOK"]').tap();
    assert.equal((await state(page)).Errors.length, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
