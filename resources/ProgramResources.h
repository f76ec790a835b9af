#pragma once
// The program's own resources: the main menu, the dialog templates, the icons
// and the splash picture, as one table for the window layer.
#include "framework/Resources.h"

// Adds the program's table to the layer's lookups; later calls do nothing.
void registerProgramResources();

// The table itself, for callers that look at a template without the layer.
const ResourceTable& programResources();
