// What a memory transfer tells the library's progress window: shown with a
// number of steps, stepped on, pumped after every strip (answering whether
// the user cancelled) and closed. The window itself comes later; until then
// the transfer runs with NoTransferProgress.
#pragma once

namespace twainport {

class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    virtual void Show(int steps) = 0;
    virtual void Step() = 0;
    virtual void Finish() = 0;
    // Lets the window handle its events; true when the user cancelled.
    virtual bool Pump() = 0;
    virtual void Close() = 0;
};

class NoTransferProgress final : public TransferProgress {
public:
    void Show(int) override {}
    void Step() override {}
    void Finish() override {}
    bool Pump() override { return false; }
    void Close() override {}
};

}  // namespace twainport
