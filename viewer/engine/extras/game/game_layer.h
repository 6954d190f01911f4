// The process-wide state of the game layer, brought up on first use in
// this order: the precalculated animations' settings, the resources, the
// game notifications (which take over the scripts' writeln), the levels;
// taken down in reverse order at exit.
#pragma once

class TZidariNotifications;

// Brings the layer up when it is not yet.
void InitializeGameLayer();

// The one notification control through which the game talks to the user;
// adding it to a window's controls is the program's choice.
TZidariNotifications& Notifications();
