// A gamepad plugged in by SDL's virtual joystick: the usual buttons and axes, so SDL maps it as a
// game controller.
#pragma once

#include <SDL.h>

namespace sdltest {

// Attaches the pad; returns its joystick index, or below 0 with SDL's error set.
inline int attachVirtualPad(const char* name, Uint16 productId) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x1234;
    desc.product_id = productId;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace sdltest
