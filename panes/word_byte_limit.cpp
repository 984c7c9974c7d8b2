/*
 * Limits text by its UTF-8 size, which the length limits of Qt's editors do not count. A line edit
 * gets a validator that judges each change beforehand; a plain text edit is corrected afterwards,
 * by noting where a change put its characters and then removing the end of them.
 */
#include "panes/word_byte_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>
#include <memory>

#include "platform/utf8.h"

namespace {

class ByteLimitValidator final : public QValidator {
public:
    ByteLimitValidator(std::size_t maxBytes, QObject* parent)
        : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int&) const override {
        return static_cast<std::size_t>(input.toUtf8().size()) <= maxBytes_ ? Acceptable : Invalid;
    }

private:
    std::size_t maxBytes_;
};

// Where the latest change of a document put its new characters.
struct Insertion {
    int position = 0;
    int added = 0;
};

}  // namespace

void LimitToBytes(QLineEdit& edit, std::size_t maxBytes) {
    edit.setValidator(new ByteLimitValidator(maxBytes, &edit));
}

void LimitToBytes(QPlainTextEdit& edit, std::size_t maxBytes) {
    auto insertion = std::make_shared<Insertion>();
    // The document emits contentsChange before the edit emits textChanged, so the place noted here
    // belongs to the change handled below.
    QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit,
                     [insertion](int position, int, int added) {
                         *insertion = {position, added};
                     });
    QObject::connect(&edit, &QPlainTextEdit::textChanged, &edit, [&edit, maxBytes, insertion] {
        const QString all = edit.toPlainText();
        const auto total = static_cast<std::size_t>(all.toUtf8().size());
        if (total <= maxBytes) return;
        const int start = std::min<int>(insertion->position, static_cast<int>(all.size()));
        const int end = std::min<int>(start + insertion->added, static_cast<int>(all.size()));
        const std::string inserted = all.mid(start, end - start).toStdString();
        const std::size_t over = total - maxBytes;
        // With a limit of 10 and 6 bytes present, inserting two three-byte characters makes 12: 2
        // over, 4 to keep, so one character stays.
        const std::size_t keep = inserted.size() > over ? inserted.size() - over : 0;
        const auto kept = QString::fromStdString(std::string(platform::CutToBytes(inserted, keep)));
        QTextCursor cursor(edit.document());
        cursor.setPosition(start + static_cast<int>(kept.size()));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Emits textChanged again from within this handler; the nested call finds the text within
        // the limit and returns.
        cursor.removeSelectedText();
        edit.setTextCursor(cursor);
    });
}
