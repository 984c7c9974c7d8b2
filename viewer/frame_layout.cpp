#include "viewer/frame_layout.h"
