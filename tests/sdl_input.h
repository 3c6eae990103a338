// Input that SDL takes for the player's own: keys pushed into its event
// queue and virtual gamepads it treats as plugged in.
#pragma once

#include <SDL.h>

namespace sdlinput {

// A press and release of the key, queued for the next poll.
inline void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A virtual gamepad SDL treats as a real one plugged in; its device index.
inline int plugVirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Varlox test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

} // namespace sdlinput
