// The environment editor's window in the page, built from the components the viewer describes (its
// tabs, labels, edit fields, buttons and grids at their places) and kept up to date from the state
// JSON, as the desktop's editor window is. Typing changes a component's text at once; a button runs
// its handler; the close box only hides the window.
"use strict";

window.KorvelEditor = class {
  // form: the window's element (a title bar with .caption and .close, and a .body);
  // viewer: { layout(), edit(name, text), cell(grid, col, row, text), click(name), hide() }.
  constructor(form, viewer) {
    this.form = form;
    this.viewer = viewer;
    this.built = false;
    this.edits = new Map();   // name -> { input, shown }
    this.labels = new Map();  // name -> { element, shown }
    this.grids = new Map();   // name -> { inputs[col][row], shown[col][row] }
    this.sheets = [];         // { tab, sheet }
    form.querySelector(".close").addEventListener("click", () => { form.hidden = true; viewer.hide(); });
    this.makeMovable();
  }

  // Brings the window up to the state JSON's Editor part.
  mirror(e) {
    if (!e || !e.Visible) { this.form.hidden = true; return; }
    if (!this.built && !this.build()) return;
    this.form.querySelector(".caption").textContent = e.Caption || "";
    for (const [name, edit] of this.edits) {
      if (typeof e[name] !== "string" || e[name] === edit.shown) continue;
      edit.shown = edit.input.value = e[name];
    }
    for (const [name, label] of this.labels) {
      if (typeof e[name] !== "string" || e[name] === label.shown) continue;
      label.shown = label.element.textContent = e[name];
    }
    for (const [name, grid] of this.grids) {
      const cells = e[name];
      if (!Array.isArray(cells)) continue;
      grid.inputs.forEach((column, c) => column.forEach((input, r) => {
        const text = cells[c] && typeof cells[c][r] === "string" ? cells[c][r] : "";
        if (text === grid.shown[c][r]) return;
        grid.shown[c][r] = text;
        if (input.tagName === "INPUT") input.value = text; else input.textContent = text;
      }));
    }
    if (this.form.hidden) this.form.hidden = false;
  }

  build() {
    const layout = JSON.parse(this.viewer.layout());
    if (!layout) return false;
    const body = this.form.querySelector(".body");
    body.textContent = "";
    body.style.width = layout.ClientWidth + "px";
    body.style.height = layout.ClientHeight + "px";
    const parents = new Map([["", body]]);
    for (const control of layout.Controls) {
      const element = this.make(control);
      if (!element) continue;
      KorvelEditor.place(element, control);
      (parents.get(control.Parent) || body).appendChild(element);
      parents.set(control.Name, element.sheetHolder || element);
    }
    if (this.sheets.length) this.showSheet(Math.min(this.active, this.sheets.length - 1));
    this.built = true;
    return true;
  }

  make(control) {
    const element = ({
      PageControl: () => this.pageControl(control),
      TabSheet: () => this.tabSheet(control),
      Label: () => this.label(control),
      Edit: () => this.edit(control),
      Button: () => this.button(control),
      StringGrid: () => this.grid(control),
    }[control.Kind] || (() => null))();
    if (element) element.dataset.name = control.Name;
    return element;
  }

  // The tabs above the sheets; a sheet fills the control below them.
  pageControl(control) {
    const element = document.createElement("div");
    element.className = "pagecontrol";
    const tabs = document.createElement("div");
    tabs.className = "tabs";
    tabs.setAttribute("role", "tablist");
    const holder = document.createElement("div");
    holder.className = "sheets";
    element.append(tabs, holder);
    element.sheetHolder = holder;
    this.tabs = tabs;
    this.active = control.ActivePageIndex || 0;
    return element;
  }
  tabSheet(control) {
    const sheet = document.createElement("div");
    sheet.className = "sheet";
    sheet.setAttribute("role", "tabpanel");
    const tab = document.createElement("button");
    tab.className = "tab";
    tab.type = "button";
    tab.setAttribute("role", "tab");
    tab.textContent = control.Caption;
    const index = this.sheets.length;
    tab.addEventListener("click", () => this.showSheet(index));
    this.tabs.appendChild(tab);
    this.sheets.push({ tab, sheet });
    return sheet;
  }
  showSheet(index) {
    this.active = index;
    this.sheets.forEach(({ tab, sheet }, i) => {
      sheet.hidden = i !== index;
      tab.classList.toggle("active", i === index);
      tab.setAttribute("aria-selected", String(i === index));
    });
  }

  label(control) {
    const element = document.createElement("span");
    element.className = "label";
    element.textContent = control.Caption;
    this.labels.set(control.Name, { element, shown: control.Caption });
    return element;
  }
  edit(control) {
    const input = document.createElement("input");
    input.value = control.Text;
    input.title = control.Hint || control.Name;
    input.spellcheck = false;
    input.addEventListener("input", () => {
      const entry = this.edits.get(control.Name);
      entry.shown = input.value;
      this.viewer.edit(control.Name, input.value);
    });
    this.edits.set(control.Name, { input, shown: control.Text });
    return input;
  }
  button(control) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = control.Caption;
    button.addEventListener("click", () => this.viewer.click(control.Name));
    return button;
  }
  // Cells at the grid's cell size with lines between them; the fixed columns and rows are headings.
  grid(control) {
    const element = document.createElement("div");
    element.className = "grid";
    const table = document.createElement("table");
    // Every column at the grid's column width, whatever its texts (one pixel of line between cells).
    table.style.width = control.ColCount * (control.ColWidth + 1) + 1 + "px";
    const inputs = Array.from({ length: control.ColCount }, () => []);
    const shown = Array.from({ length: control.ColCount }, () => new Array(control.RowCount).fill(""));
    for (let r = 0; r < control.RowCount; ++r) {
      const row = table.insertRow();
      for (let c = 0; c < control.ColCount; ++c) {
        const cell = row.insertCell();
        cell.style.width = control.ColWidth + "px";
        cell.style.height = control.RowHeight + "px";
        const hint = control.Hints ? control.Hints[c][r] : "";
        let input;
        if (c < control.FixedCols || r < control.FixedRows) {
          cell.className = "fixed";
          input = document.createElement("span");
        } else {
          input = document.createElement("input");
          input.spellcheck = false;
          input.addEventListener("input", () => {
            shown[c][r] = input.value;
            this.viewer.cell(control.Name, c, r, input.value);
          });
        }
        input.dataset.col = c;
        input.dataset.row = r;
        if (hint) cell.title = hint;
        cell.appendChild(input);
        inputs[c].push(input);
      }
    }
    element.appendChild(table);
    this.grids.set(control.Name, { inputs, shown });
    return element;
  }

  // Where a control sits in its parent, in pixels; a sheet fills its page control below the tabs.
  static place(element, control) {
    if (control.Kind === "TabSheet") return;
    element.style.left = control.Left + "px";
    element.style.top = control.Top + "px";
    if (control.Kind === "Label") return;  // labels size themselves to their caption
    element.style.width = control.Width + "px";
    element.style.height = control.Height + "px";
  }

  makeMovable() {
    const form = this.form, bar = form.querySelector(".titlebar");
    bar.addEventListener("pointerdown", (e) => {
      if (e.target.closest("button")) return;
      const dx = e.clientX - form.offsetLeft, dy = e.clientY - form.offsetTop;
      bar.setPointerCapture(e.pointerId);
      const move = (m) => {
        // The title bar stays within reach, so the window can always be moved back.
        form.style.left = Math.min(Math.max(m.clientX - dx, 40 - form.offsetWidth), innerWidth - 40) + "px";
        form.style.top = Math.min(Math.max(m.clientY - dy, 0), innerHeight - 20) + "px";
      };
      const up = () => { bar.removeEventListener("pointermove", move); bar.removeEventListener("pointerup", up); };
      bar.addEventListener("pointermove", move);
      bar.addEventListener("pointerup", up);
    });
  }
};
