// CBufferedTextStatic: the centred-text static painted through an off-screen
// picture of its size first and copied in one go, for texts that change
// often.
#pragma once

#include "panes/centered_text_static.h"

class CBufferedTextStatic : public CCenteredTextStatic {
    Q_OBJECT

public:
    using CCenteredTextStatic::CCenteredTextStatic;

protected:
    void paintEvent(QPaintEvent* event) override;
};
