// The game folder, the save folder, safe path joining, atomic saves and the
// single-instance lock.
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

namespace {

std::string gameFolder = ".";
int lockFd = -1;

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

// The user's data folder, used when the game folder is read-only.
std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "/tmp") + "/.local/share";
    }
    return base + "/varlox";
}

const std::string& saveFolder() {
    static std::string folder;
    static std::string forGame;
    if (folder.empty() || forGame != gameFolder) {
        forGame = gameFolder;
        folder = folderWritable(gameFolder) ? gameFolder : userDataFolder();
        if (folder != gameFolder) {
            makeFolders(folder);
        }
    }
    return folder;
}

} // namespace

void setGameDir(const std::string& dir) {
    gameFolder = dir.empty() ? "." : dir;
}
const std::string& gameDir() {
    return gameFolder;
}

// Game paths are written with backslashes ("\Sounds\sblam.wav"). Each part
// is checked so that no path can climb out of the game folder.
bool platformGamePath(const char* relative, char* out, size_t outSize) {
    std::string path = gameFolder;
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

bool platformSavePath(const char* name, char* out, size_t outSize) {
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr ||
        std::strcmp(name, "..") == 0) {
        copyOut("", out, outSize);
        return false;
    }
    return copyOut(saveFolder() + "/" + name, out, outSize);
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
    for (const char* name : {"career.dat", "settings.ini"}) {
        char path[4096];
        if (!platformSavePath(name, path, sizeof path)) {
            continue;
        }
        std::string full = path;
        size_t slash = full.rfind('/');
        std::string folder = slash == std::string::npos ? "." : full.substr(0, slash);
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

bool takeInstanceLock() {
    const std::string& folder = folderWritable(gameFolder) ? gameFolder : saveFolder();
    std::string path = folder + "/.varlox.lock";
    lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        return true; // cannot lock at all: better to run than to refuse
    }
    return ::flock(lockFd, LOCK_EX | LOCK_NB) == 0;
}
