#include "viewer/viewer_image_frame.h"
