#pragma once
// Fills the three tag-handler maps and the tag-flag map (declared with the
// page view, their main reader). Filling again gives the same maps.
void FillTagMaps();
