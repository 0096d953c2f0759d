'use strict';
// The programs in a second terminal emulator, xterm.js, beside the tmux tests: the same
// screens as in tmux, no frame left behind at the end (with and without an alternate
// screen, after a resize), colours as the terminal can show them, a terminal that cannot
// place the cursor refused, and Ctrl-C honoured while the window is too small.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { XtermSession, programs, tmuxScreen } = require('./xterm_session');

// Runs body(session) with a session of `command`, closed however the body ends.
async function withSession(command, options, body) {
  const session = new XtermSession(command, options);
  try {
    await body(session);
  } finally {
    session.close();
  }
}

// Runs body(dir) with a fresh data directory, removed afterwards.
async function withDataDir(body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-xterm-data-'));
  try {
    await body(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const blankRows = (n) => Array.from({ length: n }, () => '');

test('the probe and kestro show the same screens as in tmux', async () => {
  const cases = [
    { command: programs.probe, text: 'Press keys:' },
    { command: programs.kestro, text: '[ Press Letter of Your Choice ]' },
  ];
  for (const { command, text } of cases) {
    await withDataDir(async (dir) => {
      const inDir = `cd ${dir} && ${command}`;
      await withSession(inDir, {}, async (xterm) => {
        assert.ok(await xterm.waitForText(text), xterm.dump());
        assert.deepEqual(xterm.screen(), await tmuxScreen(inDir, text), command);
      });
    });
  }
});

test('no row of the last frame is left after the end', async () => {
  const cases = [
    { what: 'alternate screen', options: {} },
    { what: 'no alternate screen', options: { noAlternateScreen: true } },
    { what: 'resized', options: {}, resize: [100, 30] },
  ];
  for (const c of cases) {
    await withSession(`${programs.probe}; echo status=$?`, c.options, async (xterm) => {
      assert.ok(await xterm.waitForText('Press keys:'), xterm.dump());
      let rows = 25;
      if (c.resize) {
        xterm.resize(...c.resize);
        rows = c.resize[1];
        assert.ok(await xterm.waitFor((lines) => lines[20].includes('╔')), xterm.dump());
      }
      xterm.send('Q');
      const expected = ['Probe ended', 'status=0', ...blankRows(rows - 2)];
      assert.ok(await xterm.waitFor((lines) => lines.join('\n') === expected.join('\n')),
                `${c.what}:\n${xterm.dump()}`);
      assert.equal(xterm.onAlternateScreen(), false);
    });
  }
});

test('24-bit colour only where the terminal can show it', async () => {
  // PC blue (1) as foreground at row 10, column 4 of the probe's screen.
  const cases = [
    { term: 'xterm-256color', env: { COLORTERM: 'truecolor' }, fore: { mode: 'rgb', value: 0x0000AA } },
    { term: 'xterm-256color', env: {}, fore: { mode: 'palette', value: 4 } },
    { term: 'screen', env: { COLORTERM: 'truecolor' }, fore: { mode: 'palette', value: 4 } },
    { term: 'linux', env: { COLORTERM: '24bit' }, fore: { mode: 'palette', value: 4 } },
  ];
  for (const c of cases) {
    await withSession(programs.probe, { term: c.term, env: c.env }, async (xterm) => {
      assert.ok(await xterm.waitForText('Press keys:'), xterm.dump());
      assert.equal(xterm.cell(10, 4).glyph, '0');
      assert.deepEqual(xterm.cell(10, 4).fore, c.fore, `${c.term} ${JSON.stringify(c.env)}`);
      // The blinking alarm keeps its blink whatever the colours.
      assert.equal(xterm.cell(13, 11).blink, true);
    });
  }
});

test('a terminal that cannot place the cursor is refused before the screen is taken', async () => {
  const cases = [
    { program: 'kestro', term: 'dumb', says: 'the terminal type dumb cannot place the cursor' },
    { program: 'tallowaybook', term: 'nosuchterm', says: 'unknown terminal type nosuchterm' },
  ];
  for (const c of cases) {
    await withSession(programs[c.program], { term: c.term }, async (xterm) => {
      assert.equal(await xterm.waitExit(), 1, xterm.dump());
      assert.ok(await xterm.waitFor((lines) => lines.join('').startsWith(`${c.program}: ${c.says}`)),
                xterm.dump());
      assert.equal(xterm.askedForAlternateScreen, false);
    });
  }
});

test('Ctrl-C while the window is too small ends kestro at once', async () => {
  await withDataDir((dir) => withSession(programs.kestro, { cwd: dir }, async (xterm) => {
    assert.ok(await xterm.waitForText('[ Press Letter of Your Choice ]'), xterm.dump());
    xterm.resize(60, 20);
    assert.ok(await xterm.waitForText('Please enlarge the window to 80 x 25 (now 60 x 20)'),
              xterm.dump());
    xterm.send('\x03');
    assert.equal(await xterm.waitExit(), 130, xterm.dump());
  }));
});
