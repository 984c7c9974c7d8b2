// The samples desktop that a new user starts with: the data folder's
// "Samples/", seeded from the set of sample documents that the program
// folder holds under "Samples/".
#pragma once

#include <string>

// The samples folder, ending in "/". When it is missing it is made: a copy
// of the program folder's samples, or an empty folder when there are none
// or they cannot be copied.
std::string PrepareSamplesFolder();
