// Program entry in the browser. The page's address carries the options:
// ?device=D picks the layout; ?test&ticks=N&input=URL runs the headless
// harness's virtual clock and input script on the canvas, so a run gives
// the same frames as `varlox --headless` with that input, and
// &shots=T1,T2,... keeps the canvas at the end of those ticks for the tests.
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <string>

#include "platform/replay.h"
#include "platform/web.h"
#include "shell/shell.h"

namespace {

EM_JS(int, jsParam, (const char* name, char* out, int size), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value == null || lengthBytesUTF8(value) + 1 > size) {
        return 0;
    }
    stringToUTF8(value, out, size);
    return 1;
});
EM_ASYNC_JS(int, jsFetchToFile, (const char* url, const char* path), {
    try {
        const response = await fetch(UTF8ToString(url), {cache : "no-store"});
        if (!response.ok) {
            return 0;
        }
        FS.writeFile(UTF8ToString(path), new Uint8Array(await response.arrayBuffer()));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_ASYNC_JS(void, jsYield, (), { await Module.varlox.yieldNow(); });
EM_JS(void, jsTickEnded, (int tick), { Module.varlox.tickEnded(tick); });
EM_JS(void, jsGameEnded, (int code, const char* why),
      { Module.varlox.gameEnded(code, UTF8ToString(why)); });

std::string param(const char* name, const char* fallback) {
    static char value[2048];
    return jsParam(name, value, sizeof(value)) != 0 ? value : fallback;
}

// --- test mode: the headless harness's clock and script, shown on the canvas ---

int testTick = 0;
bool testTickOpen = false;

void testEndTick() {
    if (testTickOpen) {
        testTickOpen = false;
        jsTickEnded(testTick);
        jsYield(); // lets the page paint and the tests look
    }
}

bool testGetMessage(Message* message) {
    testEndTick();
    if (!headlessBackend.getMessage(message)) {
        return false;
    }
    if (message->type == MsgTimer) {
        ++testTick;
        testTickOpen = true;
    }
    return true;
}

void testFramePresented(bool) {
    webShowFrame();
}

const Backend testBackend = {
    .getMessage = testGetMessage,
    .ticks = headlessBackend.ticks,
    .sleep = headlessBackend.sleep,
    .framePresented = testFramePresented,
    .openAudio = headlessBackend.openAudio,
    .rumble = headlessBackend.rumble,
};

bool startTestMode(std::string* error) {
    HeadlessOptions options;
    long ticks = std::strtol(param("ticks", "0").c_str(), nullptr, 10);
    if (ticks <= 0 || ticks > 1000000) {
        *error = "test mode needs ticks=N (1..1000000)";
        return false;
    }
    options.ticks = static_cast<int>(ticks);
    std::string input = param("input", "");
    if (!input.empty()) {
        options.inputFile = "/tmp/input.txt";
        if (jsFetchToFile(input.c_str(), options.inputFile.c_str()) == 0) {
            *error = "cannot fetch the input file " + input;
            return false;
        }
        if (!headlessLoadInput(options.inputFile, error)) {
            return false;
        }
    }
    if (!headlessStart(options)) {
        *error = "cannot start the test mode";
        return false;
    }
    setBackend(&testBackend);
    return true;
}

} // namespace

// The browser keeps no PNG encoder: its pictures are the canvas's, and the
// harness's --shot and --frames are never set here.
bool writePng(const char* path, const std::vector<uint16_t>&, int, int, bool) {
    std::fprintf(stderr, "varlox: no PNG output in the browser (%s)\n", path);
    return false;
}

// The game's state as the harness's JSON, for the browser tests; the text
// lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webState() {
    static std::string text;
    text.clear();
    StateWriter writer = currentStateWriter();
    FILE* file = std::fopen("/tmp/state.json", "w+");
    if (file != nullptr) {
        if (writer != nullptr) {
            writer(file);
        }
        std::rewind(file);
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(file);
    }
    return text.c_str();
}

int main() {
    std::string device = param("device", "240x320");
    if (!platformUseDevice(device.c_str())) {
        jsGameEnded(2, ("unknown device " + device).c_str());
        return 2;
    }
    // Sounds/ and Musics/ come with the page's package.
    setGameDir("/game");
    // Saves sit in the game folder: the page's storage keeps them (web_files.cpp).
    chooseSaveFolder(true, "");
    bool test = param("test", "-") != "-";
    if (test) {
        // A test run starts with no saves and keeps none, like a fresh game folder.
        std::string error;
        if (!startTestMode(&error)) {
            jsGameEnded(2, error.c_str());
            return 2;
        }
    } else {
        webRestoreSaves();
        setSaveHook(webKeepSave);
        webStart();
        replayKeepRaces(); // replays/ lives in the page's storage with the saves
    }
    int code = programEntry();
    if (test) {
        testEndTick();
        headlessFinish();
    }
    jsGameEnded(code, "");
    return code;
}
