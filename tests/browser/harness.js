'use strict';
// The browser tests' harness: tallowaybook-server started on a fresh root and a free port of
// 127.0.0.1, Debian's chromium driven by puppeteer-core, and tmux running the same program
// with the same keys for comparison. Every wait is for a state of the page, the server or
// tmux, with a timeout; nothing sleeps for synchronisation.
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const kTimeoutMs = 15000;
const kPollMs = 20;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function pollUntil(done, timeoutMs = kTimeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await done();
    if (value) return value;
    if (Date.now() >= deadline) return null;
    await sleep(kPollMs);
  }
}

// The server, its root in a temporary folder; its log lines are kept.
class Server {
  static async start(extraArgs = []) {
    const server = new Server();
    server.root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-server-'));
    // Started without a terminal, the server makes no account of its own: the teacher's is
    // added as an administrator would.
    server.password = `pw ${Math.random().toString(16).slice(2)}`;
    childProcess.execFileSync(process.env.TK_SERVER, ['adduser', 'teacher', '--root', server.root],
      { input: `${server.password}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
    server.log = '';
    server.out = '';
    server.process = childProcess.spawn(
      process.env.TK_SERVER,
      ['serve', '--root', server.root, '--listen', '127.0.0.1:0', ...extraArgs],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    server.process.stdout.on('data', (d) => { server.out += d; });
    server.process.stderr.on('data', (d) => { server.log += d; });
    server.exited = new Promise((resolve) => server.process.on('exit', (code, signal) =>
      resolve({ code, signal })));
    const address = await pollUntil(() => /listening on (https?:\/\/127\.0\.0\.1:\d+)/.exec(server.log));
    if (!address) throw new Error(`the server did not start:\n${server.log}`);
    server.url = address[1];
    return server;
  }

  folder(account = 'teacher') { return path.join(this.root, 'teachers', account); }

  async waitForLog(text) {
    return pollUntil(() => this.log.includes(text));
  }

  async stop() {
    if (this.process.exitCode === null && this.process.signalCode === null) {
      this.process.kill('SIGTERM');
    }
    // The programs get 30 s to save; a server that outlives that is killed.
    const kill = setTimeout(() => this.process.kill('SIGKILL'), 40000);
    const end = await this.exited;
    clearTimeout(kill);
    fs.rmSync(this.root, { recursive: true, force: true });
    return end;
  }
}

// Debian's chromium, headless, in a fresh profile. As root (a container or CI) the sandbox
// cannot start, and is left out only then.
async function launchBrowser() {
  const executablePath = process.env.TK_CHROMIUM ||
    childProcess.execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${userDataDir}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, headless: true });
  browser.tkProfile = userDataDir;
  return browser;
}

async function closeBrowser(browser) {
  await browser.close();
  fs.rmSync(browser.tkProfile, { recursive: true, force: true });
}

// A page of the browser with the CSP reports and script errors it shows collected.
async function openPage(browser, url) {
  const page = await browser.newPage();
  page.tkErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.tkErrors.push(m.text()); });
  page.on('pageerror', (e) => page.tkErrors.push(String(e)));
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function signIn(page, name, password) {
  await page.waitForSelector('#name', { visible: true });
  await page.type('#name', name);
  await page.type('#password', password);
  await page.click('#signin-button');
}

// The terminal's 25 rows as the page shows them (the DOM renderer's text), spaces as spaces.
async function terminalRows(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')];
    return rows.map((r) => r.textContent.replace(/\u00a0/g, ' ').trimEnd());
  });
}

async function waitForTerminalText(page, text) {
  const found = await pollUntil(async () => {
    const rows = await terminalRows(page);
    return rows.some((r) => r.includes(text)) ? rows : null;
  });
  if (!found) throw new Error(`the page never showed ${text}:\n${(await terminalRows(page)).join('\n')}`);
  return found;
}

// Waits until the WebSocket `socket` (from Client.openTerminal) has been sent `text`; true
// then, null on the timeout.
async function waitForOutput(socket, text) {
  return pollUntil(() => socket.output.includes(text));
}

// A program (with `args`) in tmux at 80 x 25, in `cwd`, typed to with tmux's key names and
// literal text.
class TmuxWindow {
  constructor(program, cwd, args = []) {
    this.socket = `tk-browser-${process.pid}-${Math.random().toString(16).slice(2)}`;
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-tmux-'));
    const conf = path.join(this.dir, 'tmux.conf');
    fs.writeFileSync(conf, 'set -g status off\nset -g history-limit 0\n');
    this.tmux = (...args) => childProcess.execFileSync('tmux', ['-L', this.socket, '-f', conf, ...args],
      { encoding: 'utf8', env: { PATH: process.env.PATH, HOME: this.dir, TERM: 'xterm-256color' } });
    this.tmux('new-session', '-d', '-x', '80', '-y', '25', '-c', cwd, '--', 'env', '-i',
      'TERM=xterm-256color', 'COLORTERM=truecolor', program, ...args);
  }

  rows() {
    const lines = this.tmux('capture-pane', '-p').split('\n').slice(0, 25);
    while (lines.length < 25) lines.push('');
    return lines.map((l) => l.trimEnd());
  }

  async waitForText(text) {
    const found = await pollUntil(() => (this.rows().some((r) => r.includes(text)) ? this.rows() : null));
    if (!found) throw new Error(`tmux never showed ${text}:\n${this.rows().join('\n')}`);
    return found;
  }

  keys(...names) { this.tmux('send-keys', ...names); }
  text(s) { this.tmux('send-keys', '-l', s); }

  // Ends tmux, which hangs the program up, and waits for the program to have ended (it saves
  // into its folder as it ends).
  async close() {
    let pid = 0;
    try { pid = Number(this.tmux('display-message', '-p', '#{pane_pid}').trim()); } catch { /* gone */ }
    try { this.tmux('kill-server'); } catch { /* already gone */ }
    const alive = () => { try { process.kill(pid, 0); return true; } catch { return false; } };
    if (pid > 0) await pollUntil(() => !alive());
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// Runs every clean-up step, each even when one before it fails; raises the first failure.
async function cleanUp(...steps) {
  let first = null;
  for (const step of steps) {
    try { await step(); } catch (e) { first = first || e; }
  }
  if (first) throw first;
}

module.exports = {
  cleanUp,
  Server, launchBrowser, closeBrowser, openPage, signIn, terminalRows, waitForTerminalText,
  waitForOutput, TmuxWindow, pollUntil,
};
