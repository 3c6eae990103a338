// The page's half of the browser backend (platform/web.cpp): the canvas and
// its whole-number scaling, key, pointer and gamepad events queued for the
// game, Web Audio pulling from the game's mixer, fullscreen, the saves kept
// in localStorage, and the hooks the browser tests read.
"use strict";

(function () {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", { alpha: false });
    const stage = document.getElementById("stage");
    const status = document.getElementById("status");
    const params = new URLSearchParams(location.search);
    const savePrefix = "varlox/";
    const shotTicks = new Set((params.get("shots") || "").split(",").filter(Boolean).map(Number));

    // Event kinds, as platform/web.cpp reads them.
    const KeyDown = 1, KeyUp = 2, StylusDown = 3, StylusMove = 4, StylusUp = 5;
    const PadDown = 6, PadUp = 7, PadAxis = 8, PadConnect = 9, PadRemove = 10;
    const ModCtrl = 1, ModAlt = 2;

    const events = [];
    let audio = null;
    let framesShown = 0;
    // What the audio callback has handed to the speakers, for the tests: the
    // blocks pulled, those with audible sound, the loudest sample, and the
    // blocks made too late for their turn (heard as a gap).
    const sound = { pulls: 0, audible: 0, peak: 0, late: 0 };

    // The largest whole-number scale of the picture in device pixels that fits
    // the stage; below 1x the picture shrinks to fit.
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const width = stage.clientWidth * ratio;
        const height = stage.clientHeight * ratio;
        let scale = Math.min(width / canvas.width, height / canvas.height);
        scale = scale >= 1 ? Math.floor(scale) : scale;
        canvas.style.width = (canvas.width * scale) / ratio + "px";
        canvas.style.height = (canvas.height * scale) / ratio + "px";
    }
    window.addEventListener("resize", fit);
    document.addEventListener("fullscreenchange", fit);

    function stylusPosition(e) {
        const rect = canvas.getBoundingClientRect();
        return {
            x: Math.floor(((e.clientX - rect.left) * canvas.width) / rect.width),
            y: Math.floor(((e.clientY - rect.top) * canvas.height) / rect.height),
        };
    }

    // The stylus: the left mouse button or the first finger; more fingers
    // are ignored until the first one lifts.
    let stylusId = null;
    canvas.addEventListener("pointerdown", (e) => {
        if (stylusId !== null || !e.isPrimary || (e.pointerType === "mouse" && e.button !== 0)) {
            return;
        }
        e.preventDefault();
        stylusId = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        events.push({ kind: StylusDown, ...stylusPosition(e) });
    });
    canvas.addEventListener("pointermove", (e) => {
        if (e.pointerId === stylusId) {
            events.push({ kind: StylusMove, ...stylusPosition(e) });
        }
    });
    function stylusUp(e) {
        if (e.pointerId === stylusId) {
            stylusId = null;
            events.push({ kind: StylusUp, ...stylusPosition(e) });
        }
    }
    canvas.addEventListener("pointerup", stylusUp);
    canvas.addEventListener("pointercancel", stylusUp);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    // Any tap or click on the page counts as the gesture that lets sound start.
    document.addEventListener("pointerdown", () => startAudio());

    function modifiers(e) {
        return (e.ctrlKey || e.metaKey ? ModCtrl : 0) | (e.altKey ? ModAlt : 0);
    }
    // Keys the browser keeps: reload, developer tools, and its own shortcuts
    // other than the game's Ctrl+A and Ctrl+Q.
    function browserKeeps(e) {
        if (e.code === "F5" || e.code === "F12") {
            return true;
        }
        return (e.ctrlKey || e.metaKey) && e.code !== "KeyA" && e.code !== "KeyQ";
    }
    window.addEventListener("keydown", (e) => {
        startAudio();
        if (browserKeeps(e)) {
            return;
        }
        e.preventDefault();
        // Held keys do not repeat: a repeat would count as a stray key in a race.
        if (!e.repeat) {
            events.push({ kind: KeyDown, name: e.code, mods: modifiers(e) });
        }
    });
    window.addEventListener("keyup", (e) => {
        if (!browserKeeps(e)) {
            e.preventDefault();
            events.push({ kind: KeyUp, name: e.code, mods: modifiers(e) });
        }
    });

    // Gamepads with the standard mapping, polled once a display frame; every
    // change goes to the game's pad layer as the desktop's SDL events do: a
    // pad plugged in or out, a button, an axis (-32768..32767, the triggers
    // 0..32767 as SDL's trigger axes 4 and 5).
    const pads = new Map(); // index: what the game last heard of that pad
    const axisValue = (v) => Math.max(-32768, Math.min(32767, Math.round(v * 32768)));
    function pollPads() {
        const present = new Set();
        for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
            if (!pad || !pad.connected || pad.mapping !== "standard") {
                continue;
            }
            present.add(pad.index);
            let heard = pads.get(pad.index);
            if (!heard) {
                heard = { buttons: [], axes: [] };
                pads.set(pad.index, heard);
                events.push({ kind: PadConnect, x: pad.index });
            }
            pad.buttons.forEach((b, i) => {
                if (i === 6 || i === 7) {
                    const value = axisValue(b.value);
                    if (value !== (heard.buttons[i] || 0)) {
                        heard.buttons[i] = value;
                        events.push({ kind: PadAxis, x: pad.index, y: i - 2, value });
                    }
                } else if (b.pressed !== !!heard.buttons[i]) {
                    heard.buttons[i] = b.pressed;
                    events.push({ kind: b.pressed ? PadDown : PadUp, x: pad.index, y: i });
                    if (b.pressed) {
                        startAudio();
                    }
                }
            });
            pad.axes.slice(0, 4).forEach((a, i) => {
                const value = axisValue(a);
                if (value !== (heard.axes[i] || 0)) {
                    heard.axes[i] = value;
                    events.push({ kind: PadAxis, x: pad.index, y: i, value });
                }
            });
        }
        for (const index of [...pads.keys()]) {
            if (!present.has(index)) {
                pads.delete(index);
                events.push({ kind: PadRemove, x: index });
            }
        }
    }
    function rumble(index, strength, ms) {
        const pad = [...(navigator.getGamepads ? navigator.getGamepads() : [])]
            .find((p) => p && p.index === index);
        const motors = pad && pad.vibrationActuator;
        if (motors && motors.playEffect) {
            // The heavy motor follows the strength, the light one a little ahead.
            motors.playEffect("dual-rumble", { duration: ms, strongMagnitude: strength / 100,
                                               weakMagnitude: Math.min(100, strength + 20) / 100 })
                .catch(() => {});
        }
    }

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (document.documentElement.requestFullscreen) {
            document.documentElement.requestFullscreen().catch(() => {});
        }
    }
    document.getElementById("fullscreen").addEventListener("click", (e) => {
        startAudio();
        e.currentTarget.blur();
        toggleFullscreen();
    });

    // Browsers start sound only after a gesture on the page.
    function startAudio() {
        if (audio && audio.state === "suspended") {
            audio.resume();
        }
    }
    function openAudio(rate) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return false;
        }
        try {
            audio = new Context({ sampleRate: rate });
        } catch (e) {
            return false;
        }
        const block = 1024;
        const node = audio.createScriptProcessor(block, 0, 1);
        const buffer = Module._malloc(block * 4);
        node.onaudioprocess = (e) => {
            const out = e.outputBuffer.getChannelData(0);
            Module._webMix(buffer, out.length);
            out.set(Module.HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
            let energy = 0;
            let peak = 0;
            for (const v of out) {
                energy += v * v;
                peak = Math.max(peak, Math.abs(v));
            }
            sound.pulls += 1;
            sound.late += e.playbackTime < audio.currentTime ? 1 : 0;
            // Above -60 dB RMS: more than rounding noise.
            sound.audible += Math.sqrt(energy / out.length) > 1e-3 ? 1 : 0;
            sound.peak = Math.max(sound.peak, peak);
        };
        node.connect(audio.destination);
        return true;
    }

    let nudge = null;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => nudge && nudge();

    const varlox = {
        events,
        get framesShown() {
            return framesShown;
        },
        saves: 0,
        shots: {},
        lastTick: 0,
        ended: null,

        nextFrame() {
            return new Promise((resolve) =>
                requestAnimationFrame(() => {
                    pollPads();
                    resolve();
                })
            );
        },
        // Back to the page at once, without a display frame's wait.
        yieldNow() {
            return new Promise((resolve) => {
                nudge = resolve;
                channel.port2.postMessage(0);
            });
        },
        showFrame(rgba, width, height) {
            if (canvas.width !== width || canvas.height !== height) {
                canvas.width = width;
                canvas.height = height;
                fit();
            }
            const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
            context.putImageData(new ImageData(pixels, width, height), 0, 0);
            if (framesShown++ === 0) {
                status.textContent = "";
            }
        },
        tickEnded(tick) {
            varlox.lastTick = tick;
            if (shotTicks.has(tick)) {
                const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
                let text = "";
                for (let i = 0; i < data.length; i += 4) {
                    text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
                }
                varlox.shots[tick] = { width: canvas.width, height: canvas.height, rgb: btoa(text) };
            }
        },
        gameEnded(code, why) {
            varlox.ended = { code, why };
            status.textContent = why ? "Varlox: " + why : "Varlox has ended. Reload the page to play again.";
        },
        openAudio,
        closeAudio() {
            if (audio) {
                audio.close();
                audio = null;
            }
        },
        toggleFullscreen,
        rumble,
        sound() {
            return { state: audio ? audio.state : "none", rate: audio ? audio.sampleRate : 0, ...sound };
        },
        // The tests hold the sound as a browser does before the first gesture.
        suspendSound() {
            return audio ? audio.suspend() : Promise.resolve();
        },
        showAbout(text) {
            window.alert(text);
        },

        saveNames() {
            const names = [];
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (key.startsWith(savePrefix)) {
                    names.push(key.slice(savePrefix.length));
                }
            }
            return names;
        },
        restoreSave(name, path) {
            try {
                const text = atob(localStorage.getItem(savePrefix + name) || "");
                const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
                Module.FS.writeFile(path, bytes);
            } catch (e) {
                console.warn("varlox: cannot restore " + name + ": " + e);
            }
        },
        keepSave(name, bytes) {
            try {
                let text = "";
                for (let i = 0; i < bytes.length; i += 4096) {
                    text += String.fromCharCode(...bytes.subarray(i, i + 4096));
                }
                localStorage.setItem(savePrefix + name, btoa(text));
                varlox.saves++;
            } catch (e) {
                console.warn("varlox: cannot keep " + name + ": " + e);
            }
        },
    };

    window.Module = {
        canvas,
        varlox,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: (what) => varlox.gameEnded(1, "stopped: " + what),
    };

    if ("serviceWorker" in navigator && !params.has("test")) {
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    fit();
})();
