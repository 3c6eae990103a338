// The browser's files: resources come from the page's preloaded package, and
// every save the game writes is kept in the page's storage so that it
// survives a reload.
#include <cstring>
#include <emscripten.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>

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

// Where a kept save goes back to: "career.dat" in the save folder, or
// "replays/last.vrp" in a folder of it. Each part passes the save folder's own
// rule, so a stored name with "..", a third level or an empty part goes nowhere.
bool restorePath(const std::string& name, std::string* path) {
    char checked[512];
    size_t slash = name.find('/');
    if (slash == std::string::npos) {
        bool ok = platformSavePath(name.c_str(), checked, sizeof(checked));
        *path = checked;
        return ok;
    }
    std::string folder = name.substr(0, slash);
    std::string file = name.substr(slash + 1);
    if (!platformSavePath(file.c_str(), checked, sizeof(checked)) ||
        !platformSavePath(folder.c_str(), checked, sizeof(checked))) {
        return false;
    }
    ::mkdir(checked, 0755);
    *path = std::string(checked) + "/" + file;
    return true;
}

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
        std::string path;
        if (restorePath(rest, &path)) {
            jsRestoreSave(rest, path.c_str());
        }
        rest = end != nullptr ? end + 1 : nullptr;
    }
}

// Kept under the path inside the save folder: "settings.ini", "replays/last.vrp";
// anything else by its file name alone.
void webKeepSave(const char* path) {
    std::string name = path;
    char probe[512];
    std::string folder;
    if (platformSavePath("x", probe, sizeof(probe))) {
        folder.assign(probe, std::strlen(probe) - 1); // with its trailing slash
    }
    bool inside = !folder.empty() && name.compare(0, folder.size(), folder) == 0;
    if (inside) {
        name.erase(0, folder.size());
    }
    if (!inside || name.find('/') != name.rfind('/')) {
        name.erase(0, name.rfind('/') + 1);
    }
    jsKeepSave(name.c_str(), path);
}
