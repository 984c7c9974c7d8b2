#include "ocr/dlg_viewer_ocr_param.h"
