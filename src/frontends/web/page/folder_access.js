// Folders picked with the browser's directory picker (File System Access): read into the page, and,
// when the person asks, the page's changed files written back in place, all or nothing. Browsers
// without the picker keep the file input and the zip download.
"use strict";

window.KorvelFolders = {
  canPick() { return typeof window.showDirectoryPicker === "function"; },

  // The picked folder's handle; null when the person cancels. Read access only: writing is asked
  // for when the person writes back.
  async pick() {
    try {
      return await window.showDirectoryPicker({ id: "korvel-start-folder", mode: "read" });
    } catch (e) {
      if (e.name === "AbortError") return null;
      throw e;
    }
  },

  // Every file below the folder as the page opens files: { path, size, bytes() }, the path starting
  // with the folder's own name as a picked folder's files do.
  async files(handle) {
    const out = [];
    const walk = async (dir, prefix) => {
      for await (const [name, entry] of dir.entries()) {
        if (entry.kind === "directory") await walk(entry, prefix + name + "/");
        else {
          const file = await entry.getFile();
          out.push({ path: prefix + name, size: file.size, bytes: () => file.arrayBuffer() });
        }
      }
    };
    await walk(handle, handle.name + "/");
    return out;
  },

  // Writes files ([[path below the folder, bytes]]) into the folder, all or nothing: first the old
  // contents of every file to be replaced are read and every writable is opened, then all are
  // written, then each is committed. When anything fails, the files already committed get their old
  // contents back, files and folders made for the write are removed, and the error says what
  // happened. Resolves with the number of files written.
  async writeBack(handle, files) {
    if (handle.queryPermission && (await handle.queryPermission({ mode: "readwrite" })) !== "granted" &&
        (await handle.requestPermission({ mode: "readwrite" })) !== "granted")
      throw new Error(`The browser did not let the page write into the folder ${handle.name}; nothing was written.`);
    const made = [];     // { parent, name, entry }: the files and folders this write made, in order
    const staged = [];   // { path, file, old (null for a file made here), bytes, writable }
    const committed = [];
    try {
      for (const [path, bytes] of files) {
        const parts = path.split("/");
        const name = parts.pop();
        let parent = handle;
        for (const part of parts) parent = await this.child(parent, part, "directory", made);
        const file = await this.child(parent, name, "file", made);
        const created = made.length && made[made.length - 1].entry === file;
        const old = created ? null : new Uint8Array(await (await file.getFile()).arrayBuffer());
        staged.push({ path, file, old, bytes, writable: null });
      }
      for (const s of staged) s.writable = await s.file.createWritable();
      for (const s of staged) await s.writable.write(s.bytes);
      for (const s of staged) {
        await s.writable.close();
        committed.push(s);
      }
      return staged.length;
    } catch (error) {
      const notRestored = await this.undo(staged, committed, made);
      const cause = `${error.name || "Error"}: ${error.message}`;
      const back = committed.length ? ` The ${committed.length} file(s) already written were put back.` : "";
      const now = notRestored.length ? ` These could not be put back: ${notRestored.join(", ")}.` : " The folder is as it was.";
      throw new Error(`Writing back into ${handle.name} failed (${cause}).${back}${now}`);
    }
  },

  // The child of dir by name, made (and noted in made) when it is not there.
  async child(dir, name, kind, made) {
    const get = kind === "directory" ? (o) => dir.getDirectoryHandle(name, o) : (o) => dir.getFileHandle(name, o);
    try {
      return await get({});
    } catch (e) {
      if (e.name !== "NotFoundError") throw e;
    }
    const entry = await get({ create: true });
    made.push({ parent: dir, name, entry });
    return entry;
  },

  // Puts back what a failed write changed; the paths it could not put back.
  async undo(staged, committed, made) {
    const failed = [];
    for (const s of staged)
      if (s.writable && !committed.includes(s)) await s.writable.abort().catch(() => {});
    for (const s of committed) {
      if (!s.old) continue;  // a file the write made: removed below
      try {
        const writable = await s.file.createWritable();
        await writable.write(s.old);
        await writable.close();
      } catch (e) {
        failed.push(s.path);
      }
    }
    for (const m of made.slice().reverse())
      await m.parent.removeEntry(m.name).catch(() => failed.push(m.name));
    return failed;
  },
};
