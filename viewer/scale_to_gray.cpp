#include "viewer/scale_to_gray.h"
