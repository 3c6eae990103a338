// Where the game's read-only data lives: an installed game keeps it in
// ../share/varlox beside its bin/ folder, a build or an unpacked archive
// right beside the executable.
#include <SDL.h>
#include <sys/stat.h>

#include "platform/backend.h"

namespace {

bool hasFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string executableFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return ".";
    }
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return folder.empty() ? "." : folder;
}

bool findDataFolder(const std::string& executable, std::string* folder) {
    const std::string candidates[] = {executable + "/../share/varlox", executable};
    for (const std::string& candidate : candidates) {
        if (hasFolder(candidate + "/Sounds")) {
            *folder = candidate;
            return true;
        }
    }
    *folder = executable;
    return false;
}
