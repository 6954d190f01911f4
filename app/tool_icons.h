#pragma once
// The pictures of the main window's tool buttons, by the command each button carries:
// the desktop's icon theme by its standard name where one fits, else a picture this
// program draws in the same size and manner.

#include <QIcon>

// The desktop theme when a session names one; on a bare X server (no desktop, so no
// theme named) the theme installed with the program.
void PrepareToolIconTheme();

// The icon of the command (the ids of core/command_ids.h); ungroup: the Group button while
// it ungroups. Never null: a command without a picture of its own gets a plain mark.
QIcon ToolIcon(int command, bool ungroup = false);

// The standard theme name the command's icon is looked up by, empty for one drawn here.
const char* ToolIconThemeName(int command);

// The icon theme installed with the program and named in its package's dependencies.
inline constexpr const char* kPlToolIconTheme = "Adwaita";
