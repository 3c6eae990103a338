// The menus' global state.
#include "menu/state.h"

MenuState menu;
