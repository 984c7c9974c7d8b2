/*
 * Builds a notice with two lines of text and shows it over its owner. Callers change the lines
 * through SetText while it is open.
 */
#include "app/dlg_message.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "panes/buffered_text_static.h"

CDlgMessage::CDlgMessage(QWidget* parent)
    : ModelessDialog(parent, QStringLiteral("多用途"), false),
      main_(new CBufferedTextStatic(this)),
      sub_(new CBufferedTextStatic(this)) {
    main_->setObjectName(QStringLiteral("c1204"));
    sub_->setObjectName(QStringLiteral("c1205"));
    // Placeholder texts, which stay until SetText replaces them.
    main_->setText(QStringLiteral("メインメッセージ"));
    sub_->setText(QStringLiteral("サブメッセージ"));
    main_->setMinimumSize(260, 40);
    sub_->setMinimumSize(260, 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main_);
    layout->addWidget(sub_);
    // The button is created but hidden at once, so the user has nothing to click.
    AddCancelButton(QStringLiteral("キャンセル（不可視）"))->hide();
}

bool CDlgMessage::Create(QWidget* parent) {
    return ShowOverOwner(parent, true);
}

void CDlgMessage::SetText(int line, const QString& text) {
    if (line == 0) {
        main_->setText(text);
        return;
    }
    sub_->setText(text);
    // repaint draws at once instead of waiting for the event loop, so the line is visible even
    // while the caller is busy.
    sub_->repaint();
}
