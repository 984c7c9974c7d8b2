// CNewScanner: the main program's gateway to the scanner front-end library
// libScanFront.so, loaded from the program's library folder when the object
// is made and unloaded when it goes. It binds the eight names the program
// calls; when the library or one of them is missing, the library calls
// answer failure, set-up does nothing, and the scan commands tell the user
// why. Owned by the program for the whole run.
#pragma once

#include <memory>
#include <string>

#include "app/scan_pipeline.h"
#include "app/scanner_front_end.h"

class CNewScanner final : public ScannerFrontEnd, public ScanPipeline {
public:
    // Loads the library at `libraryPath`.
    explicit CNewScanner(const std::string& libraryPath);
    ~CNewScanner() override;
    CNewScanner(const CNewScanner&) = delete;
    CNewScanner& operator=(const CNewScanner&) = delete;

    // The library's place in the program: "libScanFront.so" in the "lib"
    // folder beside the folder of `executable`.
    static std::string LibraryPath(const std::string& executable);

    std::string Unavailable() const override { return unavailable_; }
    int LockedSourceOfTwainPortDLL() override;
    int SetTwainPortWorkTempDir(const std::string& folder) override;
    unsigned SetScanTypeOption(unsigned type, int flags, int option) override;
    int AbortTwain(int pendingOnly) override;
    int CloseTwain() override;
    int SetScanPageLimitAPI(int pages) override;
    int ReadScannerAPI(void* owner, void* parent, int mode, int colorMask) override;
    int SetScannerDlgAPI(int* type, char* name, char* libraryName, int* model) override;

    bool Scan(QWidget& owner, QWidget* parent, int pageLimit) override;
    bool HotScan(QWidget& owner, QWidget* parent, int pageLimit) override;
    int SelectScanner(QWidget& owner) override;

private:
    struct Entries;

    // True when the library is bound; otherwise tells the user why.
    bool Usable() const;
    // SetScanPageLimitAPI(pageLimit), then ReadScannerAPI in `mode`.
    bool RunScan(QWidget& owner, QWidget* parent, int mode, int pageLimit);

    void* library_ = nullptr;
    std::unique_ptr<Entries> entries_;
    std::string unavailable_;
};
