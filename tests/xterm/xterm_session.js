'use strict';
// The terminal tests' second emulator: a command in a pseudo-terminal (node-pty) whose real
// output is fed to xterm.js (@xterm/headless), with the screen read back from xterm's buffer.
// Every wait is for a state of the screen or of the program, with a timeout; nothing sleeps for
// synchronisation. tmuxScreen() gives tmux's view of the same command, for comparisons.
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const pty = require('node-pty');
const { Terminal } = require('@xterm/headless');

const kTimeoutMs = 10000;
const kPollMs = 10;

// The built programs, from the test's environment (set by CTest).
const programs = {
  probe: process.env.TK_PROBE,
  kestro: process.env.TK_KESTRO,
  tallowaybook: process.env.TK_TALLOWAYBOOK,
};

// The test's environment without what would change what the programs show, plus `extra`.
function cleanEnvironment(extra) {
  const env = { ...process.env };
  for (const name of ['COLORTERM', 'NO_COLOR', 'TMUX', 'TMUX_PANE']) delete env[name];
  return { ...env, ...extra };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function pollUntil(done, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (Date.now() >= deadline) return false;
    await sleep(kPollMs);
  }
}

// The modes that switch to the alternate screen.
const kAlternateScreenModes = [47, 1047, 1049];

class XtermSession {
  // Starts `command` (run by sh -c) at cols x rows with TERM=`term` and `env` added. With
  // `noAlternateScreen` the emulator ignores requests for the alternate screen, as GNU screen
  // does as Debian ships it.
  constructor(command, options = {}) {
    const { cols = 80, rows = 25, term = 'xterm-256color', env = {}, cwd = os.tmpdir() } = options;
    this.term = new Terminal({ cols, rows, scrollback: 0, allowProposedApi: true });
    this.askedForAlternateScreen = false;
    this.term.parser.registerCsiHandler({ prefix: '?', final: 'h' }, (params) => {
      const asked = params.some((p) => kAlternateScreenModes.includes(p));
      if (asked) this.askedForAlternateScreen = true;
      return asked && Boolean(options.noAlternateScreen);
    });
    this.term.parser.registerCsiHandler({ prefix: '?', final: 'l' }, (params) =>
      Boolean(options.noAlternateScreen) &&
      params.some((p) => kAlternateScreenModes.includes(p)));
    this.writing = 0;  // output handed to xterm and not yet parsed
    this.exitStatus = undefined;
    this.pty = pty.spawn('sh', ['-c', command], {
      name: term, cols, rows, cwd, env: cleanEnvironment({ ...env, TERM: term }),
    });
    this.pty.onData((data) => {
      ++this.writing;
      this.term.write(data, () => --this.writing);
    });
    this.pty.onExit(({ exitCode, signal }) => {
      this.exitStatus = signal ? 128 + signal : exitCode;
    });
  }

  // Types `bytes` (a string) into the terminal.
  send(bytes) {
    this.pty.write(bytes);
  }

  // Resizes the terminal, as a window resized by the user.
  resize(cols, rows) {
    this.term.resize(cols, rows);
    this.pty.resize(cols, rows);
  }

  // The screen as text lines, trailing blanks removed (as tmux's capture-pane does).
  screen() {
    const buffer = this.term.buffer.active;
    const lines = [];
    for (let r = 0; r < this.term.rows; ++r) {
      lines.push(buffer.getLine(buffer.viewportY + r).translateToString(true).replace(/ +$/, ''));
    }
    return lines;
  }

  // The cell at row r, column c (1-based): its glyph and colours. A colour is
  // { mode: 'default' | 'palette' | 'rgb', value }.
  cell(r, c) {
    const buffer = this.term.buffer.active;
    const cell = buffer.getLine(buffer.viewportY + r - 1).getCell(c - 1);
    const colour = (palette, rgb, value) => ({
      mode: palette ? 'palette' : rgb ? 'rgb' : 'default', value,
    });
    return {
      glyph: cell.getChars(),
      fore: colour(cell.isFgPalette(), cell.isFgRGB(), cell.getFgColor()),
      back: colour(cell.isBgPalette(), cell.isBgRGB(), cell.getBgColor()),
      blink: cell.isBlink() !== 0,
    };
  }

  // Whether the alternate screen is shown.
  onAlternateScreen() {
    return this.term.buffer.active.type === 'alternate';
  }

  // Waits until pred(screen()) holds, with all output so far parsed; false at the timeout.
  waitFor(pred, timeoutMs = kTimeoutMs) {
    return pollUntil(() => this.writing === 0 && pred(this.screen()), timeoutMs);
  }

  // Waits until some row contains `text`.
  waitForText(text, timeoutMs = kTimeoutMs) {
    return this.waitFor((lines) => lines.some((line) => line.includes(text)), timeoutMs);
  }

  // Waits for the command to end; its exit status (128 + n for signal n), or undefined at the
  // timeout.
  async waitExit(timeoutMs = kTimeoutMs) {
    await pollUntil(() => this.exitStatus !== undefined, timeoutMs);
    return this.exitStatus;
  }

  // The screen, numbered, for failure messages.
  dump() {
    return this.screen().map((line, i) => `${String(i + 1).padStart(2)}|${line}`).join('\n');
  }

  // Ends the command if it still runs, with every process it started (the pseudo-terminal's
  // process group: a program under the shell would otherwise outlive its data folder), and
  // the emulator.
  close() {
    if (this.exitStatus === undefined) {
      try {
        process.kill(-this.pty.pid, 'SIGKILL');
      } catch {
        this.pty.kill('SIGKILL');  // the group is gone already, or the shell leads none
      }
    }
    this.term.dispose();
  }
}

// tmux's screen (capture-pane) for `command` run at 80 x 25 with TERM=`term`, once some row
// contains `text`; the private tmux server, its socket (in a folder of its own) and the
// folder are gone afterwards.
async function tmuxScreen(command, text, term = 'xterm-256color') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-xterm-'));
  const conf = path.join(dir, 'tmux.conf');
  fs.writeFileSync(conf, 'set -g status off\nset -g history-limit 0\n');
  const tmux = (...args) => childProcess.execFileSync(
    'tmux', ['-S', path.join(dir, 'tmux.sock'), '-f', conf, ...args],
    { env: cleanEnvironment({}), encoding: 'utf8' });
  try {
    tmux('new-session', '-d', '-x', '80', '-y', '25', '--', 'sh', '-c',
         `TERM=${term} ${command}; exec sleep 2147483647`);
    let lines = [];
    const shown = await pollUntil(() => {
      lines = tmux('capture-pane', '-p').split('\n').slice(0, 25);
      return lines.some((line) => line.includes(text));
    }, kTimeoutMs);
    if (!shown) throw new Error(`tmux never showed ${text}:\n${lines.join('\n')}`);
    while (lines.length < 25) lines.push('');
    return lines;
  } finally {
    try { tmux('kill-server'); } catch { /* already gone */ }
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

module.exports = { XtermSession, programs, tmuxScreen };
