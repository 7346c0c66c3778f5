// Renders a terminal screen captured with `tmux capture-pane -e -p` as an HTML page, so a
// headless browser can take a picture of it. Reads standard input, writes standard output.
'use strict';

const fs = require('fs');
const title = process.argv[2] || 'terminal';
const screen = fs.readFileSync(0, 'utf8').replace(/\s+$/, '');

function paletteColour(n) {
  const basic = ['#000000', '#cd3131', '#0dbc79', '#e5e510', '#2472c8', '#bc3fbc', '#11a8cd', '#e5e5e5',
                 '#666666', '#f14c4c', '#23d18b', '#f5f543', '#3b8eea', '#d670d6', '#29b8db', '#ffffff'];
  if (n < 16) return basic[n];
  if (n >= 232) {
    const v = 8 + 10 * (n - 232);
    return `rgb(${v},${v},${v})`;
  }
  const levels = [0, 95, 135, 175, 215, 255];
  const i = n - 16;
  return `rgb(${levels[Math.floor(i / 36)]},${levels[Math.floor(i / 6) % 6]},${levels[i % 6]})`;
}

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
let state = {};
let html = '';
let open = false;
for (const part of screen.split(/(\x1b\[[0-9;]*m)/)) {
  const sgr = /^\x1b\[([0-9;]*)m$/.exec(part);
  if (!sgr) {
    if (!part) continue;
    const css = [];
    if (state.fg) css.push(`color:${state.fg}`);
    if (state.bg) css.push(`background:${state.bg}`);
    if (state.bold) css.push('font-weight:bold');
    if (state.italic) css.push('font-style:italic');
    if (state.underline) css.push('text-decoration:underline');
    html += css.length ? `<span style="${css.join(';')}">${escape(part)}</span>` : escape(part);
    continue;
  }
  const codes = sgr[1] === '' ? [0] : sgr[1].split(';').map(Number);
  for (let i = 0; i < codes.length; i++) {
    const code = codes[i];
    if (code === 0) state = {};
    else if (code === 1) state.bold = true;
    else if (code === 3) state.italic = true;
    else if (code === 4) state.underline = true;
    else if (code === 22) state.bold = false;
    else if (code === 23) state.italic = false;
    else if (code === 24) state.underline = false;
    else if (code === 39) state.fg = undefined;
    else if (code === 49) state.bg = undefined;
    else if (code === 38 || code === 48) {
      const key = code === 38 ? 'fg' : 'bg';
      if (codes[i + 1] === 2) {
        state[key] = `rgb(${codes[i + 2]},${codes[i + 3]},${codes[i + 4]})`;
        i += 4;
      } else if (codes[i + 1] === 5) {
        state[key] = paletteColour(codes[i + 2]);
        i += 2;
      }
    } else if (code >= 30 && code <= 37) state.fg = paletteColour(code - 30);
    else if (code >= 90 && code <= 97) state.fg = paletteColour(code - 90 + 8);
  }
}
process.stdout.write(`<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body{margin:0;background:#101216;padding:18px}
.window{background:#1b1e24;border-radius:8px;box-shadow:0 4px 18px rgba(0,0,0,.5);display:inline-block}
.bar{height:28px;border-bottom:1px solid #2a2e36;color:#8a919c;font:13px sans-serif;line-height:28px;text-align:center}
pre{margin:0;padding:10px 16px 14px;color:#d7dae0;font:14px/1.35 "DejaVu Sans Mono",monospace}
</style></head><body><div class="window"><div class="bar">${escape(title)}</div><pre>${html}</pre></div></body></html>
`);
