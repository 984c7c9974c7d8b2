// What the scanner benchmarks hand their pages to: an owner window that is
// always enabled and frees every block it is sent, after `Received` has seen
// the message.
#pragma once

#include <cstdint>

#include "platform/global_block.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"

class FreeingOwner : public scanfront::OwnerWindow {
public:
    bool IsEnabled(void*) const override { return true; }
    void SetEnabled(void*, bool) override {}
    void RaiseWithoutFocus(void*) override {}
    bool Send(void*, int, std::intptr_t code, std::intptr_t block) override {
        Received(code);
        if (code == scanfront::ScanMsgPage || code == scanfront::ScanMsgColorPath)
            GlobalBlockFree(reinterpret_cast<void*>(block));
        return true;
    }

protected:
    virtual void Received(std::intptr_t) {}
};
