// Helpers for tests that run the game executable headless.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

// A fresh, empty folder removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/varlox-test-XXXXXX";
        char* made = ::mkdtemp(pattern);
        path = made != nullptr ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct RunResult {
    int exitCode = -1;
    std::string errors; // what the game printed on stderr
};

// Runs the game with the given arguments (already quoted where needed).
inline RunResult runGame(const std::string& arguments) {
    char pattern[] = "/tmp/varlox-stderr-XXXXXX";
    int fd = ::mkstemp(pattern);
    if (fd >= 0) {
        ::close(fd);
    }
    std::string command = std::string("'") + VARLOX_EXE + "' " + arguments + " 2>'" + pattern + "'";
    int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(pattern);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    std::remove(pattern);
    return result;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// The integer after "name": in a JSON text (first occurrence), or a fallback.
inline long jsonInt(const std::string& json, const std::string& name, long fallback = -99999) {
    std::string key = "\"" + name + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) {
        return fallback;
    }
    return std::strtol(json.c_str() + at + key.size(), nullptr, 10);
}

} // namespace harness
