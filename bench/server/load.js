'use strict';
// The server under load: SESSIONS teachers signed in on loopback, each with tallowaybook open
// on a class's grade sheet, each typing RATE keys a second for SECONDS seconds (five letters
// into a cell, then five Backspaces: every key changes the screen). For each key, the time
// from its send to the first bytes of the screen's answer on the page's socket; a key with no
// answer a second after the typing ends is lost. Beside it, the machine's limit for the same work: the same
// programs, keys and rate in pseudo-terminals of this process (node-pty), with no server.
// Prints the figures as Markdown table rows; exits 3 when a key was lost or p99 >= 20 ms.
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const pty = require('node-pty');

const opts = { sessions: 100, rate: 10, seconds: 60 };
for (let i = 2; i < process.argv.length; i += 2) {
  opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const k of ['sessions', 'rate', 'seconds']) opts[k] = Number(opts[k]);
const kKeys = ['A', 'B', 'C', 'D', 'E', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(done, ms = 20000) {
  const deadline = Date.now() + ms;
  while (!done()) {
    if (Date.now() > deadline) throw new Error('timed out');
    await sleep(5);
  }
}

function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}

// One typist over any channel: send(bytes), and onOutput() called at each answer.
class Typist {
  constructor(send) {
    this.send = send;
    this.output = '';
    this.latencies = [];
    this.pending = [];  // the send times of keys with no answer yet
    this.sent = 0;
    this.next = 0;
    this.counting = false;
  }

  onOutput(text) {
    this.output += text;
    if (this.output.length > 65536) this.output = this.output.slice(-4096);
    // The first answer after a key is its echo (one answer may carry several keys').
    const now = process.hrtime.bigint();
    for (const at of this.pending) this.latencies.push(Number(now - at) / 1e6);
    this.pending = [];
  }

  type() {
    this.pending.push(process.hrtime.bigint());
    this.sent++;
    this.send(kKeys[this.next++ % kKeys.length]);
  }

  async shows(text) { await until(() => this.output.includes(text)); }

  // From the opening screen to the grade sheet of a new class.
  async openSheet(name) {
    await this.shows('Screen #1');
    this.send('\r');
    await this.shows('SCREEN #2');
    this.send(`${'\x1b[3~'.repeat(8)}${name}\r`);
    await this.shows('SCREEN #3');
    this.output = '';
    this.send('\r');
    await this.shows('F2-Calculate');
    this.pending = [];
  }
}

// Every typist types at the rate for the time, their starts spread over one key's interval.
async function typeAll(typists) {
  const interval = 1000 / opts.rate;
  const timers = typists.map((t, i) => setTimeout(() => {
    t.timer = setInterval(() => t.type(), interval);
  }, (i * interval) / typists.length));
  await sleep(opts.seconds * 1000 + interval);
  timers.forEach(clearTimeout);
  typists.forEach((t) => clearInterval(t.timer));
  await sleep(1000);  // the last answers; a key still unanswered a second on is lost
  const all = typists.flatMap((t) => t.latencies).sort((a, b) => a - b);
  return { sent: typists.reduce((n, t) => n + t.sent, 0), keys: all.length,
    lost: typists.reduce((n, t) => n + t.pending.length, 0),
    p50: quantile(all, 0.5), p99: quantile(all, 0.99), max: all[all.length - 1] };
}

function cpuTicks(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);  // utime + stime
}
function rssKb(pid) {
  return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
}
function childrenOf(pid) {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
    try {
      return fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1] === String(pid);
    } catch { return false; }
  }).map(Number);
}

async function signIn(url, name, password) {
  const cookies = {};
  const keep = (res) => {
    for (const c of res.headers.getSetCookie()) {
      const [pair] = c.split(';');
      const [k, v] = pair.split('=');
      cookies[k] = v;
    }
  };
  const cookie = () => Object.entries(cookies).map(([k, v]) => `${k}=${v}`).join('; ');
  let res = await fetch(`${url}/api/state`);
  keep(res);
  const { csrf } = await res.json();
  res = await fetch(`${url}/api/signin`, {
    method: 'POST', body: JSON.stringify({ name, password }),
    headers: { Origin: url, Cookie: cookie(), 'X-CSRF-Token': csrf, 'Content-Type': 'application/json' },
  });
  if (res.status !== 200) throw new Error(`sign-in of ${name}: ${res.status}`);
  keep(res);
  return cookie();
}

async function throughServer() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-load-'));
  const server = childProcess.spawn(opts.server, ['serve', '--root', root, '--listen', '127.0.0.1:0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  // A run that fails midway leaves no server behind.
  process.on('exit', () => { if (server.exitCode === null) server.kill('SIGKILL'); });
  let out = '', log = '';
  server.stdout.on('data', (d) => { out += d; });
  server.stderr.on('data', (d) => { log += d; });
  await until(() => /listening on http:\/\/127\.0\.0\.1:\d+/.test(log));
  const url = `http://127.0.0.1:${/127\.0\.0\.1:(\d+)/.exec(log)[1]}`;
  const accounts = [];
  for (let i = 0; i < opts.sessions; ++i) {
    childProcess.execFileSync(opts.server, ['adduser', `t${i}`, '--root', root],
      { input: `password ${i}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
    accounts.push([`t${i}`, `password ${i}`]);
  }
  const rssBefore = rssKb(server.pid);
  const typists = [];
  for (const [i, [name, pass]] of accounts.entries()) {
    const cookie = await signIn(url, name, pass);
    const socket = new WebSocket(`${url.replace('http', 'ws')}/ws/tallowaybook`, { headers: { Cookie: cookie }, origin: url });
    const t = new Typist((keys) => socket.send(Buffer.from(keys)));
    socket.on('message', (data) => t.onOutput(data.toString('latin1')));
    await new Promise((resolve, reject) => { socket.on('open', resolve); socket.on('error', reject); });
    t.socket = socket;
    await t.openSheet(`LOAD${i}`);
    typists.push(t);
  }
  const programs = childrenOf(server.pid);
  const cpu0 = cpuTicks(server.pid);
  const programCpu0 = programs.reduce((n, p) => n + cpuTicks(p), 0);
  const t0 = Date.now();
  const result = await typeAll(typists);
  const wall = (Date.now() - t0) / 1000;
  const hz = 100;  // USER_HZ
  result.serverCpu = ((cpuTicks(server.pid) - cpu0) / hz / wall) * 100;  // % of one core
  result.programCpu = ((programs.reduce((n, p) => n + cpuTicks(p), 0) - programCpu0) / hz / wall) * 100;
  result.serverRssPerSession = (rssKb(server.pid) - rssBefore) / opts.sessions;
  result.serverRss = rssKb(server.pid);
  result.programRss = programs.reduce((n, p) => n + rssKb(p), 0) / programs.length;
  result.programs = programs.length;
  for (const t of typists) t.socket.close();
  server.kill('SIGTERM');
  await new Promise((resolve) => server.on('exit', resolve));
  fs.rmSync(root, { recursive: true, force: true });
  return result;
}

async function direct() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-load-direct-'));
  const typists = [];
  for (let i = 0; i < opts.sessions; ++i) {
    const folder = path.join(root, String(i));
    fs.mkdirSync(folder);
    const p = pty.spawn(opts.tallowaybook, [], { cols: 80, rows: 25, cwd: folder,
      env: { TERM: 'xterm-256color', COLORTERM: 'truecolor' }, encoding: null });
    const t = new Typist((keys) => p.write(keys));
    p.onData((data) => t.onOutput(Buffer.from(data).toString('latin1')));
    t.pty = p;
    await t.openSheet(`LOAD${i}`);
    typists.push(t);
  }
  const result = await typeAll(typists);
  for (const t of typists) t.pty.kill('SIGHUP');
  await sleep(500);
  fs.rmSync(root, { recursive: true, force: true });
  return result;
}

(async () => {
  const ms = (x) => `${x.toFixed(2)} ms`;
  const served = await throughServer();
  const limit = await direct();
  console.log(`${opts.sessions} sessions, ${opts.rate} keys a second each, ${opts.seconds} s, on ${os.cpus().length} cores`);
  console.log('| Figure | Through the server | Limit: the programs in ptys of the client, no server |');
  console.log('|---|---|---|');
  console.log(`| Keys sent, answered, lost | ${served.sent}, ${served.keys}, ${served.lost} | ${limit.sent}, ${limit.keys}, ${limit.lost} |`);
  console.log(`| Key to echo, p50 | ${ms(served.p50)} | ${ms(limit.p50)} |`);
  console.log(`| Key to echo, p99 | ${ms(served.p99)} | ${ms(limit.p99)} |`);
  console.log(`| Key to echo, slowest | ${ms(served.max)} | ${ms(limit.max)} |`);
  console.log(`| Server CPU | ${served.serverCpu.toFixed(1)}% of a core (${(served.serverCpu / opts.sessions).toFixed(3)}% a session) | - |`);
  console.log(`| Programs' CPU | ${served.programCpu.toFixed(1)}% of a core in all (${served.programs} programs) | - |`);
  console.log(`| Server memory | ${(served.serverRss / 1024).toFixed(1)} MiB RSS; ${served.serverRssPerSession.toFixed(0)} KiB a session | - |`);
  console.log(`| A program's memory | ${(served.programRss / 1024).toFixed(1)} MiB RSS | - |`);
  process.exit(served.lost === 0 && served.p99 < 20 ? 0 : 3);
})().catch((e) => { console.error(e); process.exit(1); });
