// The page in the other engines: Debian's Firefox ESR driven by
// puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser driven by
// selenium-webdriver through WebKitWebDriver (under Xvfb). One small face
// for both, so that the scenarios are written once: scripts run in the page,
// clicks and keys as a user's, the browser's own prompt and alerts answered.
// Neither driver refuses requests for the test: the page's own content
// security policy refuses every one, and each refusal it reports is
// recorded (`refused`), as are the page's uncaught errors (`errors`).
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { Builder, By, Capabilities, Key } from 'selenium-webdriver';

import { until } from './wait.mjs';
import { kPageWatch } from './watch.mjs';

export const pageUrl = () => pathToFileURL(process.env.ONDRAVA_PAGE).href;

// Records, in the page, what went wrong and what was refused, and the
// moment (milliseconds of the page's day) the picture on the canvas was
// first presented (watch.mjs, comparing each present with the last).
const kWatch = kPageWatch + `;(() => {
  window.ondravaTest = { errors: [], refused: [] };
  ondravaWatch.compare = true;
  // Only what the page left unhandled: asked once every listener has run.
  const unhandled = (e, what) => setTimeout(() => { if (!e.defaultPrevented) ondravaTest.errors.push(String(what)); });
  addEventListener('error', (e) => unhandled(e, e.message));
  addEventListener('unhandledrejection', (e) => unhandled(e, e.reason));
  document.addEventListener('securitypolicyviolation', (e) => ondravaTest.refused.push(e.blockedURI));
})()`;

const buttonPath = (caption) => `//button[normalize-space()="${caption}"]`;

const kPanel = '.ondrava-window:not([hidden])';
const opened = (engine, ready) =>
  until(() => engine.evaluate((selector) => !!document.querySelector(selector), ready), ready);

class Firefox {
  static async launch() {
    const browser = await puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
      executablePath: process.env.ONDRAVA_FIREFOX || '/usr/bin/firefox-esr',
    });
    return new Firefox(browser);
  }

  constructor(browser) {
    this.browser = browser;
    this.name = 'Firefox';
    this.runsFirst = true;
  }

  // `ready`: what shows that the page has opened (by default the panel);
  // `init`: a script's text run in the page before its own.
  async open({ width = 1000, height = 700, scale = 1, url = pageUrl(), ready = kPanel, init = '' } = {}) {
    const page = await this.browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: scale });
    this.page = page;
    this.dialogs = [];
    this.answers = [];
    page.on('dialog', async (dialog) => {
      if (dialog.type() === 'prompt') {
        const answer = this.answers.shift();
        this.dialogs.push('prompt');
        if (answer === null || answer === undefined) await dialog.dismiss();
        else await dialog.accept(answer);
      } else {
        this.dialogs.push(dialog.message());
        await dialog.accept();
      }
    });
    await page.evaluateOnNewDocument(kWatch + ';' + init);
    await page.goto(url);
    await opened(this, ready);
  }

  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }

  async dialogsAnswered(count) { await until(() => this.dialogs.length >= count, count + ' dialogs'); }

  async click(caption) {
    const [element] = await this.page.$$('xpath/.' + buttonPath(caption));
    await element.click();
  }

  async clickAt(selector) { await (await this.page.$(selector)).click(); }

  async press(key) { await this.page.keyboard.press(key); }

  async close() {
    const watched = await this.evaluate(() => window.ondravaTest);
    await this.page.close();
    return watched;
  }

  async quit() { await this.browser.close(); }
}

// WebKitWebDriver on a port of its own, answering.
async function startWebKitDriver(port) {
  const server = spawn(process.env.ONDRAVA_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', ['--port=' + port],
                       { stdio: 'ignore' });
  const url = 'http://127.0.0.1:' + port;
  await until(async () => {
    try {
      return (await fetch(url + '/status')).ok;
    } catch {
      return false;
    }
  }, 'WebKitWebDriver');
  return { server, url };
}

// How long opening a page may take before its browser is taken for lost, and
// how often it is tried with a new driver and browser.
const kWebKitOpeningSeconds = 120;
const kWebKitOpenings = 3;

class WebKit {
  static async launch() {
    const port = 4400 + (process.pid % 500);
    const { server, url } = await startWebKitDriver(port);
    return new WebKit(server, url, port);
  }

  constructor(server, url, port) {
    this.server = server;
    this.url = url;
    this.port = port;
    this.name = 'WebKit';
    this.runsFirst = false;  // its driver runs no script before the page's own
  }

  // Under load, WebKitWebDriver has been seen to wait for ever on a
  // MiniBrowser that was gone: an opening that neither succeeds nor fails in
  // time is given up with its driver and browser, and tried again with new
  // ones. An opening that fails fails the test.
  async open(options = {}) {
    for (let attempt = 1; ; attempt++) {
      const opening = this.openOnce(options);
      let timer;
      const late = new Promise((resolve) => {
        timer = setTimeout(() => resolve(false), kWebKitOpeningSeconds * 1000);
      });
      const done = await Promise.race([opening.then(() => true), late]);
      clearTimeout(timer);
      if (done) return;
      opening.catch(() => {});  // abandoned with its browser
      if (attempt === kWebKitOpenings) {
        throw new Error('WebKit opened no page in ' + kWebKitOpeningSeconds + ' s, ' + attempt + ' times');
      }
      this.driver = null;
      this.server.kill();
      this.port += 500;
      ({ server: this.server, url: this.url } = await startWebKitDriver(this.port));
    }
  }

  async openOnce({ width = 1000, height = 700, url = pageUrl(), ready = kPanel } = {}) {
    // One session at a time: a test that failed left its own.
    if (this.driver) await this.driver.quit().catch(() => {});
    const binary = process.env.ONDRAVA_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    const capabilities = new Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
    });
    this.driver = await new Builder().usingServer(this.url).withCapabilities(capabilities).build();
    this.dialogs = [];
    this.answers = [];
    await this.driver.manage().window().setRect({ width, height });
    await this.driver.get(url);
    // The page's script has run by now; the watch sees what comes after.
    await this.driver.executeScript(kWatch);
    await opened(this, ready);
  }

  evaluate(fn, ...args) {
    return this.driver.executeScript('return (' + fn.toString() + ').apply(null, arguments);', ...args);
  }

  // A click, and the browser's prompt and alerts it brings, answered in turn
  // (those still open from before first).
  async click(caption) {
    await this.answerDialogs();
    await (await this.driver.findElement(By.xpath(buttonPath(caption)))).click();
    await this.answerDialogs();
  }

  async clickAt(selector) {
    await (await this.driver.findElement(By.css(selector))).click();
    await this.answerDialogs();
  }

  // Waits until `count` dialogs have been answered since the page opened.
  async dialogsAnswered(count) {
    await until(async () => {
      await this.answerDialogs();
      return this.dialogs.length >= count;
    }, count + ' dialogs');
  }

  async answerDialogs() {
    for (;;) {
      let alert;
      try {
        alert = await this.driver.switchTo().alert();
      } catch {
        return;
      }
      const text = await alert.getText();
      if (text.startsWith('Speichern unter')) {
        const answer = this.answers.shift();
        this.dialogs.push('prompt');
        if (answer === null || answer === undefined) {
          await alert.dismiss();
        } else {
          await alert.sendKeys(answer);
          await alert.accept();
        }
      } else {
        this.dialogs.push(text);
        await alert.accept();
      }
    }
  }

  async press(key) {
    const keys = { ArrowRight: Key.ARROW_RIGHT, PageUp: Key.PAGE_UP, Home: Key.HOME, Escape: Key.ESCAPE };
    await this.driver.actions().sendKeys(keys[key] || key).perform();
  }

  async close() {
    const watched = await this.evaluate(() => window.ondravaTest);
    await this.driver.quit();
    this.driver = null;
    return watched;
  }

  async quit() {
    if (this.driver) await this.driver.quit().catch(() => {});
    this.server.kill();
  }
}

export const kEngines = { firefox: Firefox, webkit: WebKit };
