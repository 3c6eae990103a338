// Internal to platform/: the browser backend's parts that its entry point and
// test mode share.
#pragma once

#include <vector>

#include "platform/backend.h"

// Makes the live browser backend current: the real clock at the device's pace
// and the page's events.
void webStart();
// The next page event (key, pointer, gamepad) as a device message; false when
// none is waiting.
bool webPollMessage(Message* message);
// Shows the last presented frame on the canvas: one upload.
void webShowFrame();
// Keeps each save in the browser's storage; restores them before the game starts.
void webRestoreSaves();
void webKeepSave(const char* path);
