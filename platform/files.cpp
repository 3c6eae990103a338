// The game folder, the save folder (the user's data folder, or a portable
// game folder), safe path joining, atomic saves and the single-instance lock.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/replay.h"

namespace {

std::string gameFolder = ".";
std::string savesFolder;    // where saves are written; chosen at start-up
std::string readOnlyFolder; // a read-only game folder whose saves are read until ours exist
std::string dataFolder = ".";
int lockFd = -1;
void (*saveHook)(const char* path) = nullptr;

const char* const saveNames[] = {"career.dat", "settings.ini"};
// A save file larger than this is not one of ours; copies stop there.
constexpr size_t largestSave = 1 << 20;

bool copyOut(const std::string& path, char* out, size_t outSize) {
    if (path.size() + 1 > outSize) {
        if (outSize > 0) {
            out[0] = '\0';
        }
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool folderWritable(const std::string& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeFolders(const std::string& path) {
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        partial = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!partial.empty()) {
            ::mkdir(partial.c_str(), 0755);
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $VARIABLE when it is an absolute path, else $HOME/underHome; empty when
// there is neither.
std::string xdgFolder(const char* variable, const char* underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return "";
    }
    return std::string(home) + "/" + underHome;
}

// The user's data folder: $XDG_DATA_HOME/varlox, made when missing.
std::string userDataFolder() {
    std::string folder;
#ifdef __EMSCRIPTEN__
    // The browser has no SDL; its saves stay in the game folder anyway.
    char* pref = nullptr;
#else
    char* pref = SDL_GetPrefPath("", "varlox");
    if (pref != nullptr) {
        folder = pref;
        SDL_free(pref);
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
    }
#endif
    if (pref == nullptr) {
        std::string base = xdgFolder("XDG_DATA_HOME", ".local/share");
        folder = base.empty() ? "" : base + "/varlox";
        if (!folder.empty() && !makeFolders(folder)) {
            folder.clear();
        }
    }
    return folder;
}

bool hasSaves(const std::string& folder) {
    for (const char* name : saveNames) {
        if (isFile(folder + "/" + name)) {
            return true;
        }
    }
    return false;
}

bool readSmallFile(const std::string& path, std::string* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes->assign(largestSave, '\0');
    size_t n = std::fread(bytes->data(), 1, bytes->size(), file);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    bytes->resize(n);
    return ok;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    return readSmallFile(from, &bytes) &&
           platformWriteFileAtomic(to.c_str(), bytes.data(), bytes.size());
}

// Saves left beside the executable by earlier versions move into the data
// folder once; a data folder that has saves of its own is never overwritten.
void moveOldSaves(const std::string& from, const std::string& to) {
    if (from == to || !hasSaves(from)) {
        return;
    }
    if (hasSaves(to)) {
        std::fprintf(stderr, "varlox: old saves in %s left as they are: %s has saves already\n",
                     from.c_str(), to.c_str());
        return;
    }
    std::string moved;
    for (const char* name : saveNames) {
        std::string source = from + "/" + name;
        std::string target = to + "/" + name;
        if (!isFile(source)) {
            continue;
        }
        bool ok = ::rename(source.c_str(), target.c_str()) == 0;
        if (!ok && errno == EXDEV && copyFile(source, target)) {
            ::unlink(source.c_str());
            ok = true;
        }
        if (!ok) {
            std::fprintf(stderr, "varlox: cannot move %s to %s: %s\n", source.c_str(), to.c_str(),
                         std::strerror(errno));
            continue;
        }
        moved += moved.empty() ? name : std::string(", ") + name;
    }
    if (!moved.empty()) {
        std::fprintf(stderr, "varlox: moved %s from %s to %s\n", moved.c_str(), from.c_str(),
                     to.c_str());
    }
}

// At the first save into the data folder, the read-only folder's saves come
// along, so that both files keep going together.
void adoptReadOnlySaves() {
    std::string from = readOnlyFolder;
    readOnlyFolder.clear();
    for (const char* name : saveNames) {
        std::string target = savesFolder + "/" + name;
        if (!isFile(target) && isFile(from + "/" + name)) {
            copyFile(from + "/" + name, target);
        }
    }
}

} // namespace

void setGameDir(const std::string& dir) {
    gameFolder = dir.empty() ? "." : dir;
}
const std::string& gameDir() {
    return gameFolder;
}
void setDataDir(const std::string& dir) {
    dataFolder = dir.empty() ? "." : dir;
}

bool chooseSaveFolder(bool portable, const std::string& oldSavesFolder) {
    readOnlyFolder.clear();
    if (portable && folderWritable(gameFolder)) {
        savesFolder = gameFolder;
        return true;
    }
    savesFolder = userDataFolder();
    if (savesFolder.empty()) {
        std::fprintf(stderr, "varlox: no folder for saves (no HOME or XDG_DATA_HOME)\n");
        return false;
    }
    if (!portable) {
        moveOldSaves(oldSavesFolder, savesFolder);
        return true;
    }
    // A read-only portable folder: its saves are read until the data folder
    // has its own.
    if (!hasSaves(savesFolder) && hasSaves(gameFolder)) {
        readOnlyFolder = gameFolder;
        std::fprintf(stderr, "varlox: %s is read-only: its saves are read, saves go to %s\n",
                     gameFolder.c_str(), savesFolder.c_str());
    } else {
        std::fprintf(stderr, "varlox: %s is read-only: saves go to %s\n", gameFolder.c_str(),
                     savesFolder.c_str());
    }
    return true;
}

const std::string& saveFolder() {
    return savesFolder;
}

std::string desktopIniPath() {
    std::string base = xdgFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty() || !makeFolders(base + "/varlox")) {
        return "";
    }
    return base + "/varlox/desktop.ini";
}

// $XDG_PICTURES_DIR, as the environment or user-dirs.dirs names it; else the
// data folder.
std::string userPicturesFolder() {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    std::string folder = env != nullptr ? env : "";
    std::string dirs = xdgFolder("XDG_CONFIG_HOME", ".config");
    std::string text;
    if (folder.empty() && !dirs.empty() && readSmallFile(dirs + "/user-dirs.dirs", &text)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        size_t start = 0;
        while (start < text.size() && folder.empty()) {
            size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            start = end + 1;
            size_t close = line.rfind('"');
            if (line.rfind(key, 0) == 0 && close >= key.size()) {
                folder = line.substr(key.size(), close - key.size());
            }
        }
    }
    const char* home = std::getenv("HOME");
    if (folder.rfind("$HOME", 0) == 0 && home != nullptr) {
        folder = home + folder.substr(5);
    }
    struct stat st {};
    if (folder.empty() || folder[0] != '/' || ::stat(folder.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode)) {
        return savesFolder.empty() ? gameFolder : savesFolder;
    }
    return folder;
}

// Game paths are written with backslashes ("\Sounds\sblam.wav"). Each part
// is checked so that no path can climb out of the data folder.
bool platformGamePath(const char* relative, char* out, size_t outSize) {
    std::string path = dataFolder;
    std::string part;
    for (const char* c = relative;; ++c) {
        if (*c == '\\' || *c == '/' || *c == '\0') {
            if (part == "..") {
                copyOut("", out, outSize);
                return false;
            }
            if (!part.empty() && part != ".") {
                path += '/';
                path += part;
            }
            part.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            part += *c;
        }
    }
    return copyOut(path, out, outSize);
}

namespace {
bool saveName(const char* name) {
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr &&
           std::strcmp(name, "..") != 0 && std::strcmp(name, ".") != 0 && name[0] != '\0';
}
} // namespace

bool platformSavePath(const char* name, char* out, size_t outSize) {
    if (!saveName(name) || savesFolder.empty()) {
        copyOut("", out, outSize);
        return false;
    }
    return copyOut(savesFolder + "/" + name, out, outSize);
}

bool platformSaveReadPath(const char* name, char* out, size_t outSize) {
    if (!saveName(name) || savesFolder.empty()) {
        copyOut("", out, outSize);
        return false;
    }
    std::string own = savesFolder + "/" + name;
    if (!readOnlyFolder.empty() && !isFile(own)) {
        return copyOut(readOnlyFolder + "/" + name, out, outSize);
    }
    return copyOut(own, out, outSize);
}

namespace {

// Temporary save files are named "<file>.varlox-tmp.XXXXXX" beside the file
// they replace, so two saves never share one and start-up can tell ours.
constexpr char tempMark[] = ".varlox-tmp.";
constexpr size_t tempSuffix = 6; // the characters mkstemp fills in

// Makes the rename itself durable: the folder's entry is flushed too.
void syncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (folder.empty()) {
        folder = "/";
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool isOurTemporary(const std::string& name, const std::string& base) {
    std::string prefix = base + tempMark;
    return name.size() == prefix.size() + tempSuffix && name.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

struct AtomicFile {
    int fd;
    bool failed;
    int error;
};

bool platformAtomicWrite(AtomicFile* file, const void* data, size_t size) {
    if (file->failed) {
        return false;
    }
    if (!writeAll(file->fd, data, size)) {
        file->failed = true;
        file->error = errno;
    }
    return !file->failed;
}

bool platformWriteFileAtomicBy(const char* path, bool (*fill)(void* context, AtomicFile* file),
                               void* context) {
    if (!readOnlyFolder.empty() && std::string(path).rfind(savesFolder + "/", 0) == 0) {
        adoptReadOnlySaves();
    }
    std::string temp = std::string(path) + tempMark + std::string(tempSuffix, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "varlox: cannot save %s: cannot create a temporary file %s: %s\n",
                     path, temp.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    AtomicFile file{fd, false, 0};
    if (!fill(context, &file)) {
        // The producer says why, unless a write of ours failed.
        if (file.failed) {
            std::fprintf(stderr, "varlox: cannot save %s: cannot write %s: %s\n", path,
                         temp.c_str(), std::strerror(file.error));
        }
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const char* step = "cannot flush";
    bool ok = ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path) != 0) {
        ok = false;
        error = errno;
        step = "cannot rename";
    }
    if (!ok) {
        std::fprintf(stderr, "varlox: cannot save %s: %s %s: %s\n", path, step, temp.c_str(),
                     std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    replaySaveWritten();
    if (saveHook != nullptr) {
        saveHook(path);
    }
    return true;
}

bool platformWriteFileAtomic(const char* path, const void* data, size_t size) {
    struct Bytes {
        const void* data;
        size_t size;
    } bytes{data, size};
    return platformWriteFileAtomicBy(
        path,
        [](void* context, AtomicFile* file) {
            const Bytes* b = static_cast<const Bytes*>(context);
            return platformAtomicWrite(file, b->data, b->size);
        },
        &bytes);
}

// A save killed half-way leaves its temporary file behind; nothing else can
// be writing one while we hold the instance lock.
void removeStaleSaveFiles() {
    if (savesFolder.empty()) {
        return;
    }
    const struct {
        const char* folder;
        const char* name;
    } files[] = {{"", "career.dat"},
                 {"", "settings.ini"},
                 {"/replays", "last.vrp"},
                 {"/replays", "best-infinite.vrp"}};
    for (const auto& file : files) {
        const char* name = file.name;
        std::string folder = savesFolder + file.folder;
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            std::string entryName = entry->d_name;
            // Older builds used one fixed name.
            bool ours = isOurTemporary(entryName, name) || entryName == std::string(name) + ".tmp";
            struct stat st {};
            std::string entryPath = folder + "/" + entryName;
            if (ours && ::lstat(entryPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ::unlink(entryPath.c_str());
            }
        }
        ::closedir(dir);
    }
}

void setSaveHook(void (*hook)(const char* path)) {
    saveHook = hook;
}

bool takeInstanceLock() {
    std::string path = savesFolder + "/.varlox.lock";
    lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        return true; // cannot lock at all: better to run than to refuse
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        std::fprintf(stderr, "varlox: already running (saves in %s)\n", savesFolder.c_str());
        return false;
    }
    return true;
}
