// The browser build in Debian's headless Chromium: the same frames as the
// native headless game for the same input, keys and touch taps in the live
// page, a practice race, saves that survive a reload, the frame pace, the
// page at desktop and phone sizes, offline use and the download size.
//
// Environment: VARLOX_WEB_BUILD_DIR (default build-web), VARLOX_EXE (the
// native game, default build-test/varlox), CHROMIUM (default
// /usr/bin/chromium), VARLOX_WEB_SHOTS (where page screenshots go).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const root = path.resolve(import.meta.dirname, "../../..");
const buildDir = path.resolve(process.env.VARLOX_WEB_BUILD_DIR || path.join(root, "build-web"));
const nativeExe = path.resolve(process.env.VARLOX_EXE || path.join(root, "build-test/varlox"));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const shotsDir = process.env.VARLOX_WEB_SHOTS || path.join(buildDir, "test-shots");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "varlox-web-"));

// --- a static server for the build folder and the tests' input files ---

const types = {
    ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain",
};
let server = null;
let base = "";
let browser = null;
let noBrowser = "";

function serve(request, response) {
    const url = new URL(request.url, "http://localhost");
    const name = decodeURIComponent(url.pathname).replace(/^\/+/, "") || "index.html";
    const folder = name.startsWith("inputs/") ? work : buildDir;
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
}

before(async () => {
    assert.ok(fs.existsSync(path.join(buildDir, "varlox.wasm")), `no browser build in ${buildDir}`);
    fs.mkdirSync(path.join(work, "inputs"));
    server = http.createServer(serve);
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    base = `http://127.0.0.1:${server.address().port}/`;
    try {
        browser = await puppeteer.launch({
            executablePath: chromium,
            headless: true,
            // As on the desktop: sound waits for the page's first gesture.
            args: ["--no-sandbox", "--autoplay-policy=document-user-activation-required"],
        });
    } catch (e) {
        noBrowser = `Chromium cannot run here (${chromium}): ${e.message.split("\n")[0]}`;
        console.log(`# SKIP browser tests: ${noBrowser}`);
    }
});

after(async () => {
    if (browser) {
        await browser.close();
    }
    if (server) {
        server.close();
    }
    fs.rmSync(work, { recursive: true, force: true });
});

async function newPage(viewport = { width: 800, height: 700 }) {
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.log(`# page error: ${e.message}`));
    await page.setViewport(viewport);
    return page;
}

// --- frames: native PNG screenshots against the canvas ---

// The 8-bit RGB, non-interlaced PNGs the native harness writes.
function decodePng(bytes) {
    assert.equal(bytes.toString("latin1", 1, 4), "PNG");
    let offset = 8;
    let width = 0;
    let height = 0;
    const idat = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString("latin1", offset + 4, offset + 8);
        const data = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            assert.deepEqual([data[8], data[9], data[12]], [8, 2, 0], "8-bit RGB, not interlaced");
        } else if (type === "IDAT") {
            idat.push(data);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * 3;
    const rgb = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= 3 ? rgb[y * stride + i - 3] : 0;
            const b = y > 0 ? rgb[(y - 1) * stride + i] : 0;
            const c = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
            const p = a + b - c;
            const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
            rgb[y * stride + i] = (line[i] + predictor) & 255;
        }
    }
    return { width, height, rgb };
}

function runNative({ name, device, input, ticks, shots }) {
    const folder = fs.mkdtempSync(path.join(work, `${name}-`));
    fs.writeFileSync(path.join(folder, "in.txt"), input);
    const args = ["--headless", "--device", device, "--ticks", String(ticks), "--game-dir", folder,
                  "--input", path.join(folder, "in.txt")];
    for (const tick of shots) {
        args.push("--shot", `${tick}:${path.join(folder, `${tick}.png`)}`);
    }
    const run = spawnSync(nativeExe, args, { encoding: "utf8" });
    assert.equal(run.status, 0, `native run failed: ${run.stderr}`);
    return Object.fromEntries(shots.map((tick) =>
        [tick, decodePng(fs.readFileSync(path.join(folder, `${tick}.png`)))]));
}

async function runWeb({ name, device, input, ticks, shots }) {
    fs.writeFileSync(path.join(work, "inputs", `${name}.txt`), input);
    const page = await newPage();
    await page.goto(`${base}index.html?test&device=${device}&ticks=${ticks}&input=inputs/${name}.txt` +
                    `&shots=${shots.join(",")}`);
    await page.waitForFunction(() => window.Module && Module.varlox.ended, { timeout: 120000 });
    const result = await page.evaluate(() => ({ ended: Module.varlox.ended, shots: Module.varlox.shots }));
    await page.close();
    assert.deepEqual(result.ended, { code: 0, why: "" });
    return Object.fromEntries(shots.map((tick) => {
        const shot = result.shots[tick];
        assert.ok(shot, `the page kept no canvas at tick ${tick}`);
        return [tick, { width: shot.width, height: shot.height, rgb: Buffer.from(shot.rgb, "base64") }];
    }));
}

// Practice, Normal race, Race now!, the seven keys asked for in a fresh game
// (A to G), the throttle (F) held, and Exit to menu (E) at the end.
const raceInput = "3 press A\n6 press A\n9 press A\n12 press vk:65\n14 press vk:66\n" +
    "16 press vk:67\n18 press vk:68\n20 press vk:69\n22 press vk:70\n24 press vk:71\n" +
    "30 down vk:70\n60 down vk:65\n75 up vk:65\n120 down vk:66\n150 up vk:66\n280 press vk:69\n";
// Every layout the page's ?device= offers: the menus and a race through the
// keys, which every layout shares; the taps only where their places are known.
const frameCases = [
    { name: "menus", device: "240x320", ticks: 80, shots: [1, 2, 15, 30, 45, 80],
      input: "5 press Down\n10 press Down\n20 tap 120 82\n35 press Down\n40 press B\n60 tap 120 148\n" },
    { name: "race", device: "240x320", ticks: 290, shots: [10, 16, 40, 100, 140, 200, 279, 290],
      input: raceInput },
    ...["176x220", "240x240", "raw", "240x320-rotated"].map((device) => (
        { name: `race-${device}`, device, ticks: 200, shots: [2, 16, 40, 140, 200], input: raceInput })),
];

test("the browser build shows the native headless game's frames, byte for byte", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    for (const c of frameCases) {
        const native = runNative(c);
        const web = await runWeb(c);
        for (const tick of c.shots) {
            const a = native[tick];
            const b = web[tick];
            assert.deepEqual([b.width, b.height], [a.width, a.height], `${c.name} tick ${tick}: size`);
            assert.equal(b.rgb.length, a.width * a.height * 3, `${c.name} tick ${tick}: canvas bytes`);
            assert.equal(a.rgb.length, b.rgb.length, `${c.name} tick ${tick}: PNG bytes`);
            let differing = 0;
            let first = -1;
            for (let i = 0; i < a.rgb.length; i += 3) {
                if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
                    differing += 1;
                    first = first < 0 ? i / 3 : first;
                }
            }
            const where = `first at x ${first % a.width}, y ${Math.floor(first / a.width)}`;
            assert.equal(differing, 0, `${c.name} tick ${tick}: ${differing} pixels differ, ${where}`);
        }
        const size = `${native[c.shots[0]].width}x${native[c.shots[0]].height}`;
        console.log(`# ${c.name} (${c.device}, ${size}): ${c.shots.length} frames identical ` +
                    `(ticks ${c.shots.join(", ")})`);
    }
});

// --- the live page ---

async function state(page) {
    return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._webState())));
}
async function waitState(page, what, test, timeout = 20000) {
    const start = Date.now();
    let last = null;
    while (Date.now() - start < timeout) {
        last = await state(page).catch(() => null);
        if (last && test(last)) {
            return last;
        }
        await new Promise((r) => setTimeout(r, 50));
    }
    assert.fail(`waited ${timeout} ms for ${what}; last state: ${JSON.stringify(last)}`);
}
async function waitTicks(page, n) {
    const from = (await state(page)).tick;
    await waitState(page, `${n} ticks`, (s) => s.tick >= from + n);
}
async function waitForMenu(page) {
    await page.waitForFunction(() => window.Module && Module._webState && Module.varlox.framesShown > 0,
                               { timeout: 30000 });
    // The intro runs inside the first tick; the menu follows.
    await waitState(page, "the main menu", (s) => s.tick >= 3 && s.inMenus === 1 && s.menuPage === 0);
    await waitTicks(page, 25); // the buttons' slide-in
}
// A tap with the touch screen on a device pixel of the picture.
async function tap(page, x, y) {
    const box = await page.$eval("#screen", (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, w: e.width, h: e.height };
    });
    await page.touchscreen.tap(box.left + ((x + 0.5) * box.width) / box.w,
                               box.top + ((y + 0.5) * box.height) / box.h);
}
// Menu rows on the 240x320 layout: plates 140 wide from y 70, 33 apart.
const rowCentre = (j) => ({ x: 120, y: 82 + 33 * j });
async function tapRow(page, j, what, test) {
    await tap(page, rowCentre(j).x, rowCentre(j).y);
    const s = await waitState(page, what, test);
    await waitTicks(page, 25);
    return s;
}
async function press(page, code) {
    await page.keyboard.press(code);
    await waitTicks(page, 2);
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

test("the live page: taps and keys pick items, a practice race, saves kept across a reload",
     async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage(phone);
    await page.goto(`${base}index.html`);
    await waitForMenu(page);

    // Touch taps and keys on the menus.
    await tapRow(page, 0, "Practice by a tap", (s) => s.menuPage === 1);
    await press(page, "ArrowDown");
    assert.equal((await state(page)).menuCursor, 1, "Down moves the cursor");
    await press(page, "ArrowUp");
    assert.equal((await state(page)).menuCursor, 0, "Up moves it back");
    await page.keyboard.press("F1"); // the handheld's A key: Normal race
    await waitState(page, "the track choice by F1", (s) => s.menuPage === 51);
    await waitTicks(page, 25);
    await page.keyboard.press("Enter"); // the action key: Race now!
    await waitState(page, "the key capture", (s) => s.captureKeys === 1);

    // The seven race keys, bound by pressing them: Alt for the left key, held
    // while P is pressed, which binds nothing (P is the desktop's, with Alt
    // too), then B..G; then the race runs.
    await page.keyboard.down("Alt");
    await waitTicks(page, 2);
    await press(page, "KeyP");
    await page.keyboard.up("Alt");
    for (const key of ["KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG"]) {
        await press(page, key);
    }
    const bound = await waitState(page, "the race", (s) => s.captureKeys === 0 && s.inMenus === 0);
    assert.deepEqual(bound.keyBindings, [18, 66, 67, 68, 69, 70, 71]);
    await page.keyboard.down("KeyF");
    const racing = await waitState(page, "the ship moving", (s) => s.race.raceStarted === 1 &&
                                   s.race.playerDistance > 20, 30000);
    assert.equal(racing.inMenus, 0);

    // Esc and P each pause the race and take it up again. While paused, with
    // the throttle still held, the game's clock stands still and no ship moves.
    fs.mkdirSync(shotsDir, { recursive: true });
    for (const key of ["Escape", "KeyP"]) {
        await page.keyboard.press(key);
        const paused = await waitState(page, `the pause by ${key}`, (s) => s.racePaused === 1);
        // The page can look while the pause's own frame is shown, before the
        // game asks for its next message and reads the clock at the pause's
        // moment; the clock stands still from that reading on.
        const held = await waitState(page, `the first tick paused by ${key}`,
                                     (s) => s.racePaused === 1 && s.tick > paused.tick);
        const ships = (s) => [s.race.playerDistance, s.race.rivalDistance];
        assert.deepEqual(ships(held), ships(paused), `no ship moves as the pause begins (${key})`);
        await new Promise((r) => setTimeout(r, 700));
        const still = await state(page);
        const frozen = (s) => [s.racePaused, s.clock, ...ships(s)];
        assert.ok(still.tick > held.tick, "the page's ticks go on");
        assert.deepEqual(frozen(still), frozen(held), `nothing moves while paused (${key})`);
        const canvas = await page.$("#screen");
        await canvas.screenshot({ path: path.join(shotsDir, `paused-${key}.png`) });
        await page.keyboard.press(key);
        await waitState(page, `the race again after ${key}`,
                        (s) => s.racePaused === 0 && s.race.playerDistance > paused.race.playerDistance);
    }
    await page.keyboard.up("KeyF");
    const sound = await page.evaluate(() => Module.varlox.sound());
    console.log(`# sound up to the end of the race: ${sound.pulls} blocks, ${sound.audible} audible, ` +
                `${sound.late} late`);
    await press(page, "KeyE");
    await waitState(page, "the practice menu after the race", (s) => s.inMenus === 1 && s.menuPage === 1);
    await waitTicks(page, 25);

    // Back to the main menu, Settings and back (a settings save), then Exit
    // (career and settings saved).
    // The race itself was kept as replays/last.vrp when it ended.
    const afterRace = await page.evaluate(() => ({
        saves: Module.varlox.saves, race: localStorage.getItem("varlox/replays/last.vrp") }));
    assert.ok(afterRace.race, "the race kept as replays/last.vrp in the page's storage");
    await tapRow(page, 4, "the main menu", (s) => s.menuPage === 0);
    await tapRow(page, 2, "the settings", (s) => s.menuPage === 4);
    await tapRow(page, 4, "the main menu again", (s) => s.menuPage === 0);
    const settingsSaved = await page.evaluate(() => ({
        saves: Module.varlox.saves, settings: localStorage.getItem("varlox/settings.ini") }));
    assert.equal(settingsSaved.saves - afterRace.saves, 1, "leaving the settings saves them at once");
    assert.ok(settingsSaved.settings, "settings.ini kept in the page's storage");
    const before = await state(page);
    await tap(page, rowCentre(4).x, rowCentre(4).y);
    await page.waitForFunction(() => Module.varlox.ended, { timeout: 20000 });
    const kept = await page.evaluate(() => ({
        career: localStorage.getItem("varlox/career.dat"),
        settings: localStorage.getItem("varlox/settings.ini"),
        ended: Module.varlox.ended,
    }));
    assert.deepEqual(kept.ended, { code: 0, why: "" });
    assert.ok(kept.career && kept.settings, "Exit keeps career.dat and settings.ini");

    await page.reload();
    await waitForMenu(page);
    const after = await state(page);
    for (const key of ["keyBindings", "careerRace", "shipsUnlocked", "shipIndex", "careerBoosts",
                       "careerMissiles", "difficulty", "soundVolume", "musicVolume", "distanceRecord"]) {
        assert.deepEqual(after[key], before[key], `${key} after the reload`);
    }
    const stored = await page.evaluate(() => ({
        career: localStorage.getItem("varlox/career.dat"),
        settings: localStorage.getItem("varlox/settings.ini"),
    }));
    assert.deepEqual(stored, { career: kept.career, settings: kept.settings });
    await page.close();
});

test("kept saves come back to the save folder and its folders, and nowhere else", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage();
    await page.goto(`${base}index.html?test&ticks=1`); // the origin's storage, no game kept
    const stored = {
        "replays/last.vrp": "a replay", // a folder of the save folder
        "notes.txt": "plain",
        "../escape.txt": "climbs out",
        "replays/../../escape2.txt": "climbs out",
        "a/b/deep.txt": "too deep",
        "/rooted.txt": "empty folder part",
        "replays/": "no file name",
    };
    await page.evaluate((stored) => {
        localStorage.clear();
        for (const [name, text] of Object.entries(stored)) {
            localStorage.setItem(`varlox/${name}`, btoa(text));
        }
    }, stored);
    await page.goto(`${base}index.html`);
    await waitForMenu(page);
    const found = await page.evaluate(() => {
        const read = (p) => Module.FS.analyzePath(p).exists ? Module.FS.readFile(p, { encoding: "utf8" }) : null;
        const files = {};
        for (const p of ["/game/replays/last.vrp", "/game/notes.txt", "/escape.txt", "/game/escape.txt",
                         "/escape2.txt", "/game/a/b/deep.txt", "/game/a", "/rooted.txt", "/game/rooted.txt"]) {
            files[p] = Module.FS.analyzePath(p).exists ? (Module.FS.isDir(Module.FS.stat(p).mode) ? "folder" : read(p)) : null;
        }
        localStorage.clear();
        return files;
    });
    await page.close();
    assert.deepEqual(found, {
        "/game/replays/last.vrp": "a replay", "/game/notes.txt": "plain", "/escape.txt": null,
        "/game/escape.txt": null, "/escape2.txt": null, "/game/a/b/deep.txt": null, "/game/a": null,
        "/rooted.txt": null, "/game/rooted.txt": null,
    });
});

// A settings.ini with the keyboard's race keys bound, so a race needs no capture.
function boundKeysSettings() {
    const file = Buffer.alloc(50 * 40);
    const keys = { 1: 0x25, 2: 0x27, 3: 0x42, 4: 0x1b, 5: 0x46, 18: 0x26, 19: 0x28 };
    for (let i = 0; i < 50; ++i) {
        file[i * 40] = i;
        file.writeInt32LE(keys[i] || 0, i * 40 + 4);
    }
    return file.toString("base64");
}

// Stands in for navigator.getGamepads: pads the test plugs in, presses and
// unplugs; their rumbles are kept.
function fakeGamepads() {
    const slots = [null, null, null, null];
    window.fakePads = {
        rumbles: [],
        plug(index) {
            slots[index] = {
                id: `Fake pad ${index}`, index, mapping: "standard", connected: true, timestamp: 0,
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
                axes: [0, 0, 0, 0],
                vibrationActuator: {
                    type: "dual-rumble",
                    playEffect: (type, params) => {
                        window.fakePads.rumbles.push({ index, type, ...params });
                        return Promise.resolve("complete");
                    },
                },
            };
        },
        unplug(index) {
            slots[index] = null;
        },
        button(index, button, value) {
            slots[index].buttons[button] = { pressed: value > 0.5, touched: value > 0, value };
        },
        axis(index, axis, value) {
            slots[index].axes[axis] = value;
        },
    };
    Navigator.prototype.getGamepads = () => slots.slice();
}

test("a gamepad through the Gamepad API: the pad layer's menu keys, race actions, steering, rumble",
     async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage();
    await page.evaluateOnNewDocument(fakeGamepads);
    await page.goto(`${base}index.html?test&ticks=1`); // the origin's storage, no game kept
    await page.evaluate((settings) => {
        localStorage.clear();
        localStorage.setItem("varlox/settings.ini", settings);
    }, boundKeysSettings());
    await page.goto(`${base}index.html`);
    await page.evaluate(() => fakePads.plug(0));
    await waitForMenu(page);

    const pad = (how, ...args) => page.evaluate((how, args) => fakePads[how](...args), how, args);
    const A = 0, B = 1, Back = 8, Start = 9, DpUp = 12, DpDown = 13, DpLeft = 14, RightTrigger = 7;
    const LeftX = 0, LeftY = 1;
    // Each step: what the pad does, then the state it must lead to. The page
    // reads the pads once a display frame: a press and its release each stay
    // for two ticks, so that no change falls between two readings.
    const press = (button) => async () => {
        await pad("button", 0, button, 1);
        await waitTicks(page, 2);
        await pad("button", 0, button, 0);
        await waitTicks(page, 2);
    };
    const push = (axis, value) => async () => {
        await pad("axis", 0, axis, value);
        await waitTicks(page, 2);
        await pad("axis", 0, axis, 0);
        await waitTicks(page, 2);
    };
    const menuSteps = [
        { what: "d-pad down moves the cursor", act: press(DpDown), until: (s) => s.menuCursor === 1 },
        { what: "d-pad up moves it back", act: press(DpUp), until: (s) => s.menuCursor === 0 },
        { what: "the stick down moves it", act: push(LeftY, 1), until: (s) => s.menuCursor === 1 },
        { what: "the stick up moves it back", act: push(LeftY, -1), until: (s) => s.menuCursor === 0 },
        { what: "A activates Practice", act: press(A), until: (s) => s.menuPage === 1 },
        { what: "B goes back", act: press(B), until: (s) => s.menuPage === 0 },
        { what: "A again: Practice", act: press(A), until: (s) => s.menuPage === 1 },
        { what: "A: Normal race", act: press(A), until: (s) => s.menuPage === 51 },
        { what: "Start: Race now!", act: press(Start), until: (s) => s.inMenus === 0 },
    ];
    for (const step of menuSteps) {
        await step.act();
        await waitState(page, step.what, step.until);
        await waitTicks(page, 25);
    }
    await waitState(page, "the start of the race", (s) => s.race.raceStarted === 1, 30000);

    // In the race: the right trigger (analogue, pulled most of the way) is
    // the throttle, the d-pad and the stick steer, Start pauses, Back leaves.
    await pad("button", 0, RightTrigger, 0.8);
    const moving = await waitState(page, "the throttle by the trigger", (s) => s.race.playerDistance > 20);
    const held = [
        { what: "d-pad left", on: () => pad("button", 0, DpLeft, 1), off: () => pad("button", 0, DpLeft, 0),
          flags: [1, 0] },
        { what: "the stick fully right", on: () => pad("axis", 0, LeftX, 1), off: () => pad("axis", 0, LeftX, 0),
          flags: [0, 1] },
        { what: "the stick in its dead zone", on: () => pad("axis", 0, LeftX, 0.2),
          off: () => pad("axis", 0, LeftX, 0), flags: [0, 0] },
    ];
    const flags = (s) => [s.race.turnLeftHeld, s.race.turnRightHeld];
    for (const h of held) {
        await h.on();
        await waitTicks(page, 4);
        assert.deepEqual(flags(await state(page)), h.flags, `${h.what}: turn flags held`);
        await h.off();
        await waitState(page, `${h.what} let go`, (s) => flags(s).every((f) => f === 0));
    }
    // Hard right at speed meets the wall: the driving pad rumbles.
    await pad("axis", 0, LeftX, 1);
    await page.waitForFunction(() => fakePads.rumbles.length > 0, { timeout: 15000 })
        .catch(() => assert.fail("no rumble after steering into the wall"));
    await pad("axis", 0, LeftX, 0);
    const rumble = await page.evaluate(() => fakePads.rumbles[0]);
    assert.equal(rumble.index, 0);
    assert.equal(rumble.type, "dual-rumble");
    assert.ok(rumble.duration > 0 && rumble.strongMagnitude > 0 && rumble.strongMagnitude <= 1 &&
              rumble.weakMagnitude >= rumble.strongMagnitude && rumble.weakMagnitude <= 1,
              JSON.stringify(rumble));

    await press(Start)();
    await waitState(page, "the pause by Start", (s) => s.racePaused === 1);
    await press(Start)();
    await waitState(page, "the race again by Start", (s) => s.racePaused === 0);

    // Unplugged with the d-pad held: the pad layer lets go of what it held.
    await pad("button", 0, DpLeft, 1);
    await waitState(page, "d-pad left held", (s) => s.race.turnLeftHeld === 1);
    await pad("unplug", 0);
    await waitState(page, "the release on unplugging", (s) => s.race.turnLeftHeld === 0);
    await pad("plug", 0);
    await pad("button", 0, RightTrigger, 0);
    await press(Back)();
    await waitState(page, "Back leaves the race", (s) => s.inMenus === 1);
    assert.ok(moving.race.playerDistance > 20);
    await page.evaluate(() => localStorage.clear());
    await page.close();
});

test("the live page keeps the handheld's pace of 30 frames a second", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage();
    await page.goto(`${base}index.html`);
    await waitForMenu(page);
    const measured = await page.evaluate(() => new Promise((resolve) => {
        const frames = Module.varlox.framesShown;
        const start = performance.now();
        setTimeout(() => resolve((Module.varlox.framesShown - frames) * 1000 / (performance.now() - start)),
                   4000);
    }));
    console.log(`# frame pace: ${measured.toFixed(1)} frames a second`);
    assert.ok(measured >= 28 && measured <= 31, `${measured.toFixed(1)} frames a second`);
    await page.close();
});

test("sound starts on the first gesture and the menu music reaches the speakers", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage();
    await page.goto(`${base}index.html`);
    await waitForMenu(page);
    const sound = () => page.evaluate(() => Module.varlox.sound());
    // Whether this browser lets sound start before a gesture is its own
    // policy (a navigation by the test counts as one); the page must start
    // it on the next gesture either way. So the test holds it, as a browser
    // would, and the mixer must then not be pulled.
    console.log(`# sound before any gesture: ${(await sound()).state}`);
    await page.evaluate(() => Module.varlox.suspendSound());
    const held = await sound();
    await new Promise((r) => setTimeout(r, 500));
    const stillHeld = await sound();
    assert.equal(stillHeld.state, "suspended");
    assert.ok(stillHeld.pulls - held.pulls <= 1, "no mixing while the sound is held");
    // A click on the help line: a gesture the game itself never sees.
    await page.click("#help");
    await page.waitForFunction(() => Module.varlox.sound().state === "running", { timeout: 10000 });
    const from = await sound();
    const seconds = 3;
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const to = await sound();
    const pulls = to.pulls - from.pulls;
    const audible = to.audible - from.audible;
    const expected = (seconds * to.rate) / 1024;
    console.log(`# sound: ${pulls} blocks of 1024 in ${seconds} s (${expected.toFixed(0)} due), ` +
                `${audible} audible, ${to.late - from.late} late, peak ${to.peak.toFixed(3)}`);
    assert.equal(to.rate, 22050, "the context runs at the mixer's rate");
    assert.ok(pulls >= expected / 2, `the mixer keeps up: ${pulls} blocks`);
    assert.ok(audible >= pulls / 2 && to.peak > 0.01, "the music is audible");
    assert.equal((await state(page)).menuPage, 0, "the click reached no menu item");
    await page.close();
});

test("fullscreen from the button, F11 and Alt+Enter", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage({ width: 1280, height: 800 });
    await page.goto(`${base}index.html`);
    await waitForMenu(page);
    const altEnter = async (p) => {
        await p.keyboard.down("Alt");
        await p.keyboard.press("Enter");
        await p.keyboard.up("Alt");
    };
    const steps = [
        { how: "the button", act: (p) => p.click("#fullscreen"), full: true },
        { how: "F11", act: (p) => p.keyboard.press("F11"), full: false },
        { how: "F11", act: (p) => p.keyboard.press("F11"), full: true },
        { how: "Alt+Enter", act: altEnter, full: false },
        { how: "Alt+Enter", act: altEnter, full: true },
    ];
    fs.mkdirSync(shotsDir, { recursive: true });
    for (const [i, step] of steps.entries()) {
        await step.act(page);
        await page.waitForFunction((full) => (document.fullscreenElement !== null) === full,
                                   { timeout: 5000 }, step.full)
            .catch(() => assert.fail(`${step.how} (step ${i + 1}) should make fullscreen ${step.full}`));
        const bar = await page.$eval("#bar", (e) => getComputedStyle(e).display);
        assert.equal(bar === "none", step.full, `${step.how}: the bar is hidden only in fullscreen`);
        if (i === 0) {
            await page.screenshot({ path: path.join(shotsDir, "fullscreen.png") });
        }
    }
    const s = await state(page);
    assert.deepEqual([s.menuPage, s.inMenus], [0, 1], "the game saw none of it");
    await page.close();
});

test("the manifest's icons load at the sizes it states", async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    const page = await newPage();
    await page.goto(`${base}index.html?test&ticks=1`);
    const icons = await page.evaluate(async () => {
        const manifest = await (await fetch("manifest.webmanifest")).json();
        return Promise.all(manifest.icons.map(async (icon) => {
            const image = new Image();
            image.src = icon.src;
            await image.decode();
            return { ...icon, width: image.naturalWidth, height: image.naturalHeight };
        }));
    });
    await page.close();
    const pngs = icons.filter((i) => i.type === "image/png").map((i) => i.sizes).sort();
    assert.deepEqual(pngs, ["192x192", "512x512"], "PNG icons of 192 and 512 pixels");
    for (const icon of icons) {
        assert.ok(icon.width > 0, `${icon.src} decodes`);
        if (icon.sizes !== "any") {
            assert.equal(`${icon.width}x${icon.height}`, icon.sizes, icon.src);
        }
    }
});

test("the page fits desktop and phone screens with whole-number scaling, and works offline",
     async (t) => {
    if (noBrowser) {
        t.skip(noBrowser);
        return;
    }
    fs.mkdirSync(shotsDir, { recursive: true });
    const sizes = [
        { name: "desktop", viewport: { width: 1280, height: 800 }, scale: 2 },
        { name: "phone", viewport: phone, scale: 4 },
        { name: "phone-landscape", viewport: { ...phone, width: 844, height: 390 }, scale: 3 },
    ];
    for (const size of sizes) {
        const page = await newPage(size.viewport);
        await page.goto(`${base}index.html`);
        await waitForMenu(page);
        const box = await page.$eval("#screen", (e) => {
            const r = e.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
                     height: r.height, ratio: devicePixelRatio, innerWidth, innerHeight };
        });
        const device = [Math.round(box.width * box.ratio), Math.round(box.height * box.ratio)];
        assert.deepEqual(device, [240 * size.scale, 320 * size.scale], `${size.name}: the picture's pixels`);
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.innerWidth &&
                  box.bottom <= box.innerHeight, `${size.name}: the picture fits`);
        await page.screenshot({ path: path.join(shotsDir, `${size.name}.png`) });
        if (size.name === "desktop") {
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.setOfflineMode(true);
            await page.reload();
            await waitForMenu(page);
            await page.setOfflineMode(false);
        }
        await page.close();
    }
});

test("the download is under 3 MB compressed", () => {
    const files = ["index.html", "page.js", "sw.js", "manifest.webmanifest", "icon.svg",
                   "icon-192.png", "icon-512.png", "varlox.js", "varlox.wasm", "varlox.data"];
    let total = 0;
    for (const file of files) {
        total += zlib.gzipSync(fs.readFileSync(path.join(buildDir, file)), { level: 9 }).length;
    }
    console.log(`# download: ${(total / 1e6).toFixed(2)} MB compressed (gzip -9)`);
    assert.ok(total < 3e6, `${total} bytes`);
});
