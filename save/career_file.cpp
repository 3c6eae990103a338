// career.dat
#include "save/save.h"

void loadCareer() {}
void saveCareer() {}
void careerText(char out[9]) {
    for (int i = 0; i < 9; i++) {
        out[i] = '0';
    }
}
void decodeCareerFile(const uint8_t*, size_t) {}
