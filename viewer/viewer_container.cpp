#include "viewer/viewer_container.h"
