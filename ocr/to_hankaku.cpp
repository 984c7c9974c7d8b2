#include "ocr/to_hankaku.h"
