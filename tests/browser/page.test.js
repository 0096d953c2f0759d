'use strict';
// The server's page in a real browser (Debian's chromium, headless): sign-in, tallowaybook in
// the page's terminal cell for cell as tmux shows it for the same keys, the on-screen keys, the
// same program back after a dropped connection, and the program's save at sign-out.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness.js');

// The keys of one dialogue, each step with the text that shows it was taken: puppeteer's key
// names for the page, tmux's for tmux.
const kPuppeteerToTmux = {
  Enter: 'Enter', Delete: 'DC', ArrowUp: 'Up', ArrowLeft: 'Left', F1: 'F1', F2: 'F2',
};
const kMakeClass = [
  { keys: ['Enter'], shows: 'SCREEN #2' },
  { keys: [...Array(8).fill('Delete')], text: 'MATH7', then: ['Enter'],
    shows: 'class not found on your Data disk.' },
  { keys: ['Enter'], shows: 'Page 1 - 1' },
  { text: '09/01', then: ['Enter'], shows: '09/01' },
  { text: '1', then: ['Enter'] },
  { text: 'QUIZ', then: ['Enter'], shows: 'QUIZ' },
  { text: '85', then: ['Enter'], shows: '85' },
  { text: '92', then: ['Enter'], shows: '92' },
  { keys: ['ArrowUp', 'ArrowUp', 'ArrowLeft'], text: 'ADAMS', then: ['Enter'], shows: 'ADAMS' },
  { text: 'BROWN', then: ['Enter'], shows: 'BROWN' },
];

async function typeInPage(page, step) {
  for (const k of step.keys || []) await page.keyboard.press(k);
  if (step.text) await page.keyboard.type(step.text);
  for (const k of step.then || []) await page.keyboard.press(k);
  if (step.shows) await h.waitForTerminalText(page, step.shows);
}

async function typeInTmux(tmux, step) {
  for (const k of step.keys || []) tmux.keys(kPuppeteerToTmux[k]);
  if (step.text) tmux.text(step.text);
  for (const k of step.then || []) tmux.keys(kPuppeteerToTmux[k]);
  if (step.shows) await tmux.waitForText(step.shows);
}

// The rows once both show `text` and agree, or the last rows of each.
async function agreeing(page, tmux, text) {
  let rows = { page: [], tmux: [] };
  const same = await h.pollUntil(async () => {
    rows = { page: await h.terminalRows(page), tmux: tmux.rows() };
    return rows.page.some((r) => r.includes(text)) && rows.page.join('\n') === rows.tmux.join('\n');
  });
  return { same: Boolean(same), ...rows };
}

test('a teacher signs in, works in tallowaybook as in a terminal, comes back to it, and signs out',
  async () => {
    const server = await h.Server.start();
    const browser = await h.launchBrowser();
    const tmuxFolder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tk-tmux-data-'));
    const tmux = new h.TmuxWindow(process.env.TK_TALLOWAYBOOK, tmuxFolder);
    try {
      const page = await h.openPage(browser, server.url);
      // One message for a wrong password.
      await h.signIn(page, 'teacher', 'not the password');
      await page.waitForFunction(() =>
        document.getElementById('signin-message').textContent.includes('not right'));
      assert.match(server.log, /refused sign-in of teacher from 127\.0\.0\.1/);

      assert.equal(await page.$eval('#name', (e) => e.value), 'teacher');  // kept for a retry
      await page.type('#password', server.password);
      await page.click('#signin-button');
      await page.waitForSelector('#open-tallowaybook', { visible: true });
      // One view at a time: the choice of programs shows no terminal, touch keys or empty box.
      const shown = (selector) => page.$eval(selector, (e) => e.getClientRects().length > 0);
      assert.equal(await shown('#terminal-view'), false);
      assert.equal(await shown('#files-output'), false);
      await page.click('#open-tallowaybook');
      await h.waitForTerminalText(page, 'Screen #1');
      assert.equal(await shown('#home'), false);
      assert.equal(await shown('#touch-keys'), true);
      await tmux.waitForText('Screen #1');
      for (const step of kMakeClass) {
        await typeInPage(page, step);
        await typeInTmux(tmux, step);
      }
      let rows = await agreeing(page, tmux, 'BROWN');
      assert.ok(rows.same, `page:\n${rows.page.join('\n')}\ntmux:\n${rows.tmux.join('\n')}`);
      const sheet = rows.page;

      // The page's connection goes (closed under it, its screen emptied): the page joins the
      // program again by itself, and the program draws the whole screen again.
      await page.evaluate(() => {
        window.tkOldSocket = viewing.socket;
        viewing.socket.onmessage = null;
        viewing.socket.close(3999);
        viewing.term.reset();  // nothing left on the page's screen but what the server sends
      });
      await page.waitForFunction(() => viewing.socket !== window.tkOldSocket &&
        viewing.socket.readyState === WebSocket.OPEN);
      assert.ok(await h.pollUntil(async () =>
        (await h.terminalRows(page)).join('\n') === sheet.join('\n')));
      assert.equal(server.log.match(/session start: teacher tallowaybook/g).length, 1);

      // A small window: the terminal is scaled down to fit it, still 80 x 25 with the same text.
      await page.setViewport({ width: 720, height: 540 });
      const fits = await h.pollUntil(() => page.evaluate(() => {
        const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
        const count = document.querySelectorAll('#terminal .xterm-rows > div').length;
        return count === 25 && screen.right <= window.innerWidth &&
          screen.bottom <= window.innerHeight && screen.width > 0;
      }));
      assert.ok(fits, 'the terminal does not fit a 720 x 540 window');
      assert.deepEqual(await h.terminalRows(page), sheet);

      // The on-screen keys send the function keys: F1 is the help, Enter leaves it.
      await page.click('#touch-keys button:first-child');
      tmux.keys('F1');
      rows = await agreeing(page, tmux, 'Help Menu');
      assert.ok(rows.same, `page:\n${rows.page.join('\n')}\ntmux:\n${rows.tmux.join('\n')}`);
      await page.keyboard.press('Enter');
      tmux.keys('Enter');
      assert.ok((await agreeing(page, tmux, 'BROWN')).same);

      // The browser does not take F1, F3, F5 or F10 for itself while the terminal has them: the
      // page is not reloaded by F5, and F2 reaches the program.
      await page.keyboard.press('F5');
      await page.keyboard.press('F2');
      tmux.keys('F5');
      tmux.keys('F2');
      rows = await agreeing(page, tmux, 'Calculate Menu');
      assert.ok(rows.same, `page:\n${rows.page.join('\n')}\ntmux:\n${rows.tmux.join('\n')}`);
      await page.keyboard.press('Escape');
      await h.waitForTerminalText(page, 'BROWN');
      // F1 from the keyboard is the program's help, not the browser's.
      await page.keyboard.press('F1');
      await h.waitForTerminalText(page, 'Help Menu');
      await page.keyboard.press('Enter');
      await h.waitForTerminalText(page, 'F2-Calculate');

      // The tab closes: the program runs on, and a new sign-in elsewhere gets it back as it was.
      await page.close();
      const other = await browser.createBrowserContext();
      const again = await h.openPage(other, server.url);
      await h.signIn(again, 'teacher', server.password);
      await again.waitForSelector('#open-tallowaybook', { visible: true });
      await again.click('#open-tallowaybook');
      const back = await h.pollUntil(async () => {
        const r = await h.terminalRows(again);
        return r.join('\n') === sheet.join('\n') ? r : null;
      });
      assert.ok(back, `after the new sign-in:\n${(await h.terminalRows(again)).join('\n')}`);
      assert.equal(server.log.match(/session start: teacher tallowaybook/g).length, 1);

      // Sign-out hangs the program up, and it saves the page as it ends.
      await again.click('#terminal-view .signout');
      await again.waitForSelector('#name', { visible: true });
      // 129: ended by the hang-up (128 + SIGHUP), as after a closed terminal.
      assert.ok(await server.waitForLog('session end: teacher tallowaybook (exit status 129)'),
        server.log);
      const names = fs.readFileSync(path.join(server.folder(), 'MATH7.nam'), 'latin1');
      assert.match(names, /ADAMS/);
      assert.match(names, /BROWN/);
      assert.match(server.log, /signed out: teacher/);
      const errors = again.tkErrors.filter((e) => !e.includes('404'));
      assert.deepEqual(errors, []);
    } finally {
      await h.cleanUp(
        () => tmux.close(),
        () => fs.rmSync(tmuxFolder, { recursive: true, force: true }),
        () => h.closeBrowser(browser),
        () => server.stop());
    }
  });

test('a roster goes up through the page and the class comes down as CSV', async () => {
  const server = await h.Server.start();
  const browser = await h.launchBrowser();
  const roster = path.join(server.root, 'roster.csv');
  fs.writeFileSync(roster, 'Id,Name,Homeroom\n1041,"Adams, Ann",7B\n1042,Brown,7B\n');
  try {
    const page = await h.openPage(browser, server.url);
    await h.signIn(page, 'teacher', server.password);
    await page.waitForSelector('#class-file', { visible: true });
    await (await page.$('#class-file')).uploadFile(roster);
    await page.type('#class-name', 'math8');
    await page.click('#import');
    await page.waitForFunction(() => document.getElementById('files-output').textContent ===
      'class MATH8 created: 2 names, 0 grade columns on 1 page\n');
    await page.waitForFunction(() => document.getElementById('class-list').value === 'MATH8');
    // The download lands in a folder of the test's, as the browser saves it.
    const downloads = path.join(server.root, 'downloads');
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#export');
    const saved = path.join(downloads, 'MATH8.csv');
    assert.ok(await h.pollUntil(() => fs.existsSync(saved) && fs.statSync(saved).size > 0));
    const rows = fs.readFileSync(saved, 'utf8').split(/\r?\n/);
    assert.ok(rows.includes('1,"ADAMS, ANN",'), rows.join('\n'));
    assert.ok(rows.some((r) => /^2,"?BROWN"?,/.test(r)), rows.join('\n'));
    await page.waitForFunction(() =>
      document.getElementById('files-output').textContent === 'MATH8.csv downloaded.');
    assert.deepEqual(page.tkErrors.filter((e) => !e.includes('404')), []);
  } finally {
    await h.cleanUp(() => h.closeBrowser(browser), () => server.stop());
  }
});
