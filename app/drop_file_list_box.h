// A list that accepts files dropped from the file manager and hands their
// local paths to its dialog.
#pragma once

#include <QListWidget>
#include <QStringList>

class CDropFileListBox final : public QListWidget {
    Q_OBJECT

public:
    explicit CDropFileListBox(QWidget* parent = nullptr);

signals:
    // The local paths of a drop, in the order dropped.
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
