// The shell's global state.
#include "shell/state.h"

ShellState shell;
