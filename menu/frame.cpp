// The menu frame.
#include "menu/menu.h"

#include "shell/shell.h"

int plateSlide[5] = {1000, 1000, 1000, 1000, 1000};

int rowY(int j) {
    const int l = layoutShift;
    const int s = l == 20 ? 28 : 33;
    const int k = l == 20 ? 9 : 0;
    return static_cast<int>(70 + j * s - 0.8 * l - k);
}

void drawMenuFrame() {}
void drawCaptureFrame() {}
void menuStylusUp(int, int) {}
