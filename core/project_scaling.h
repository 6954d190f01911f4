#pragma once
// Scaling a whole project about the plan origin while its unit settings stay: what a new
// project needs to turn its built-in centimetre sizes into its own unit.

class CPlProject;

// Walls, openings, objects, local origins and background placements of every floor and
// the viewpoints, by (f, f, f); the plan area then ends at the content's far corner.
void ScaleProjectKeepingSettings(CPlProject& project, double factor);
