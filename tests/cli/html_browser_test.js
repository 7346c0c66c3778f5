// Opens tintworks HTML pages in a real headless Chromium and checks what a reader gets:
// the page loads without errors, a fold section collapses on a click, and input that
// looks like markup shows as text. Talks to the browser over the DevTools pipe, so it
// needs nothing beyond node and chromium. Exits 77 (skipped) when no browser is found.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tintworks, sourceDir] = process.argv.slice(2);
const SKIPPED = 77;

function findBrowser() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {}
    }
  }
  return null;
}

/// A DevTools session over --remote-debugging-pipe: NUL-separated JSON both ways.
class Browser {
  constructor(executable, profile) {
    const flags = ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--disable-gpu',
                   '--disable-quic', '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', 'about:blank'];
    if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
    // A process group of its own, so closing ends the browser's helper processes too.
    this.process = spawn(executable, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    this.process.stderr.on('data', () => {});
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = '';
    this.process.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  waitFor(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }
  close() {
    const exited = new Promise((resolve) => {
      if (this.process.exitCode !== null || this.process.signalCode !== null) resolve();
      else this.process.once('exit', resolve);
    });
    try {
      process.kill(-this.process.pid, 'SIGKILL');
    } catch (error) {
      this.process.kill('SIGKILL');
    }
    return exited;
  }
}

let failures = 0;
let passes = 0;
function check(condition, what) {
  if (condition) {
    passes++;
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.log(`FAILED: ${what}`);
  }
}

async function main() {
  const browserPath = findBrowser();
  if (!browserPath) {
    console.log('chromium is not installed: skipped');
    process.exit(SKIPPED);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tintworks-browser-'));
  const hostile = path.join(work, 'hostile.mk');
  fs.writeFileSync(hostile,
    "all: <script>window.pwned = 1; document.title = 'pwned'</script>\n" +
    "\t@echo '<img src=x onerror=\"window.pwned = 2\">' </style></pre>\n" +
    "X = ]]> <!-- &amp; \u00e9\n");
  const makeSample = path.join(sourceDir, 'examples', 'Makefile');
  const mibSample = path.join(sourceDir, 'examples', 'TINTWORKS-EXAMPLE-MIB.mib');
  const page = path.join(work, 'page.html');
  fs.writeFileSync(page, execFileSync(tintworks, ['--format', 'html', makeSample, mibSample, hostile]));

  const browser = new Browser(browserPath, path.join(work, 'profile'));
  const timer = setTimeout(() => {
    console.log('FAILED: the browser did not answer within 60 s');
    browser.close();
    process.exit(1);
  }, 60000);
  try {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const errors = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.exceptionThrown') errors.push(JSON.stringify(message.params.exceptionDetails));
      if (message.method === 'Log.entryAdded' && message.params.entry.level === 'error')
        errors.push(message.params.entry.text);
      if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error')
        errors.push(JSON.stringify(message.params.args));
      if (message.method === 'Network.loadingFailed') errors.push(`load failed: ${message.params.errorText}`);
    });
    for (const domain of ['Page', 'Runtime', 'Log', 'Network']) await browser.send(`${domain}.enable`, {}, sessionId);
    const loaded = browser.waitFor('Page.loadEventFired', sessionId);
    await browser.send('Page.navigate', { url: `file://${page}` }, sessionId);
    await loaded;
    const evaluate = async (expression) =>
      (await browser.send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;

    check(errors.length === 0, `the page loads without errors ${errors.join('; ')}`);
    check(await evaluate("document.querySelectorAll('section.file').length") === 3, 'one section per file');
    check(await evaluate("document.querySelectorAll('script, img, iframe, object').length") === 0,
          'no element of the input became markup');
    check(await evaluate('window.pwned === undefined && document.title !== "pwned"'), 'no script of the input ran');
    const hostileText = await evaluate("document.querySelectorAll('section.file')[2].querySelector('.code').innerText");
    check(hostileText.includes("<script>window.pwned = 1; document.title = 'pwned'</script>"),
          'a <script> in the input shows as text');
    check(hostileText.includes('<img src=x onerror="window.pwned = 2">') && hostileText.includes('</style></pre>') &&
          hostileText.includes('<!-- &amp; \u00e9'), 'other markup in the input shows as text');
    check(await evaluate("document.querySelector('.line').getAttribute('data-n')") === '1', 'lines are numbered');

    const folds = await evaluate("document.querySelectorAll('details.fold').length");
    check(folds > 0, 'the samples have fold sections');
    // A real click on the first section's header line, as a reader would.
    const box = await evaluate(`(() => {
      const summary = document.querySelector('details.fold > summary');
      summary.scrollIntoView();
      const r = summary.getBoundingClientRect();
      return { x: r.left + 40, y: r.top + r.height / 2 };
    })()`);
    // Open: the section is taller than its header line and its body is visible.
    const visibleBody = "(() => { const d = document.querySelector('details.fold');" +
                        " const body = d.querySelector(':scope > .line, :scope > details');" +
                        " const tall = d.getBoundingClientRect().height > d.querySelector('summary').getBoundingClientRect().height + 1;" +
                        " return tall && body.checkVisibility(); })()";
    check(await evaluate(visibleBody), 'a section is open at first');
    for (const type of ['mousePressed', 'mouseReleased'])
      await browser.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 }, sessionId);
    check(await evaluate("document.querySelector('details.fold').open") === false, 'a click collapses the section');
    check(!(await evaluate(visibleBody)), 'a collapsed section hides its lines');
    for (const type of ['mousePressed', 'mouseReleased'])
      await browser.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 }, sessionId);
    check(await evaluate(visibleBody), 'another click opens it again');
    check(errors.length === 0, `no errors after the clicks ${errors.join('; ')}`);
  } finally {
    clearTimeout(timer);
    await browser.close();
    // The browser's helper processes may still be writing to the profile for a moment.
    try {
      fs.rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (error) {
      console.log(`note: could not remove ${work}: ${error.message}`);
    }
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAILED: ${error.stack || error}`);
  process.exit(1);
});
