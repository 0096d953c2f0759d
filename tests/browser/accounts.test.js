'use strict';
// The account commands at a terminal: the password asked twice and never shown, two that
// differ refused with nothing changed.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const childProcess = require('node:child_process');
const { Client } = require('./client.js');
const h = require('./harness.js');

test('adduser at a terminal asks twice and shows nothing of the password', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-accounts-'));
  const cases = [
    { name: 'ann', again: 'hidden words 1', says: 'account ann added', added: true },
    { name: 'bob', again: 'other words 2', says: 'the two passwords differ; nothing changed', added: false },
  ];
  try {
    for (const c of cases) {
      // tmux keeps the pane after the command ends, so its last words can be read.
      const window = new h.TmuxWindow('sh', root, ['-c',
        `${process.env.TK_SERVER} adduser ${c.name} --root ${root}; echo "status $?"; sleep 600`]);
      try {
        await window.waitForText('New password:');
        window.text('hidden words 1');
        window.keys('Enter');
        await window.waitForText('Again:');
        window.text(c.again);
        window.keys('Enter');
        const rows = await window.waitForText('status');
        const screen = rows.join('\n');
        assert.match(screen, new RegExp(c.says));
        assert.match(screen, new RegExp(`status ${c.added ? 0 : 1}`));
        assert.doesNotMatch(screen, /hidden words|other words/);
      } finally {
        await window.close();
      }
    }
    const accounts = fs.readFileSync(path.join(root, 'accounts'), 'utf8');
    assert.match(accounts, /^ann:\$argon2id\$/);
    assert.doesNotMatch(accounts, /^bob:/m);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});

// The first start without accounts makes one only where its password is shown to a person: on
// a terminal. Without one (a service's journal, a log file) the password would be kept in the
// clear, so the log says how to add an account instead.
test('a first start makes an account and shows its password only at a terminal', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-first-'));
  const unseen = childProcess.spawn(process.env.TK_SERVER,
    ['serve', '--root', root, '--listen', '127.0.0.1:0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', log = '';
  unseen.stdout.on('data', (d) => { out += d; });
  unseen.stderr.on('data', (d) => { log += d; });
  const ended = new Promise((resolve) => unseen.on('exit', resolve));
  try {
    assert.ok(await h.pollUntil(() => log.includes('listening on')), log);
    assert.match(log, /no accounts yet; add one with: tallowaybook-server adduser NAME --root /);
    assert.doesNotMatch(out + log, /password/);
    assert.equal(fs.existsSync(path.join(root, 'accounts')), false);
  } finally {
    unseen.kill('SIGTERM');
    await ended;
  }
  const window = new h.TmuxWindow('sh', root, ['-c',
    `${process.env.TK_SERVER} serve --root ${root} --listen 127.0.0.1:0`]);
  try {
    const rows = (await window.waitForText('listening on')).join(' ');
    const password = /with the password (\S+)/.exec(rows);
    assert.ok(password, rows);
    const url = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(rows)[1];
    assert.equal((await new Client(url).signIn('teacher', password[1])).status, 200);
  } finally {
    await window.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
