// The key a private message carries for the document it is about: the
// kind and number of the document's key in the folder's database.
#pragma once

#include "platform/private_messages.h"
#include "store/records.h"

inline platform::MessageKey ToMessageKey(const ObjectKey& key) {
    return {key.Kind, key.Number};
}
