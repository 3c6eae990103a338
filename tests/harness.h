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
#include <vector>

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

// Runs the game with the given arguments (already quoted where needed);
// prefix goes before the command (env settings), exe replaces the built one.
inline RunResult runGame(const std::string& arguments, const std::string& prefix = "",
                         const std::string& exe = VARLOX_EXE) {
    char pattern[] = "/tmp/varlox-stderr-XXXXXX";
    int fd = ::mkstemp(pattern);
    if (fd >= 0) {
        ::close(fd);
    }
    std::string command = prefix + " '" + exe + "' " + arguments + " 2>'" + pattern + "'";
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

// The integers of a JSON array "name": [...] (first occurrence).
inline std::vector<long> jsonInts(const std::string& json, const std::string& name) {
    std::vector<long> values;
    size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos) {
        return values;
    }
    const char* p = json.c_str() + json.find('[', at) + 1;
    while (*p != ']' && *p != '\0') {
        char* end = nullptr;
        values.push_back(std::strtol(p, &end, 10));
        p = end;
        while (*p == ',' || *p == ' ') {
            ++p;
        }
    }
    return values;
}

// Presses one after the other, one tick apart, from tick `from`.
inline std::string presses(int from, std::initializer_list<const char*> keys) {
    std::string script;
    for (const char* key : keys) {
        script += std::to_string(from++) + " press " + key + "\n";
    }
    return script;
}

// A game folder and headless runs in it, keeping the final state.
struct Game {
    TempDir dir;
    std::string state;
    std::string errors;
    int exitCode = -1;

    // Runs the game for ticks with the script; keeps the final state.
    void play(int ticks, const std::string& script, const std::string& more = "",
              const std::string& device = "240x320") {
        writeFile(dir / "input.txt", script);
        std::string arguments = "--headless --ticks " + std::to_string(ticks) + " --device " +
                                device + " --game-dir '" + dir.path.string() + "' --input '" +
                                (dir / "input.txt") + "' --state '" + (dir / "state.json") + "' " +
                                more;
        RunResult run = runGame(arguments);
        errors = run.errors;
        exitCode = run.exitCode;
        state = readFile(dir / "state.json");
        std::remove((dir / "state.json").c_str());
    }
    long get(const std::string& name) const { return jsonInt(state, name); }
    std::string file(const std::string& name) const { return readFile(dir / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path / name); }
};

} // namespace harness
