// The game folder, the save folder, safe path joining, atomic saves and the
// single-instance lock.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool platformWriteFileAtomic(const char* path, const void* data, size_t size) {
    std::string temp = std::string(path) + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "varlox: cannot save %s: %s\n", path, std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path) == 0;
    if (!ok) {
        std::fprintf(stderr, "varlox: cannot save %s: %s\n", path, std::strerror(errno));
        ::unlink(temp.c_str());
    }
    return ok;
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
