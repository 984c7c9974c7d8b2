#include "app/document/document_paste.h"

#include "app/document/fb3_doc.h"

DocumentPaste::DocumentPaste(CFB3Doc& document) : document_(document) {}

DocumentPaste::Result DocumentPaste::Paste(const std::string&,
                                           const std::vector<clipboard_block::DocumentReference>&) {
    return Result::NotStarted;
}
