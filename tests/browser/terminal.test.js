'use strict';
// A program's life without its window: a dropped connection (no close frame) leaves it running
// and the next connection gets the same program, redrawn whole; a second window takes it
// over; after the grace time it is hung up and saves.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness.js');
const { Client } = require('./client.js');

async function openSheet(socket, name) {
  assert.ok(await h.waitForOutput(socket, 'Screen #1'));
  socket.send(Buffer.from('\r'));
  assert.ok(await h.waitForOutput(socket, 'SCREEN #2'));
  socket.send(Buffer.from(`${'\x1b[3~'.repeat(8)}${name}\r`));
  assert.ok(await h.waitForOutput(socket, 'SCREEN #3'));
  socket.send(Buffer.from('\r'));
  assert.ok(await h.waitForOutput(socket, 'F2-Calculate'));
}

test('a dropped connection, another window, and the grace time', async () => {
  const server = await h.Server.start(['--grace', '2']);
  try {
    const teacher = new Client(server.url);
    assert.equal((await teacher.signIn('teacher', server.password)).status, 200);
    let { socket } = await teacher.openTerminal('tallowaybook');
    await openSheet(socket, 'GRACE');
    socket.send(Buffer.from('QUIZ'));
    assert.ok(await h.waitForOutput(socket, 'QUIZ'));
    socket.terminate();  // the connection drops: no close frame

    // The next connection gets the same program, drawn whole again.
    ({ socket } = await teacher.openTerminal('tallowaybook'));
    assert.ok(await h.waitForOutput(socket, 'F2-Calculate'), 'the sheet is redrawn');
    assert.ok(socket.output.includes('QUIZ'), 'with what was typed');
    assert.equal(server.log.match(/session start: teacher tallowaybook/g).length, 1);

    // A second window takes the program over; the first is told so.
    const first = socket;
    const closed = new Promise((resolve) => first.on('close', (code) => resolve(code)));
    const second = (await teacher.openTerminal('tallowaybook')).socket;
    assert.equal(await closed, 4001);
    assert.ok(await h.waitForOutput(second, 'F2-Calculate'));
    second.close();

    // Without a window past the grace time, the program is hung up and saves the class.
    assert.ok(await server.waitForLog('session end: teacher tallowaybook (exit status 129)'),
      server.log);
    const names = fs.readdirSync(server.folder()).map((n) => n.toUpperCase());
    assert.ok(names.includes('GRACE.GRD') && names.includes('GRACE.MRK'), names.join(' '));
    const marks = fs.readFileSync(path.join(server.folder(),
      fs.readdirSync(server.folder()).find((n) => n.toUpperCase() === 'GRACE.MRK')), 'latin1');
    assert.match(marks, /QUIZ/);
  } finally {
    await server.stop();
  }
});
