// The start of a loaded scene as the viewer shows it, shared by the window
// and by the screenshot without a window, so that both show the same first
// frame.
#pragma once

class TZidariScene;

// The editor's scenes are furnished rooms of many small primitives: the
// engine's finer triangulation defaults would cost more than they show.
// Set before a scene is read.
void UseViewerTriangulationDetail();

// Once the scene manager holds the scene and its camera: the spatial
// structures for drawing and collisions (the collision octrees wait for
// the first query that needs them), then events on (Script
// initialize() runs and its routes fire, proximity sensors and Billboards
// follow the camera), and the world time started anew with them, so that
// time-dependent nodes take their values for the start.
void StartViewedScene(TZidariScene& scene);
