#include "ocr/ocr_engine.h"
