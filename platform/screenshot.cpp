// F12: the frame as the player sees it (device pixels, upright) as a PNG.
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "platform/backend.h"

namespace {

std::string shotFolder = ".";

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// varlox-YYYYMMDD-HHMMSS.png; a second shot in the same second gets -2, -3...
std::string freeName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = shotFolder + "/varlox-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; exists(path) && n < 1000; ++n) {
        path = base + "-" + std::to_string(n) + ".png";
    }
    return path;
}

} // namespace

void setScreenshotFolder(const std::string& folder) {
    shotFolder = folder.empty() ? "." : folder;
}

bool takeScreenshot() {
    std::vector<uint16_t> pixels;
    int width = deviceScreenWidth();
    int height = deviceScreenHeight();
    bool have = false;
    if (backend().captureShown != nullptr) {
        have = backend().captureShown(pixels);
    } else if (const uint16_t* frame = platformLastFrame(&width, &height); frame != nullptr) {
        pixels.assign(frame, frame + width * height);
        have = true;
    }
    if (!have) {
        std::fprintf(stderr, "varlox: no screenshot: nothing shown yet\n");
        return false;
    }
    std::string path = freeName();
    if (!writePng(path.c_str(), pixels, width, height, deviceIs565())) {
        std::fprintf(stderr, "varlox: cannot write screenshot %s\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "varlox: screenshot %s\n", path.c_str());
    return true;
}
