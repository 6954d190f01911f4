#pragma once

// Registers every special editor (walls, polygons, page layout, sides, attachments,
// viewpoints) with the core, which makes each when it is first asked for. The window
// calls it before it creates the core; tests that need the window's editors do too.
void InstallEditors();
