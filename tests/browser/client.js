'use strict';
// A plain HTTP and WebSocket client of the server, for the tests of its rules: it keeps its
// cookies by hand and sends exactly the headers it is told to.
const WebSocket = require('ws');

class Client {
  constructor(url) {
    this.url = url;
    this.cookies = {};
  }

  cookieHeader() {
    return Object.entries(this.cookies).map(([k, v]) => `${k}=${v}`).join('; ');
  }

  async request(path, { method = 'GET', headers = {}, body, origin = this.url } = {}) {
    const all = { ...headers };
    if (origin) all.Origin = origin;
    if (Object.keys(this.cookies).length && !('Cookie' in all)) all.Cookie = this.cookieHeader();
    const res = await fetch(this.url + path, { method, headers: all, body, redirect: 'manual' });
    for (const c of res.headers.getSetCookie()) {
      const [pair, ...attributes] = c.split(';');
      const [name, value] = pair.split('=');
      if (attributes.some((a) => a.trim() === 'Max-Age=0')) delete this.cookies[name];
      else this.cookies[name] = value;
    }
    const text = await res.text();
    let json = null;
    try { json = JSON.parse(text); } catch { /* not JSON */ }
    return { status: res.status, headers: res.headers, text, json };
  }

  async state() {
    const res = await this.request('/api/state');
    this.csrf = res.json.csrf;
    return res.json;
  }

  async signIn(name, password, extra = {}) {
    await this.state();
    const res = await this.request('/api/signin', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-CSRF-Token': this.csrf, ...extra.headers },
      body: JSON.stringify({ name, password }),
      ...(extra.origin !== undefined ? { origin: extra.origin } : {}),
    });
    if (res.status === 200) await this.state();  // the session's own CSRF token
    return res;
  }

  // Opens the WebSocket of `program`; resolves with {socket} once open, or {status} when the
  // server refuses the upgrade.
  openTerminal(program, { origin = this.url, cookie = this.cookieHeader() } = {}) {
    return new Promise((resolve) => {
      const headers = {};
      if (cookie) headers.Cookie = cookie;
      const socket = new WebSocket(`${this.url.replace('http', 'ws')}/ws/${program}`,
        { headers, origin: origin || undefined });
      socket.output = '';
      socket.on('message', (data) => { socket.output += data.toString('utf8'); });
      socket.on('open', () => resolve({ socket }));
      socket.on('unexpected-response', (req, res) => resolve({ status: res.statusCode }));
      socket.on('error', (error) => resolve({ error }));
    });
  }
}

module.exports = { Client };
