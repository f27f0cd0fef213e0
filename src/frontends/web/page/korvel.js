// The page's side of Korvel View: mirrors the viewer's components (menu bar, panel, status bar, debug
// panel, editor, message boxes) into HTML, turns the page's events into the viewer's script lines, and
// runs one idle pass per animation frame. The viewer itself is the WebAssembly module (korvel.js).
"use strict";

(function () {
  const kWidth = 640, kHeight = 480, kTimerMs = 100, kLongestPassMs = 250;
  const params = new URLSearchParams(location.search);
  let K = null;            // the module
  let api = null;          // its functions
  let scripted = false;    // after korvel.run the page holds still until the person acts
  let lastPictures = -1, lastMenus = "", lastTime = 0, lastState = null;
  const canvas = document.getElementById("panel");
  let ctx = null;           // the 2D context the reference device's pictures are copied into
  let frameData = null;

  function wrap() {
    const s = "string", n = "number";
    return {
      startDemo: K.cwrap("korvel_start_demo", s, [s]),
      openBegin: K.cwrap("korvel_open_begin", null, []),
      openEnd: K.cwrap("korvel_open_end", s, []),
      tooLarge: K.cwrap("korvel_file_too_large", n, [n]),
      livePass: K.cwrap("korvel_live_pass", null, [n]),
      command: K.cwrap("korvel_command", s, [s]),
      run: K.cwrap("korvel_run", s, [s]),
      state: K.cwrap("korvel_state", s, []),
      menus: K.cwrap("korvel_menus", s, []),
      messages: K.cwrap("korvel_messages", s, []),
      picture: K.cwrap("korvel_picture", n, []),
      pictureSize: K.cwrap("korvel_picture_size", n, []),
      rgba: K.cwrap("korvel_rgba", n, []),
      pictures: K.cwrap("korvel_pictures", n, []),
      device: K.cwrap("korvel_device", s, []),
      drawsOnCanvas: K.cwrap("korvel_draws_on_canvas", n, []),
      running: K.cwrap("korvel_running", n, []),
    };
  }

  // Bytes into the module's memory for one call; freed after it.
  function withBytes(bytes, fn) {
    const at = K._malloc(Math.max(1, bytes.length));
    K.HEAPU8.set(bytes, at);
    try { return fn(at); } finally { K._free(at); }
  }

  function putFile(path, bytes) {
    const name = new TextEncoder().encode(path);
    return withBytes(name, (p) => withBytes(bytes, (d) =>
      K.ccall("korvel_open_file", "string", ["number", "number", "number", "number"], [p, name.length, d, bytes.length])));
  }

  function putZip(name, bytes) {
    return withBytes(bytes, (d) => K.ccall("korvel_open_zip", "string", ["string", "number", "number"], [name, d, bytes.length]));
  }

  // --- Message boxes ---------------------------------------------------------------------------
  const dialog = document.getElementById("message");
  const queue = [];
  function showMessage(caption, text, error) {
    queue.push({ caption, text, error });
    if (!dialog.open) nextMessage();
  }
  function nextMessage() {
    const m = queue.shift();
    if (!m) return;
    dialog.querySelector(".caption").textContent = m.caption;
    dialog.querySelector(".icon").textContent = m.error ? "\u26D4" : "\u2139\uFE0F";
    dialog.querySelector("p").textContent = m.text;
    dialog.showModal();
  }
  dialog.addEventListener("close", nextMessage);

  // --- Mirrors ---------------------------------------------------------------------------------
  function drawFrame() {
    const pictures = api.pictures();
    if (pictures === lastPictures) return;
    lastPictures = pictures;
    // WebGL draws straight into the canvas; the reference device's new pictures are copied there.
    if (api.drawsOnCanvas()) {
      if (!performance.getEntriesByName("korvel-first-frame").length) performance.mark("korvel-first-frame");
      return;
    }
    if (!ctx) ctx = canvasFor2d();
    const at = api.rgba();
    if (!frameData) frameData = ctx.createImageData(kWidth, kHeight);
    frameData.data.set(K.HEAPU8.subarray(at, at + kWidth * kHeight * 4));
    ctx.putImageData(frameData, 0, 0);
    if (!performance.getEntriesByName("korvel-first-frame").length) performance.mark("korvel-first-frame");
  }

  // The panel's 2D context. A canvas that WebGL took (its device then failed) has none: a canvas laid
  // over it shows the pictures, and lets the events through to the panel below.
  function canvasFor2d() {
    const own = canvas.getContext("2d");
    if (own) return own;
    const cover = document.createElement("canvas");
    cover.width = kWidth;
    cover.height = kHeight;
    cover.style.cssText = "position:absolute; pointer-events:none; image-rendering:pixelated";
    const place = () => Object.assign(cover.style, { left: canvas.offsetLeft + "px", top: canvas.offsetTop + "px",
      width: canvas.offsetWidth + "px", height: canvas.offsetHeight + "px" });
    place();
    addEventListener("resize", place);
    canvas.after(cover);
    return cover.getContext("2d");
  }

  function buildMenus() {
    const text = api.menus();
    if (text === lastMenus) return;
    lastMenus = text;
    const bar = document.getElementById("menubar");
    // A menu open while the viewer changes its menus stays open, with its new entries.
    const wasOpen = bar.querySelector(".menu.open");
    bar.textContent = "";
    for (const top of JSON.parse(text)) {
      if (!top.Visible) continue;
      const menu = document.createElement("div");
      menu.className = "menu";
      menu.dataset.name = top.Name;
      menu.textContent = top.Caption.replace("&", "");
      menu.setAttribute("role", "menuitem");
      if (top.Items.length) {
        const items = document.createElement("div");
        items.className = "items";
        for (const item of top.Items) {
          if (!item.Visible || pageEntries[item.Name] === null) continue;
          const row = document.createElement("div");
          if (item.Caption === "-") { row.className = "separator"; items.appendChild(row); continue; }
          row.className = "item" + (item.Checked ? " checked" : "") + (item.Enabled ? "" : " disabled");
          row.dataset.name = item.Name;
          row.setAttribute("role", "menuitem");
          row.innerHTML = "<span></span><span class=shortcut></span>";
          row.firstChild.textContent = item.Caption.replace("&", "");
          row.lastChild.textContent = item.Shortcut;
          const own = pageEntries[item.Name];
          row.addEventListener("click", (e) => { e.stopPropagation(); closeMenus(); own ? own() : menuClick(item.Name); });
          items.appendChild(row);
        }
        menu.appendChild(items);
        menu.addEventListener("click", () => { const open = menu.classList.contains("open"); closeMenus(); if (!open) openMenu(menu); });
      } else {
        menu.addEventListener("click", () => { closeMenus(); menuClick(top.Name); });
      }
      bar.appendChild(menu);
    }
    fitToScreen();
    // Items of the page's own: opening and saving folders (the File menu's first entries).
    const file = bar.querySelector('.menu[data-name="File1"] .items') || bar.querySelector(".menu .items");
    if (file && !file.querySelector(".page-item")) {
      const own = [["Open zip...", () => document.getElementById("zip-input").click()],
                   ["Save changed files...", saveChanged]];
      // After the viewer's own Open Folder... where it is shown, else first.
      const anchor = file.querySelector('.item[data-name="FileOpen"]');
      own.reverse().forEach(([caption, fn]) => {
        const row = document.createElement("div");
        row.className = "item page-item";
        row.textContent = caption;
        row.addEventListener("click", (e) => { e.stopPropagation(); closeMenus(); fn(); });
        file.insertBefore(row, anchor ? anchor.nextSibling : file.firstChild);
      });
    }
    const reopen = wasOpen && bar.querySelector(`.menu[data-name="${wasOpen.dataset.name}"]`);
    if (reopen && reopen.querySelector(".items")) openMenu(reopen);
  }
  // Entries of the viewer's menus that a page does its own way: a picker instead of the desktop's
  // folder dialog, a download instead of a file written, the browser's full screen; null hides one
  // that has no meaning here (the recent folders of the desktop).
  const pageEntries = {
    FileOpen: () => (KorvelFolders.canPick() ? openPicked() : document.getElementById("folder-input").click()),
    FileRecent: null,
    FileSavePicture: () => downloadBlob(new Blob([pngBytes()], { type: "image/png" }), "korvel-view.png"),
    ViewFullScreen: () => canvas.requestFullscreen && canvas.requestFullscreen(),
    ViewActualSize: () => document.fullscreenElement && document.exitFullscreen(),
  };
  function downloadBlob(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }
  // A menu's entries open below it, kept on the screen: moved left from the right edge, and
  // scrolling where the screen is shorter than the list.
  function openMenu(menu) {
    menu.classList.add("open");
    const items = menu.querySelector(".items");
    items.style.left = "0px";
    items.style.maxHeight = "";
    const r = items.getBoundingClientRect();
    if (r.right > innerWidth) items.style.left = Math.max(-menu.getBoundingClientRect().left, innerWidth - r.right) + "px";
    items.style.maxHeight = Math.max(80, innerHeight - r.top - 4) + "px";
  }
  // The room the menu bar and the status bar take, for the panel's size on small screens.
  let chrome = 0;
  function fitToScreen() {
    const now = document.getElementById("menubar").offsetHeight + document.getElementById("statusbar").offsetHeight + 4;
    if (now !== chrome) document.documentElement.style.setProperty("--chrome", (chrome = now) + "px");
  }
  addEventListener("resize", fitToScreen);
  function closeMenus() { document.querySelectorAll("#menubar .menu.open").forEach((m) => m.classList.remove("open")); }
  document.addEventListener("click", (e) => { if (!e.target.closest("#menubar")) closeMenus(); });

  function mirrorState() {
    const s = JSON.parse(api.state());
    lastState = s;
    if (!s) return;
    const spans = document.querySelectorAll("#statusbar span");
    (s.StatusBar || []).forEach((t, i) => { if (spans[i]) spans[i].textContent = t; });
    document.getElementById("panel2").hidden = !s.Panel2Visible;
    document.getElementById("label1").textContent = s.Label1 || "";
    document.getElementById("label2").textContent = s.Label2 || "";
    document.getElementById("label3").textContent = s.Label3 || "";
    document.getElementById("memo1").textContent = (s.Memo1 || []).join("\n");
    mirrorEditor(s.Editor);
    fitToScreen();
  }

  // The editor's window, built from the viewer's description of its components.
  const editor = new KorvelEditor(document.getElementById("form2"), {
    layout: () => K.ccall("korvel_editor_layout", "string", [], []),
    edit: (name, text) => viewerEvent(() => K.ccall("korvel_edit", "number", ["string", "string"], [name, text])),
    cell: (grid, col, row, text) => viewerEvent(() =>
      K.ccall("korvel_cell", "number", ["string", "number", "number", "string"], [grid, col, row, text])),
    click: (name) => viewerEvent(() => K.ccall("korvel_click", "number", ["string"], [name])),
    hide: () => K.ccall("korvel_hide_editor", null, [], []),
  });
  function mirrorEditor(e) { editor.mirror(e); }

  function showMessages() {
    for (const m of JSON.parse(api.messages())) showMessage(m.Caption, m.Text, m.Error);
  }

  function checkEnded() {
    if (api.running()) return false;
    document.getElementById("form1").hidden = true;
    document.getElementById("form2").hidden = true;
    document.getElementById("ended").hidden = false;
    return true;
  }

  // --- Events into the viewer ------------------------------------------------------------------
  function act(lines) {
    scripted = false;
    const error = api.command(lines);
    if (error) console.warn("korvel:", error);
    afterEvent();
  }
  // A person's action through a call of its own (the editor's texts go in as typed).
  function viewerEvent(call) {
    scripted = false;
    const result = call();
    afterEvent();
    mirrorState();
    return result;
  }
  function afterEvent() {
    canvas.dataset.device = api.device();
    drawFrame();
    buildMenus();
    showMessages();
    checkEnded();
  }
  function menuClick(name) {
    if (name === "HelpMenu") openHelp();
    act("menu " + name);
  }
  function openHelp() {
    // The start folder's help.html when it has one, else the page that came with the site.
    const root = K.ccall("korvel_root", "string", [], []);
    let url = "help.html";
    try {
      const bytes = K.FS.readFile(root + "/help.html");
      url = URL.createObjectURL(new Blob([bytes], { type: "text/html" }));
    } catch (e) { /* no help.html in the start folder */ }
    window.open(url, "_blank");
  }

  function panelPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * kWidth / r.width), Math.floor((e.clientY - r.top) * kHeight / r.height)];
  }
  const buttonNames = ["left", "middle", "right"];
  function heldButtons(e) {
    const held = [];
    if (e.buttons & 1) held.push("left");
    if (e.buttons & 2) held.push("right");
    if (e.buttons & 4) held.push("middle");
    return held;
  }
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // A press on the panel holds the mouse until it is let go, as a window does: moves outside the panel
  // still reach it, and a press elsewhere (the editor's title bar, a menu) never does.
  let panelHolds = false;
  canvas.addEventListener("mousedown", (e) => {
    const [x, y] = panelPoint(e);
    panelHolds = true;
    canvas.focus();
    act(`down ${buttonNames[e.button] || "left"} ${x} ${y}${e.shiftKey ? " shift" : ""}`);
    e.preventDefault();
  });
  addEventListener("mousemove", (e) => {
    if (!K || e.target !== canvas && !(panelHolds && e.buttons)) return;
    const [x, y] = panelPoint(e);
    act(`move ${x} ${y} ${heldButtons(e).join(" ")}${e.shiftKey ? " shift" : ""}`.replace(/ +$/, "").replace("  ", " "));
  });
  addEventListener("mouseup", (e) => {
    const held = panelHolds;
    panelHolds = false;
    if (!K || e.target !== canvas && !held) return;
    const [x, y] = panelPoint(e);
    act(`up ${buttonNames[e.button] || "left"} ${x} ${y}`);
  });
  canvas.addEventListener("wheel", (e) => { e.preventDefault(); act(e.deltaY < 0 ? "wheel up" : "wheel down"); }, { passive: false });

  // Touch: one finger is the left button, two fingers pan as the right button does, and a pinch
  // changes the distance as the wheel does.
  let pinch = 0;
  const kPinchStep = 40;
  function touchPoint(t) { return panelPoint(t); }
  function midpoint(ts) { return touchPoint({ clientX: (ts[0].clientX + ts[1].clientX) / 2, clientY: (ts[0].clientY + ts[1].clientY) / 2 }); }
  function spread(ts) { return Math.hypot(ts[0].clientX - ts[1].clientX, ts[0].clientY - ts[1].clientY); }
  canvas.addEventListener("touchstart", (e) => {
    e.preventDefault();
    const ts = e.touches;
    if (ts.length === 1) { const [x, y] = touchPoint(ts[0]); act(`move ${x} ${y}`); act(`down left ${x} ${y}`); }
    else if (ts.length === 2) {
      const [x, y] = touchPoint(e.changedTouches[0]);
      act(`up left ${x} ${y}`);
      const [mx, my] = midpoint(ts); pinch = spread(ts); act(`down right ${mx} ${my}`);
    }
  }, { passive: false });
  canvas.addEventListener("touchmove", (e) => {
    e.preventDefault();
    const ts = e.touches;
    if (ts.length === 1) { const [x, y] = touchPoint(ts[0]); act(`move ${x} ${y} left`); }
    else if (ts.length === 2) {
      const [mx, my] = midpoint(ts); act(`move ${mx} ${my} right`);
      const d = spread(ts);
      while (d - pinch > kPinchStep) { act("wheel up"); pinch += kPinchStep; }
      while (pinch - d > kPinchStep) { act("wheel down"); pinch -= kPinchStep; }
    }
  }, { passive: false });
  canvas.addEventListener("touchend", (e) => {
    e.preventDefault();
    const [x, y] = touchPoint(e.changedTouches[0]);
    act(e.touches.length === 0 && pinch === 0 ? `up left ${x} ${y}` : `up right ${x} ${y}`);
    if (e.touches.length === 0) pinch = 0;
  }, { passive: false });

  // Keys: shortcuts on press (the browser's own are kept where the page can hold them), the keys the
  // main window handles on release. Keypad digits count with or without Num Lock.
  function keyName(e) {
    if (/^F([1-9]|1[0-2])$/.test(e.key)) return e.key;
    const pad = /^Numpad([0-9])$/.exec(e.code);
    if (pad) return "NUM" + pad[1];
    if (/^Key[A-Z]$/.test(e.code)) return e.code.slice(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.slice(5);
    return { Escape: "ESC", Enter: "ENTER", Space: "SPACE", Tab: "TAB", Backspace: "BACKSPACE", Delete: "DELETE",
             ArrowLeft: "LEFT", ArrowRight: "RIGHT", ArrowUp: "UP", ArrowDown: "DOWN" }[e.code] || null;
  }
  function inEditor(e) { return e.target.closest && e.target.closest("#form2, dialog"); }
  addEventListener("keydown", (e) => {
    if (!K || inEditor(e)) return;
    const name = keyName(e);
    if (!name) return;
    const mods = (e.ctrlKey ? "Ctrl+" : "") + (e.shiftKey ? "Shift+" : "") + (e.altKey ? "Alt+" : "");
    if (mods || /^F/.test(name)) {
      act("shortcut " + mods + name);
      e.preventDefault();
    }
  });
  addEventListener("keyup", (e) => {
    if (!K || inEditor(e)) return;
    const name = keyName(e);
    if (!name) return;
    act("key " + name);
    e.preventDefault();
  });

  // --- Scenes in ---------------------------------------------------------------------------------
  function refuse(text) { showMessage("Korvel View", text, true); }

  // files: [{path, size, bytes()}]; a refused file or folder leaves the viewer where it was.
  // picked: the folder handle they came from, when the page may offer to write back into it.
  async function openFiles(files, picked = null) {
    api.openBegin();
    for (const f of files) {
      if (api.tooLarge(f.size)) { refuse(`${f.path}: larger than a file may be`); api.openEnd(); return false; }
      const bytes = new Uint8Array(await f.bytes());
      const error = /\.zip$/i.test(f.path) && files.length === 1 ? putZip(f.path, bytes) : putFile(f.path, bytes);
      if (error) { api.openEnd(); refuse(error); return false; }
    }
    const error = api.openEnd();
    if (error) { refuse(error); return false; }
    lastPictures = -1;
    lastMenus = "";
    scripted = false;
    rememberOpened();
    // The page's copy maps onto the picked folder when the folder itself is the start folder.
    const root = K.ccall("korvel_root", "string", [], []);
    pickedFolder = picked && root.endsWith("/" + picked.name) ? { handle: picked, root } : null;
    afterEvent();
    return true;
  }
  // File > Open Folder... where the browser has a directory picker: the folder can later be
  // written back in place.
  let pickedFolder = null;  // { handle, root }
  async function openPicked() {
    try {
      const handle = await KorvelFolders.pick();
      if (handle) await openFiles(await KorvelFolders.files(handle), handle);
    } catch (e) {
      refuse(`The folder could not be read: ${e.message}`);
    }
  }
  function fromFileList(list) {
    return Array.from(list, (f) => ({ path: f.webkitRelativePath || f.name, size: f.size, bytes: () => f.arrayBuffer() }));
  }
  document.getElementById("folder-input").addEventListener("change", (e) => { openFiles(fromFileList(e.target.files)); e.target.value = ""; });
  document.getElementById("zip-input").addEventListener("change", (e) => { openFiles(fromFileList(e.target.files)); e.target.value = ""; });

  async function entryFiles(entry, prefix, out) {
    if (entry.isFile) {
      const file = await new Promise((ok, fail) => entry.file(ok, fail));
      out.push({ path: prefix + entry.name, size: file.size, bytes: () => file.arrayBuffer() });
      return;
    }
    const reader = entry.createReader();
    for (;;) {
      const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
      if (!batch.length) break;
      for (const child of batch) await entryFiles(child, prefix + entry.name + "/", out);
    }
  }
  const hint = document.getElementById("drop-hint");
  addEventListener("dragover", (e) => { e.preventDefault(); hint.hidden = false; });
  addEventListener("dragleave", () => { hint.hidden = true; });
  addEventListener("drop", async (e) => {
    e.preventDefault();
    hint.hidden = true;
    const entries = Array.from(e.dataTransfer.items || []).map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry()).filter(Boolean);
    if (entries.length) {
      const files = [];
      for (const entry of entries) await entryFiles(entry, "", files);
      openFiles(files);
    } else {
      openFiles(fromFileList(e.dataTransfer.files));
    }
  });

  async function openZipUrl(url) {
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      const length = Number(response.headers.get("Content-Length") || 0);
      if (length && api.tooLarge(length)) { refuse(`${url}: larger than a file may be`); return false; }
      const buffer = await response.arrayBuffer();
      return openFiles([{ path: url.split("/").pop().split("?")[0] || "scene.zip", size: buffer.byteLength, bytes: () => buffer }])
        .then((ok) => ok);
    } catch (err) {
      refuse(`${url}: cannot be loaded (${err.message})`);
      return false;
    }
  }

  // --- Work out: the files the viewer wrote since the folder was opened, as a zip download ---------
  let opened = new Map();  // path below the start folder -> modification time when it was opened
  function walk(dir, prefix, out) {
    for (const name of K.FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name, stat = K.FS.stat(path);
      if (K.FS.isDir(stat.mode)) walk(path, prefix + name + "/", out);
      else out.set(prefix + name, stat.mtime.getTime());
    }
    return out;
  }
  function rememberOpened() { opened = walk(K.ccall("korvel_root", "string", [], []), "", new Map()); }
  function changedFiles() {
    const root = K.ccall("korvel_root", "string", [], []);
    return [...walk(root, "", new Map())].filter(([p, t]) => opened.get(p) !== t).map(([p]) => p);
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  // A zip of stored files (no compression), names as UTF-8.
  function makeZip(files) {
    const parts = [], directory = [];
    let offset = 0;
    for (const [name, data] of files) {
      const n = new TextEncoder().encode(name), crc = crc32(data);
      const local = new DataView(new ArrayBuffer(30));
      [[0, 0x04034b50, 4], [4, 20, 2], [6, 0x0800, 2], [14, crc, 4], [18, data.length, 4], [22, data.length, 4], [26, n.length, 2]]
        .forEach(([at, v, size]) => size === 4 ? local.setUint32(at, v, true) : local.setUint16(at, v, true));
      const central = new DataView(new ArrayBuffer(46));
      [[0, 0x02014b50, 4], [4, 20, 2], [6, 20, 2], [8, 0x0800, 2], [16, crc, 4], [20, data.length, 4], [24, data.length, 4],
       [28, n.length, 2], [42, offset, 4]]
        .forEach(([at, v, size]) => size === 4 ? central.setUint32(at, v, true) : central.setUint16(at, v, true));
      parts.push(new Uint8Array(local.buffer), n, data);
      directory.push(new Uint8Array(central.buffer), n);
      offset += 30 + n.length + data.length;
    }
    const size = directory.reduce((a, d) => a + d.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    [[0, 0x06054b50, 4], [8, files.length, 2], [10, files.length, 2], [12, size, 4], [16, offset, 4]]
      .forEach(([at, v, s]) => s === 4 ? end.setUint32(at, v, true) : end.setUint16(at, v, true));
    return new Blob([...parts, ...directory, new Uint8Array(end.buffer)], { type: "application/zip" });
  }
  // File > Save changed files...: into the picked folder, when the person says so, else a zip.
  async function saveChanged() {
    const root = K.ccall("korvel_root", "string", [], []);
    const changed = changedFiles();
    if (!changed.length) { showMessage("Korvel View", "No file has changed since the folder was opened.", false); return; }
    const files = changed.map((p) => [p, K.FS.readFile(root + "/" + p)]);
    const folder = pickedFolder && pickedFolder.root === root ? pickedFolder.handle : null;
    const choice = folder ? await askWriteBack(folder.name, changed) : "zip";
    if (choice === "zip") downloadBlob(makeZip(files), "changed-files.zip");
    if (choice !== "write") return;
    try {
      const written = await KorvelFolders.writeBack(folder, files);
      rememberOpened();
      showMessage("Korvel View", `${written} file(s) written back into ${folder.name}.`, false);
    } catch (e) {
      refuse(e.message);
    }
  }
  // The person's choice: "write", "zip" or "cancel".
  function askWriteBack(name, paths) {
    const ask = document.getElementById("write-back");
    ask.querySelector(".question").textContent =
      `Write the ${paths.length} changed file(s) back into the folder ${name}? Each one replaces the file of the same name there.`;
    const list = ask.querySelector(".files");
    list.textContent = "";
    for (const p of paths) list.appendChild(document.createElement("li")).textContent = p;
    ask.returnValue = "cancel";
    ask.showModal();
    return new Promise((done) => ask.addEventListener("close", () => done(ask.returnValue || "cancel"), { once: true }));
  }

  // --- The frame loop ------------------------------------------------------------------------------
  function frame(time) {
    if (!api.running()) { checkEnded(); return; }
    if (!scripted) {
      const elapsed = lastTime ? Math.min(kLongestPassMs, Math.max(0, Math.round(time - lastTime))) : 16;
      api.livePass(elapsed);
    }
    lastTime = time;
    drawFrame();
    requestAnimationFrame(frame);
  }
  setInterval(() => {
    if (!api || !api.running()) return;
    if (!scripted) api.command("timer 1");
    buildMenus();
    mirrorState();
    showMessages();
    checkEnded();
  }, kTimerMs);

  // --- window.korvel ---------------------------------------------------------------------------------
  function pngBytes() {
    const at = api.picture();
    return K.HEAPU8.slice(at, at + api.pictureSize());
  }
  let readyResolve;
  const ready = new Promise((ok) => { readyResolve = ok; });
  window.korvel = {
    ready,
    // The files the viewer wrote since the start folder was opened (paths below it).
    changed() { return changedFiles(); },
    // Restarts the viewer in its start folder and plays the script (korvel render's language and
    // clock); the page then holds still until the person acts. Returns the messages of failed lines.
    run(script) { scripted = true; const m = api.run(String(script)); lastPictures = -1; lastMenus = ""; afterEvent(); return m; },
    state() { return api ? JSON.parse(api.state()) : null; },
    // The device drawing the panel: "WebGL 2, vertex processing on the GPU", "... on the CPU" or "reference".
    device() { return api ? api.device() : ""; },
    picture() { return pngBytes(); },
    // files: {relative path: Uint8Array | ArrayBuffer | string}; a single .zip is unpacked.
    open(files) {
      const list = Object.entries(files).map(([path, data]) => {
        const bytes = typeof data === "string" ? new TextEncoder().encode(data) : new Uint8Array(data);
        return { path, size: bytes.length, bytes: () => bytes };
      });
      return openFiles(list);
    },
  };

  // --- Start ---------------------------------------------------------------------------------------
  // The demo as the native korvel wrote it at build time, in two packs (the first scene's, the other
  // scenes'), when the site has them: the first is fetched while the module loads. Each pack is one
  // line of JSON ([[path, size], ...]) and then the files' bytes.
  const kDemo = "/korvel/demo";
  const fetchPack = (name) => fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
  const firstPack = fetchPack("demo-start.pack");
  // Writes a pack's files below root; false where the pack is damaged (the page then writes the demo).
  function unpack(buffer, root) {
    const bytes = new Uint8Array(buffer);
    const line = bytes.indexOf(10);
    let files = null;
    try { files = JSON.parse(new TextDecoder().decode(bytes.subarray(0, Math.max(0, line)))); } catch (e) { /* damaged */ }
    if (!Array.isArray(files)) return false;
    let at = line + 1;
    for (const entry of files) {
      const [path, size] = Array.isArray(entry) ? entry : [];
      if (typeof path !== "string" || path.split("/").includes("..") || !Number.isSafeInteger(size) || size < 0 ||
          at + size > bytes.length) {
        return false;
      }
      const file = root + "/" + path;
      K.FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
      K.FS.writeFile(file, bytes.subarray(at, at + size));
      at += size;
    }
    return at === bytes.length;
  }

  const script = document.createElement("script");
  script.src = "korvel.js";
  script.onload = async () => {
    // ?span=portable or ?span=sse2 narrows the software device's span shaders (for comparing them).
    const span = params.get("span");
    K = await createKorvel({ locateFile: (name) => name, preRun: [(m) => { if (span) m.ENV.KORVEL_SPAN_PATH = span; }] });
    performance.mark("korvel-module");
    api = wrap();
    // ?device=reference draws with the reference device, ?device=webgl-cpu with WebGL doing no vertex work,
    // ?device=webgl-gpu with WebGL doing it whatever the renderer.
    K.ccall("korvel_set_device", null, ["string"], [params.get("device") || ""]);
    // The demo's first scene first, so that the first frame comes soon; the other scenes after it. The
    // page writes them itself where the site has no packs.
    const first = await firstPack;
    const packed = first !== null && unpack(first, kDemo);
    performance.mark("korvel-demo-written");
    const error = packed ? K.ccall("korvel_start_written_demo", "string", ["string"], [kDemo]) : api.startDemo(kDemo);
    if (error) refuse(error);
    performance.mark("korvel-demo-start");
    // The device in use, named as the desktop's log line names it.
    console.info("korvel: device:", api.device());
    afterEvent();
    mirrorState();
    requestAnimationFrame(frame);
    await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    const restPack = packed ? await fetchPack("demo-rest.pack") : null;
    const rest = restPack !== null && unpack(restPack, kDemo) ? "" : K.ccall("korvel_demo_rest", "string", ["string"], [kDemo]);
    if (rest) refuse(rest);
    K.ccall("korvel_scene_folders_changed", null, [], []);
    afterEvent();
    rememberOpened();
    if (params.get("zip")) await openZipUrl(params.get("zip"));
    readyResolve();
  };
  document.head.appendChild(script);
})();
