'use strict';
// The server's rules from a plain client: sessions, origins, CSRF tokens, the sign-in
// throttle, the strict headers, the size limits, nothing served but the page's files, and idle
// connections that do not hold up a teacher's typing.
const assert = require('node:assert/strict');
const net = require('node:net');
const { test, before, after } = require('node:test');
const h = require('./harness.js');
const { Client } = require('./client.js');

let server;
before(async () => { server = await h.Server.start(); });
after(async () => { await server.stop(); });

test('every answer carries the strict headers', async () => {
  const client = new Client(server.url);
  for (const path of ['/', '/app.js', '/api/state', '/nothing']) {
    const res = await client.request(path);
    const csp = res.headers.get('content-security-policy');
    assert.match(csp, /script-src 'self'/, path);
    assert.match(csp, /frame-ancestors 'none'/, path);
    assert.doesNotMatch(csp, /script-src[^;]*unsafe/, path);
    assert.equal(res.headers.get('x-content-type-options'), 'nosniff', path);
    assert.equal(res.headers.get('cache-control'), 'no-store', path);
  }
  await client.state();
  const cookie = (await client.request('/api/state')).headers.getSetCookie()[0];
  assert.match(cookie, /HttpOnly/);
  assert.match(cookie, /SameSite=Strict/);
});

test('nothing is served but the page files', async () => {
  const client = new Client(server.url);
  const paths = ['/accounts', '/../accounts', '/%2e%2e/accounts', '/..%2faccounts',
    '//etc/passwd', '/teachers/teacher/', '/app.js/../../accounts', '/index.html'];
  for (const path of paths) {
    const res = await client.request(path);
    assert.equal(res.status, 404, path);
    assert.doesNotMatch(res.text, /argon2id/, path);
  }
});

test('a terminal needs a live session and the server\'s own origin', async () => {
  const teacher = new Client(server.url);
  assert.equal((await teacher.signIn('teacher', server.password)).status, 200);
  const cases = [
    { why: 'no session', options: { cookie: '' }, status: 401 },
    { why: 'a forged token', options: { cookie: `tk_session=${'ab'.repeat(32)}` }, status: 401 },
    { why: 'another site', options: { origin: 'http://evil.example' }, status: 403 },
    { why: 'no origin', options: { origin: null }, status: 403 },
    { why: 'no such program', program: 'sh', status: 404 },
  ];
  for (const c of cases) {
    const res = await teacher.openTerminal(c.program || 'kestro', c.options || {});
    assert.equal(res.status, c.status, c.why);
  }
  const { socket } = await teacher.openTerminal('kestro');
  assert.ok(socket, 'the signed-in teacher gets the terminal');
  assert.ok(await h.waitForOutput(socket, 'Press Letter'));
  socket.close();
});

test('posts need the origin and the CSRF token', async () => {
  const teacher = new Client(server.url);
  await teacher.state();
  const signIn = (headers, origin) => teacher.request('/api/signin', {
    method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, origin,
    body: JSON.stringify({ name: 'teacher', password: server.password }),
  });
  assert.equal((await signIn({})).status, 403, 'sign-in without the form token');
  assert.equal((await signIn({ 'X-CSRF-Token': 'f'.repeat(64) })).status, 403, 'a wrong one');
  assert.equal((await signIn({ 'X-CSRF-Token': teacher.csrf }, 'http://evil.example')).status, 403);
  assert.equal((await signIn({ 'X-CSRF-Token': teacher.csrf })).status, 200);
  await teacher.state();
  const signOut = (headers, origin) => teacher.request('/api/signout', { method: 'POST', headers, origin });
  assert.equal((await signOut({})).status, 403, 'sign-out without the token');
  assert.equal((await signOut({ 'X-CSRF-Token': teacher.csrf }, 'http://evil.example')).status, 403);
  assert.equal((await teacher.state()).name, 'teacher', 'still signed in');
  assert.equal((await signOut({ 'X-CSRF-Token': teacher.csrf })).status, 200);
  assert.equal((await teacher.state()).name, null, 'signed out');
});

test('sign-in attempts are throttled by name and by address, with one message', async () => {
  const local = await h.Server.start();
  try {
    const client = new Client(local.url);
    for (let i = 0; i < 5; ++i) {
      const res = await client.signIn(i % 2 ? 'teacher' : 'nobody', 'wrong password');
      assert.equal(res.status, 403);
      assert.equal(res.json.error, 'The name or the password is not right.');
    }
    // The sixth from this address waits, even with the right password.
    const res = await client.signIn('teacher', local.password);
    assert.equal(res.status, 429);
    assert.ok(Number(res.headers.get('retry-after')) >= 59);
    assert.doesNotMatch(local.log, /wrong password/);
    assert.doesNotMatch(local.log, new RegExp(local.password));
  } finally {
    await local.stop();
  }
});

test('behind a reverse proxy the throttle counts the address the proxy names', async () => {
  const proxied = 'https://grades.school.example';
  const local = await h.Server.start(['--origin', proxied]);
  try {
    const from = (address) => ({ origin: proxied, headers: { 'X-Forwarded-For': `203.0.113.9, ${address}` } });
    const client = new Client(local.url);
    for (let i = 0; i < 5; ++i) {
      assert.equal((await client.signIn(`nobody${i}`, 'wrong password', from('198.51.100.7'))).status, 403);
    }
    assert.equal((await client.signIn('nobody9', 'wrong password', from('198.51.100.7'))).status, 429);
    // Another teacher behind the same proxy is not held up.
    assert.equal((await client.signIn('teacher', local.password, from('198.51.100.8'))).status, 200);
    assert.match(local.log, /refused sign-in from 198\.51\.100\.7: too many attempts/);
    // Without --origin the header is not taken: the connection's own address counts.
    const direct = new Client(server.url);
    await direct.signIn('nobody', 'wrong password', { headers: { 'X-Forwarded-For': '198.51.100.99' } });
    assert.doesNotMatch(server.log, /198\.51\.100\.99/);
  } finally {
    await local.stop();
  }
});

test('an expired session opens nothing', async () => {
  const local = await h.Server.start(['--idle', '1']);
  try {
    const client = new Client(local.url);
    assert.equal((await client.signIn('teacher', local.password)).status, 200);
    const signedIn = Date.now();
    // The idle time is the behaviour under test: one second unused, nothing to poll for.
    await new Promise((resolve) => setTimeout(resolve, 1500 - (Date.now() - signedIn)));
    assert.equal((await client.openTerminal('kestro')).status, 401);
    assert.equal((await client.state()).name, null);
  } finally {
    await local.stop();
  }
});

test('oversized headers and bodies are refused', async () => {
  const client = new Client(server.url);
  await client.state();
  const big = await client.request('/api/state', { headers: { 'X-Filler': 'x'.repeat(9000) } });
  assert.equal(big.status, 431);
  const body = await client.request('/api/signin', {
    method: 'POST', headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': client.csrf },
    body: JSON.stringify({ name: 'teacher', password: 'x'.repeat(20000) }),
  });
  assert.equal(body.status, 413);
});

test('a client that sends a request too slowly is cut off', async () => {
  const socket = net.connect(Number(new URL(server.url).port), '127.0.0.1');
  await new Promise((resolve) => socket.on('connect', resolve));
  const started = Date.now();
  socket.write('GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\n');  // and never the rest
  let answer = '';
  socket.on('data', (d) => { answer += d; });
  // The server closes the connection once the request's 15 seconds are over.
  const closed = await new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), 30000);
    socket.on('close', () => { clearTimeout(timer); resolve(true); });
  });
  assert.ok(closed, 'the connection stayed open');
  const after = Date.now() - started;
  assert.ok(after >= 14000 && after < 25000, `closed after ${after} ms`);
  assert.equal(answer, '');
});

test('a thousand idle connections do not hold up a teacher typing', async () => {
  const idle = [];
  for (let i = 0; i < 1000; ++i) {
    idle.push(await new Promise((resolve, reject) => {
      const s = net.connect(Number(new URL(server.url).port), '127.0.0.1', () => resolve(s));
      s.on('error', reject);
    }));
  }
  try {
    const teacher = new Client(server.url);
    assert.equal((await teacher.signIn('teacher', server.password)).status, 200);
    const { socket } = await teacher.openTerminal('kestro');
    assert.ok(socket);
    assert.ok(await h.waitForOutput(socket, 'Press Letter'));
    const typed = Date.now();
    socket.send(Buffer.from('N'));
    assert.ok(await h.waitForOutput(socket, 'simplify many of the tasks'), socket.output);
    assert.ok(Date.now() - typed < 2000, `the notes took ${Date.now() - typed} ms`);
    socket.close();
  } finally {
    for (const s of idle) s.destroy();
  }
});
