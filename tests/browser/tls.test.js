'use strict';
// HTTPS: with --cert and --key the server speaks TLS alone, its cookies Secure and HSTS sent;
// without them it listens on this machine only.
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const WebSocket = require('ws');
const h = require('./harness.js');

function get(url, ca) {
  return new Promise((resolve, reject) => {
    https.get(url, { ca }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    }).on('error', reject);
  });
}

test('with a certificate the server speaks HTTPS alone', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-tls-'));
  const cert = path.join(dir, 'cert.pem');
  const key = path.join(dir, 'key.pem');
  childProcess.execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes',
    '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  const ca = fs.readFileSync(cert);
  const server = await h.Server.start(['--cert', cert, '--key', key]);
  try {
    assert.match(server.url, /^https:\/\//);
    const res = await get(`${server.url}/api/state`, ca);
    assert.equal(res.status, 200);
    assert.match(res.headers['set-cookie'][0], /; Secure$/);
    assert.match(res.headers['strict-transport-security'], /max-age=/);
    // Plain HTTP on the same port gets no answer.
    await assert.rejects(fetch(server.url.replace('https:', 'http:') + '/api/state'));
    // The terminal's upgrade goes over TLS too, and is refused without a session.
    const status = await new Promise((resolve) => {
      const ws = new WebSocket(`${server.url.replace('https', 'wss')}/ws/kestro`, { ca, origin: server.url });
      ws.on('unexpected-response', (req, r) => resolve(r.statusCode));
      ws.on('open', () => resolve('open'));
      ws.on('error', (e) => resolve(String(e)));
    });
    assert.equal(status, 401);
  } finally {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('without a certificate only this machine\'s addresses are taken', () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tk-tls-root-'));
  try {
    const run = childProcess.spawnSync(process.env.TK_SERVER,
      ['serve', '--root', root, '--listen', '0.0.0.0:0'], { encoding: 'utf8' });
    assert.equal(run.status, 1);
    assert.match(run.stderr, /^tallowaybook-server: without --cert and --key the server listens on this machine only/);
    const half = childProcess.spawnSync(process.env.TK_SERVER,
      ['serve', '--root', root, '--cert', 'x.pem'], { encoding: 'utf8' });
    assert.equal(half.status, 2);
    assert.match(half.stderr, /--cert and --key go together/);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});
