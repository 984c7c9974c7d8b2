// Duplicating documents inside the current folder and copying or moving
// them to another folder.
#include "app/document/copy_progress.h"
#include "app/document/fb3_doc.h"

bool CFB3Doc::DuplicateItem(CopyProgress* /*progress*/, int /*index*/, CopyPlacement /*placement*/,
                            bool /*addToPane*/, bool /*rearrange*/) {
    return true;
}

bool CFB3Doc::DuplicateStack(CopyProgress* /*progress*/, int /*index*/, CopyPlacement /*placement*/,
                             bool /*addToPane*/, bool /*rearrange*/) {
    return true;
}

std::int32_t CFB3Doc::CopyObjectToFolder(int /*index*/, CFolderDB& /*destinationDb*/,
                                         std::string& /*name*/, const std::string& /*source*/,
                                         const std::string& /*destination*/) {
    return -1;
}

std::optional<TransferredFiles> CFB3Doc::MoveObjectToFolder(int /*index*/,
                                                            const std::string& /*source*/,
                                                            const std::string& /*destination*/) {
    return std::nullopt;
}

void CFB3Doc::RemoveTransferredCopies(const TransferredFiles& /*files*/) {}

bool CFB3Doc::RemoveTransferredSources(const TransferredFiles& /*files*/) {
    return false;
}
