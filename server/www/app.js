'use strict';
// The page: sign in, choose a program, and the program in an 80 x 25 xterm.js terminal joined to
// its pseudo-terminal on the server by a WebSocket. A dropped connection is joined again; the
// server keeps the program running meanwhile.

// The terminal's own style elements carry the page's nonce, which the page's policy allows.
(() => {
  const nonce = document.querySelector('meta[name="style-nonce"]').content;
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (tag, options) {
    const element = create.call(this, tag, options);
    if (String(tag).toLowerCase() === 'style') element.nonce = nonce;
    return element;
  };
})();

const kCols = 80;
const kRows = 25;
// The colours of the programs' screens (the PC's sixteen).
const kTheme = {
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
  black: '#000000', blue: '#0000aa', green: '#00aa00', cyan: '#00aaaa',
  red: '#aa0000', magenta: '#aa00aa', yellow: '#aa5500', white: '#aaaaaa',
  brightBlack: '#555555', brightBlue: '#5555ff', brightGreen: '#55ff55', brightCyan: '#55ffff',
  brightRed: '#ff5555', brightMagenta: '#ff55ff', brightYellow: '#ffff55', brightWhite: '#ffffff',
};
// The close codes the server ends a program's connection with.
const kClosed = {
  4000: 'The program ended.',
  4001: 'The program was opened in another window.',
  4002: 'Signed out.',
  4003: 'The program could not start.',
};
// Keys the browser would take for itself while the terminal has them.
const kHeldKeys = new Set(['F1', 'F3', 'F5', 'F10']);

const $ = (id) => document.getElementById(id);
let csrf = '';
let viewing = null;  // the program shown: {name, term, socket, retry}

function show(section) {
  for (const id of ['signin', 'home', 'terminal-view']) $(id).hidden = id !== section;
}

async function api(path, options = {}) {
  const headers = { 'X-CSRF-Token': csrf, ...(options.headers || {}) };
  const res = await fetch(path, { credentials: 'same-origin', ...options, headers });
  let body = {};
  try { body = await res.json(); } catch (_) { /* an answer that is not JSON */ }
  return { ok: res.ok, status: res.status, body };
}

async function refresh(message = '') {
  const { body } = await api('/api/state');
  csrf = body.csrf || '';
  if (!body.name) {
    show('signin');
    $('signin-message').textContent = message;
    $('name').focus();
    return;
  }
  $('who').textContent = body.name;
  $('home-message').textContent = message;
  show('home');
  await listClasses();
}

$('signin-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  $('signin-button').disabled = true;
  const { ok, body } = await api('/api/signin', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ name: $('name').value, password: $('password').value }),
  });
  $('signin-button').disabled = false;
  $('password').value = '';
  if (!ok) {
    await refresh(body.error || 'Not signed in.');
    return;
  }
  await refresh();
});

for (const button of document.querySelectorAll('.signout')) {
  button.addEventListener('click', async () => {
    closeTerminal();
    await api('/api/signout', { method: 'POST' });
    await refresh('Signed out.');
  });
}

for (const button of document.querySelectorAll('[data-program]')) {
  button.addEventListener('click', () => openTerminal(button.dataset.program));
}
$('back').addEventListener('click', () => {
  closeTerminal();
  refresh('The program goes on running; open it again to return to it.');
});

// The terminal's font size that fits 80 x 25 cells in its place.
function fitFont(term) {
  const place = $('terminal');
  const screen = term.element && term.element.querySelector('.xterm-screen');
  if (!screen) return;
  const { width, height } = screen.getBoundingClientRect();
  if (!width || !height) return;
  const size = term.options.fontSize;
  const scale = Math.min(place.clientWidth / width, place.clientHeight / height);
  const next = Math.max(6, Math.floor(size * scale));
  if (next !== size) term.options.fontSize = next;
}

function openTerminal(name) {
  closeTerminal();
  show('terminal-view');
  $('terminal').textContent = '';
  const term = new Terminal({
    cols: kCols, rows: kRows, scrollback: 0, theme: kTheme, screenReaderMode: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", monospace', fontSize: 16,
  });
  term.attachCustomKeyEventHandler((event) => {
    if (kHeldKeys.has(event.key)) event.preventDefault();
    return true;
  });
  term.open($('terminal'));
  viewing = { name, term, socket: null, retry: 0, timer: null };
  const fit = () => fitFont(term);
  viewing.resize = new ResizeObserver(fit);
  viewing.resize.observe($('terminal'));
  fit();
  const encoder = new TextEncoder();
  term.onData((data) => {
    if (viewing && viewing.socket && viewing.socket.readyState === WebSocket.OPEN) {
      viewing.socket.send(encoder.encode(data));
    }
  });
  connect(viewing);
  term.focus();
}

function connect(view) {
  const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
  const socket = new WebSocket(`${scheme}//${location.host}/ws/${view.name}`);
  socket.binaryType = 'arraybuffer';
  view.socket = socket;
  $('terminal-status').textContent = `${view.name}: connecting`;
  socket.onopen = () => {
    view.retry = 0;
    $('terminal-status').textContent = view.name;
  };
  socket.onmessage = (event) => view.term.write(new Uint8Array(event.data));
  socket.onclose = (event) => {
    if (viewing !== view) return;
    if (kClosed[event.code] || event.code === 1008) {
      closeTerminal();
      refresh(kClosed[event.code] || 'Sign in again.');
      return;
    }
    // A dropped connection: join the program again, sooner at first.
    const wait = Math.min(10000, 500 * 2 ** view.retry++);
    $('terminal-status').textContent = `${view.name}: connection lost, joining again`;
    view.timer = setTimeout(async () => {
      const { body } = await api('/api/state').catch(() => ({ body: {} }));
      if (viewing !== view) return;
      if (body.name === undefined) { connect(view); return; }  // the server is not answering
      if (!body.name) { closeTerminal(); refresh('Sign in again.'); return; }
      connect(view);
    }, wait);
  };
}

function closeTerminal() {
  if (!viewing) return;
  const view = viewing;
  viewing = null;
  clearTimeout(view.timer);
  view.resize.disconnect();
  if (view.socket) view.socket.close();
  view.term.dispose();
}

for (const button of document.querySelectorAll('#touch-keys [data-keys]')) {
  button.addEventListener('click', () => {
    if (viewing && viewing.socket && viewing.socket.readyState === WebSocket.OPEN) {
      viewing.socket.send(new TextEncoder().encode(button.dataset.keys));
    }
    if (viewing) viewing.term.focus();
  });
}

// Files, through the programs' own commands on the server.
const say = (text) => { $('files-output').textContent = text; };
const chosenClass = () => $('class-list').value;

async function listClasses() {
  const { ok, body } = await api('/api/files/classes');
  const list = $('class-list');
  const was = list.value;
  list.textContent = '';
  for (const name of ok ? body.classes : []) {
    const option = document.createElement('option');
    option.value = option.textContent = name;
    list.append(option);
  }
  if (was) list.value = was;
}

// A command's outcome: its report, or what it said when it refused.
function sayOutcome({ ok, body }) {
  say([body.output, body.errors, body.error].filter(Boolean).join('\n') || (ok ? 'Done.' : 'Refused.'));
}

// Saves the answer `res` as the file `name`, as the browser saves a download.
async function keep(res, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(await res.blob());
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  say(`${name} downloaded.`);
}

async function download(path, name) {
  const res = await fetch(path, { credentials: 'same-origin' });
  if (!res.ok) {
    let body = {};
    try { body = await res.json(); } catch (_) { /* not JSON */ }
    say(body.errors || body.error || `${name} cannot be downloaded.`);
    return;
  }
  await keep(res, name);
}

async function upload(path, input) {
  const file = $(input).files[0];
  if (!file) { say('Choose a file first.'); return null; }
  const outcome = await api(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/octet-stream', 'X-File-Name': file.name },
    body: await file.arrayBuffer(),
  });
  sayOutcome(outcome);
  return outcome;
}

const classPath = (name, what) => `/api/files/classes/${encodeURIComponent(name)}/${what}`;
$('export').addEventListener('click', () =>
  chosenClass() && download(classPath(chosenClass(), 'csv'), `${chosenClass()}.csv`));
$('class-report').addEventListener('click', () =>
  chosenClass() && download(classPath(chosenClass(), 'report.html'), `${chosenClass()}.html`));
$('backups').addEventListener('click', async () =>
  chosenClass() && sayOutcome(await api(classPath(chosenClass(), 'backups'))));
$('restore').addEventListener('click', async () =>
  chosenClass() && sayOutcome(await api(classPath(chosenClass(), 'restore'), { method: 'POST' })));
for (const what of ['import', 'merge']) {
  $(what).addEventListener('click', async () => {
    const name = $('class-name').value.trim() || chosenClass();
    if (!name) { say('Type the class name first.'); return; }
    await upload(classPath(name, what), 'class-file');
    await listClasses();
  });
}
$('printer').addEventListener('click', () => download('/api/files/PRINTER.TXT', 'PRINTER.TXT'));
$('printer-clear').addEventListener('click', async () =>
  sayOutcome(await api('/api/files/PRINTER.TXT/clear', { method: 'POST' })));
$('ranges-down').addEventListener('click', () => download('/api/files/RANGE.DAT', 'RANGE.DAT'));
$('ranges-up').addEventListener('click', () => upload('/api/files/RANGE.DAT', 'ranges-file'));
$('stats').addEventListener('click', () => upload('/api/files/stats', 'report-file'));
$('items').addEventListener('click', () => upload('/api/files/items', 'report-file'));

// A report as a page (HTML), kept as a file.
async function reportPage(name) {
  const file = $('report-file').files[0];
  if (!file) { say('Choose a file first.'); return; }
  const res = await fetch(`/api/files/${name}`, {
    method: 'POST', credentials: 'same-origin', body: await file.arrayBuffer(),
    headers: { 'X-CSRF-Token': csrf, 'Content-Type': 'application/octet-stream', 'X-File-Name': file.name },
  });
  if (!res.ok) { sayOutcome({ ok: false, body: await res.json().catch(() => ({})) }); return; }
  await keep(res, name);
}
$('stats-page').addEventListener('click', () => reportPage('stats.html'));
$('items-page').addEventListener('click', () => reportPage('items.html'));

refresh();
