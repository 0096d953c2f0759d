'use strict';
// Files through the page, by the programs' own verbs: a class in from a roster and out as CSV,
// names merged, backups, PRINTER.TXT, RANGE.DAT, kestro's reports on an uploaded file; a class
// open in the teacher's window refused as the verbs refuse it; and nothing outside the
// teacher's own folder reached by a name, an encoded path or a planted link.
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const h = require('./harness.js');
const { Client } = require('./client.js');

let server;
let teacher;
before(async () => {
  server = await h.Server.start();
  teacher = new Client(server.url);
  assert.equal((await teacher.signIn('teacher', server.password)).status, 200);
});
after(async () => { await server.stop(); });

function post(client, what, body, name) {
  const headers = { 'X-CSRF-Token': client.csrf, 'Content-Type': 'application/octet-stream' };
  if (name) headers['X-File-Name'] = name;
  return client.request(`/api/files/${what}`, { method: 'POST', headers, body });
}

test('a roster in, the class out as CSV, names merged, and a refused file named as sent', async () => {
  let res = await post(teacher, 'classes/math8/import', 'Id,Name,Homeroom\n1041,"Adams, Ann",7B\n1042,Brown,7B\n',
    'roster.csv');
  assert.equal(res.status, 200, res.text);
  assert.equal(res.json.output, 'class MATH8 created: 2 names, 0 grade columns on 1 page\n');
  assert.deepEqual((await teacher.request('/api/files/classes')).json.classes, ['MATH8']);

  res = await post(teacher, 'classes/MATH8/merge', 'Zhang, Wei\nBrown\n', 'more.txt');
  assert.equal(res.status, 200, res.text);
  assert.equal(res.json.output, 'class MATH8: 1 name added, in slot 3\n');

  res = await teacher.request('/api/files/classes/MATH8/csv');
  assert.equal(res.status, 200);
  assert.match(res.headers.get('content-type'), /^text\/csv/);
  assert.equal(res.headers.get('content-disposition'), 'attachment; filename="MATH8.csv"');
  assert.equal(res.headers.get('cache-control'), 'no-store');
  const rows = res.text.split(/\r?\n/);
  assert.ok(rows.includes('1,"ADAMS, ANN",'), res.text);
  assert.ok(rows.some((r) => r.startsWith('3,"ZHANG, WEI"')), res.text);

  // The class as a page with its charts (tallowaybook report), kept as a file.
  res = await teacher.request('/api/files/classes/math8/report.html');
  assert.equal(res.status, 200, res.text);
  assert.match(res.headers.get('content-type'), /^text\/html/);
  assert.equal(res.headers.get('content-disposition'), 'attachment; filename="MATH8.html"');
  assert.equal(res.headers.get('cache-control'), 'no-store');
  assert.match(res.text, /ZHANG, WEI/);
  assert.match(res.text, /<title>Class MATH8<\/title>/);
  assert.doesNotMatch(res.text, /<script/i);
  res = await teacher.request('/api/files/classes/NONE/report.html');
  assert.equal(res.status, 409);
  assert.match(res.json.errors, /^tallowaybook: .*NONE/);

  res = await post(teacher, 'classes/math9/import', 'Smith\nO~Brien\n', 'roster.csv');
  assert.equal(res.status, 409);
  assert.equal(res.json.errors, "tallowaybook: roster.csv:2:2: '~' cannot be typed in a name\n");
  assert.deepEqual((await teacher.request('/api/files/classes')).json.classes, ['MATH8']);

  res = await teacher.request('/api/files/classes/MATH8/backups');
  assert.equal(res.status, 200, res.text);
  res = await post(teacher, 'classes/MATH8/restore', '');
  assert.equal(res.status, 409, 'no backup to restore');
  assert.match(res.json.errors, /^tallowaybook: /);
});

test('a class open in the teacher\'s window is not written', async () => {
  const { socket } = await teacher.openTerminal('tallowaybook');
  assert.ok(await h.waitForOutput(socket, 'Screen #1'));
  socket.send(Buffer.from('\r'));
  assert.ok(await h.waitForOutput(socket, 'SCREEN #2'));
  socket.send(Buffer.from(`${'\x1b[3~'.repeat(8)}MATH8\r`));
  assert.ok(await h.waitForOutput(socket, 'F2-Calculate'), socket.output.slice(-500));  // the grade sheet
  const res = await post(teacher, 'classes/MATH8/merge', 'Young\n', 'late.txt');
  assert.equal(res.status, 409);
  assert.match(res.json.errors, /MATH8 is open in a tallowaybook window: leave it there first/);
  socket.close();
});

test('PRINTER.TXT down and afresh; RANGE.DAT checked by kestro before it is taken', async () => {
  const folder = server.folder();
  fs.writeFileSync(path.join(folder, 'PRINTER.TXT'), 'printed page\r\n');
  let res = await teacher.request('/api/files/PRINTER.TXT');
  assert.equal(res.status, 200);
  assert.equal(res.text, 'printed page\r\n');
  res = await post(teacher, 'PRINTER.TXT/clear', '');
  assert.equal(res.status, 200);
  assert.ok(!fs.existsSync(path.join(folder, 'PRINTER.TXT')));
  assert.equal((await teacher.request('/api/files/PRINTER.TXT')).status, 404);

  const ranges = '95,94,85,84,75,74,65,64\r\n';
  res = await post(teacher, 'RANGE.DAT', ranges);
  assert.equal(res.status, 200, res.text);
  assert.equal(fs.readFileSync(path.join(folder, 'RANGE.DAT'), 'latin1'), ranges);
  res = await post(teacher, 'RANGE.DAT', 'not ranges at all\n');
  assert.equal(res.status, 409, res.text);
  assert.match(res.json.errors, /^kestro: RANGE\.DAT/);
  assert.equal(fs.readFileSync(path.join(folder, 'RANGE.DAT'), 'latin1'), ranges, 'kept');
  assert.equal((await teacher.request('/api/files/RANGE.DAT')).text, ranges);
});

test('kestro stats and items on an uploaded file, with the report shown', async () => {
  let res = await post(teacher, 'stats', '70\n80\n80\n90\n95\n', 'scores.txt');
  assert.equal(res.status, 200, res.text);
  assert.match(res.json.output, /^TEST STATISTICS\nScores {16}5\n/);
  assert.match(res.json.output, /Mean {18}83\.00/);
  res = await post(teacher, 'items', 'Student,Q1,Q2\nKEY,A,B\ns1,A,B\ns2,A,C\ns3,B,B\n', 'sheet.csv');
  assert.equal(res.status, 200, res.text);
  assert.match(res.json.output, /^ITEM ANALYSIS\nStudents {12}3\n/);
  // The same report as a page with its charts, sent as a file to keep.
  res = await post(teacher, 'stats.html', '70\n80\n80\n90\n95\n', 'scores.txt');
  assert.equal(res.status, 200, res.text);
  assert.match(res.headers.get('content-type'), /^text\/html/);
  assert.equal(res.headers.get('content-disposition'), 'attachment; filename="stats.html"');
  assert.match(res.text, /<svg/);
  res = await post(teacher, 'stats', '70\nseventy\n', 'scores.txt');
  assert.equal(res.status, 409);
  assert.equal(res.json.errors, "kestro: scores.txt:2:1: 'seventy' is not a score: it must be a non-negative number\n");
  assert.doesNotMatch(res.json.errors, /uploads/);
});

test('names, encoded paths and planted links reach nothing outside the folder', async () => {
  const folder = server.folder();
  const accounts = path.join(server.root, 'accounts');
  // Another teacher's class, and links to it and to the accounts planted in this folder.
  const bob = path.join(server.root, 'teachers', 'bob');
  fs.mkdirSync(bob, { recursive: true });
  for (const ext of ['grd', 'nam', 'mrk']) {
    fs.copyFileSync(path.join(folder, `MATH8.${ext}`), path.join(bob, `SECRET.${ext}`));
    fs.symlinkSync(path.join(bob, `SECRET.${ext}`), path.join(folder, `LINKED.${ext}`));
  }
  fs.symlinkSync(accounts, path.join(folder, 'PRINTER.TXT'));
  const before = fs.readFileSync(accounts, 'latin1');
  const gets = ['classes/LINKED/csv', 'classes/LINKED/report.html', 'classes/LINKED/backups', 'PRINTER.TXT',
    'classes/SECRET/csv', 'classes/..%2f..%2fbob%2fSECRET/csv', 'classes/../csv',
    'classes/%2e%2e/csv', 'classes/%2Fetc%2Fpasswd/csv', 'classes//etc/passwd/csv',
    'classes/TOOLONGNAME/csv', 'classes/a.b/csv', '../accounts', 'PRINTER.TXT/../../accounts',
    'RANGE.DAT%2F..%2F..%2Faccounts', 'classes/MATH8/csv/../../../accounts'];
  for (const what of gets) {
    const res = await teacher.request(`/api/files/${what}`);
    assert.notEqual(res.status, 200, what);
    assert.doesNotMatch(res.text, /argon2id|ADAMS/, what);
  }
  const posts = ['classes/LINKED/import', 'classes/LINKED/merge', 'classes/LINKED/restore',
    'classes/..%2fbob%2fSECRET/merge', 'classes/%2e%2e/import', 'RANGE.DAT/../accounts',
    'PRINTER.TXT/clear/..', 'classes/MATH8/restore/..%2f1'];
  for (const what of posts) {
    const res = await post(teacher, what, 'Mallory\n', 'x.txt');
    assert.notEqual(res.status, 200, what);
  }
  fs.unlinkSync(path.join(folder, 'PRINTER.TXT'));
  fs.symlinkSync(accounts, path.join(folder, 'RANGE.DAT.tmp'));
  fs.renameSync(path.join(folder, 'RANGE.DAT'), path.join(folder, 'RANGE.OLD'));
  fs.renameSync(path.join(folder, 'RANGE.DAT.tmp'), path.join(folder, 'RANGE.DAT'));
  assert.equal((await post(teacher, 'RANGE.DAT', '90,89,80,79,70,69,60,59\r\n')).status, 403);
  assert.notEqual((await teacher.request('/api/files/RANGE.DAT')).status, 200);
  assert.equal(fs.readFileSync(accounts, 'latin1'), before, 'the accounts are untouched');
  assert.equal(fs.readFileSync(path.join(bob, 'SECRET.nam'), 'latin1'),
    fs.readFileSync(path.join(folder, 'MATH8.nam'), 'latin1'), "bob's class is untouched");
  // Each teacher has their own folder: bob's classes are not the teacher's, nor the other way.
  childProcess.execFileSync(process.env.TK_SERVER, ['adduser', 'bob', '--root', server.root],
    { input: 'bobs password\n' });
  const other = new Client(server.url);
  assert.equal((await other.signIn('bob', 'bobs password')).status, 200);
  assert.deepEqual((await other.request('/api/files/classes')).json.classes, ['SECRET']);
  assert.equal((await other.request('/api/files/classes/MATH8/csv')).status, 409);
  assert.equal((await teacher.request('/api/files/classes/SECRET/csv')).status, 409);
});

test('the files need a session, and posts the CSRF token', async () => {
  const stranger = new Client(server.url);
  assert.equal((await stranger.request('/api/files/classes')).status, 401);
  assert.equal((await stranger.request('/api/files/classes/MATH8/csv')).status, 401);
  const res = await teacher.request('/api/files/classes/MATH8/merge',
    { method: 'POST', body: 'Mallory\n' });
  assert.equal(res.status, 403);
  // An upload may be larger than any other request (16 KiB), up to 8 MiB.
  const sizeable = await post(teacher, 'stats', '70\n80\n'.repeat(10000), 'scores.txt');
  assert.equal(sizeable.status, 200, sizeable.text);
  assert.match(sizeable.json.output, /^TEST STATISTICS\nScores {16}20000\n/);
  const big = await post(teacher, 'stats', '7\n'.repeat(5 * 1024 * 1024));
  assert.equal(big.status, 413);
});
