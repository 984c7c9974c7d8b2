// The viewer's frame of the text attached to the page shown: a plain-text
// editor over the file beside the page named after it with the page's text
// extension ("scan.bmp.TXT"). The file is read as UTF-8 when it is valid
// UTF-8, else as CP932, and written as UTF-8 through a temporary file. It
// sets the text extension in the viewer state's page when it makes or
// removes the file; the viewer mode stores the record. Owned by the viewer
// container.
#pragma once

#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "app/command_target.h"

class QMenu;
struct ViewerState;

class CViewerTextFrame final : public QPlainTextEdit {
public:
    // Reads and writes the page of `state`, which must outlive the frame.
    explicit CViewerTextFrame(ViewerState& state, QWidget* parent = nullptr);

    // Shows the state's page's text: editable and empty when it has none
    // yet (or its file is missing); read-only, with a message, when its
    // format is not editable, its path is too long, the file is
    // write-protected or cannot be read.
    void LoadText();
    // Stores a modified text: a non-empty text replaces the file (made with
    // extension "TXT" when the page had none); an empty one removes the file
    // and the extension. True when the state's page changed or the file was
    // written or removed; false for a read-only or unmodified text, and when
    // the file could not be written or removed, which is told and leaves the
    // text modified.
    bool SaveText();
    // Appends `text` at the end and marks the text modified; a read-only
    // text refuses with a message. Nothing for an empty text.
    void AppendText(const std::string& text);
    // Empties the editor and forgets the path (the viewer is left).
    void ReleaseText();

    // The path of the page's attached text; empty when none applies.
    const std::string& TextPath() const { return textPath_; }
    // Set by the page's rename to the renamed page's text.
    void SetTextPath(std::string path) { textPath_ = std::move(path); }

    // The edit commands 3040 to 3045, while the frame has the focus.
    void OnEditCommand(int id);
    void OnUpdateEditCommand(int id, CommandState& state) const;
    // The frame's context menu with the edit commands, enabled as now.
    std::unique_ptr<QMenu> MakeContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Refuse(const char* message);
    std::string PathWith(const std::string& extension) const;
    bool WriteText();
    bool RemoveText();

    ViewerState& state_;
    std::string textPath_;
};
