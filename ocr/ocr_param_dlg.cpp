#include "ocr/ocr_param_dlg.h"
