#include "ocr/ocr_params.h"
