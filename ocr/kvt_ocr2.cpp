#include "ocr/kvt_ocr2.h"
