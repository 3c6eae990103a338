// Menu commands: what a key does while the menus run.
#include "shell/shell.h"

void menuKeyDown(int) {}
