// The browser's files: resources come from the page's preloaded package, and
// every save the game writes is kept in the page's storage so that it
// survives a reload.
#include <cstring>
#include <emscripten.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/web.h"

namespace {

// The names of the kept saves, one per line, into out; false when they do not fit.
EM_JS(int, jsSaveNames, (char* out, int size), {
    const names = Module.varlox.saveNames().join("\n");
    if (lengthBytesUTF8(names) + 1 > size) {
        return 0;
    }
    stringToUTF8(names, out, size);
    return 1;
});
EM_JS(void, jsRestoreSave, (const char* name, const char* path),
      { Module.varlox.restoreSave(UTF8ToString(name), UTF8ToString(path)); });
EM_JS(void, jsKeepSave, (const char* name, const char* path),
      { Module.varlox.keepSave(UTF8ToString(name), FS.readFile(UTF8ToString(path))); });

const char* const resourceFolder = "/res/";

} // namespace

// Resources live for the whole run, like the executable's own on the desktop.
bool platformResource(const char* name, const uint8_t** data, size_t* size) {
    static std::map<std::string, std::string> loaded;
    *data = nullptr;
    *size = 0;
    if (std::strstr(name, "..") != nullptr) {
        return false;
    }
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        std::ifstream in(std::string(resourceFolder) + name, std::ios::binary);
        if (!in) {
            return false;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        found = loaded.emplace(name, std::move(bytes)).first;
    }
    *data = reinterpret_cast<const uint8_t*>(found->second.data());
    *size = found->second.size();
    return true;
}

void webRestoreSaves() {
    static char names[4096];
    if (jsSaveNames(names, sizeof(names)) == 0) {
        return;
    }
    char* rest = names;
    while (rest != nullptr && *rest != '\0') {
        char* end = std::strchr(rest, '\n');
        if (end != nullptr) {
            *end = '\0';
        }
        char path[512];
        // The save folder's own rule decides the path: a stored name with a
        // slash or ".." in it goes nowhere.
        if (platformSavePath(rest, path, sizeof(path))) {
            jsRestoreSave(rest, path);
        }
        rest = end != nullptr ? end + 1 : nullptr;
    }
}

void webKeepSave(const char* path) {
    const char* slash = std::strrchr(path, '/');
    jsKeepSave(slash != nullptr ? slash + 1 : path, path);
}
