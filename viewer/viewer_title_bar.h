// The viewer's own controls on its title bar (the frame's viewer tool bar):
// the labels, the document and page choosers and their buttons, at fixed
// places in a slot of 340 pixels the bar reserves for them right of its
// frame-mode buttons, whatever the bar's width. What the user does with them goes to the command
// sink as the controls' command ids; the viewer mode fills and enables them.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class QWidget;

class CViewerTitleBar final : public QObject {
public:
    using CommandSink = std::function<void(int id)>;

    // Made by CreateControls; owned by the bar.
    CViewerTitleBar(QToolBar& bar, CommandSink send);

    // Makes the bar 47 pixels high and puts the controls on it.
    void CreateControls();

    QToolBar& Bar() const { return bar_; }
    QComboBox* DocumentCombo() const { return documentCombo_; }
    QComboBox* PageCombo() const { return pageCombo_; }
    QPushButton* DocumentTitleButton() const { return documentTitle_; }
    QPushButton* PageTitleButton() const { return pageTitle_; }
    QPushButton* PreviousPageButton() const { return previousPage_; }
    QPushButton* NextPageButton() const { return nextPage_; }
    // The place reserved for the controls in the bar's row of buttons.
    QWidget* ControlSlot() const { return slot_; }
    // How far the slot stands right of where the controls' table puts its
    // left edge (x 228); every control is moved by it.
    QPoint SlotOffset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* NewCombo(int id);
    QPushButton* NewButton(const char* text, int id);
    QLabel* NewLabel(const char* text);
    QWidget* NewCoverStrip();
    void PlaceControls();

    struct Place {
        QWidget* control;
        QRect rect;  // in the bar, for a slot whose left edge is at x 228
    };

    QToolBar& bar_;
    CommandSink send_;
    QWidget* slot_ = nullptr;
    QComboBox* documentCombo_ = nullptr;
    QComboBox* pageCombo_ = nullptr;
    QPushButton* documentTitle_ = nullptr;
    QPushButton* pageTitle_ = nullptr;
    QPushButton* previousPage_ = nullptr;
    QPushButton* nextPage_ = nullptr;
    std::vector<Place> places_;
};
