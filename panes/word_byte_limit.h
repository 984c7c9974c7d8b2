// Keeps the words typed into the property dialogs within the bytes the
// folder store takes for them (UTF-8): a line edit refuses a change that
// would go over; a multi-line edit keeps of an insertion only the
// characters that fit.
#pragma once

#include <cstddef>

class QLineEdit;
class QPlainTextEdit;

void LimitToBytes(QLineEdit& edit, std::size_t maxBytes);
void LimitToBytes(QPlainTextEdit& edit, std::size_t maxBytes);
