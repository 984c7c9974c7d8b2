// CFolderColorSwatch: shows one of the nine folder colours as a picture with
// a frame. The owner calls LoadColorBitmaps once the control has its final
// size, then sets the colour index (0 to 8) and repaints it.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

// The picture of folder colour `index` (0 to 8): 128 x 48 pixels, 8 bits.
QImage FolderColorPicture(int index);

class CFolderColorSwatch : public QWidget {
    Q_OBJECT

public:
    explicit CFolderColorSwatch(QWidget* parent = nullptr);

    void LoadColorBitmaps();
    void setColorIndex(int index) { colorIndex_ = index; }
    int colorIndex() const { return colorIndex_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int colorIndex_ = 0;
    std::vector<QImage> pictures_;
};
