// The notice the library shows while it converts an image: over the parent
// window for as long as a ConversionNoticeScope lives. The library itself
// links no widgets: the shared library installs the Qt form
// (QtConversionNotice); without one, nothing is shown.
#pragma once

namespace twainport {

class ConversionNotice {
public:
    virtual ~ConversionNotice() = default;
    virtual void Show(void* parent) = 0;
    virtual void Close() = 0;
};

void InstallConversionNotice(ConversionNotice* notice);

class ConversionNoticeScope {
public:
    explicit ConversionNoticeScope(void* parent);
    ~ConversionNoticeScope();
    ConversionNoticeScope(const ConversionNoticeScope&) = delete;
    ConversionNoticeScope& operator=(const ConversionNoticeScope&) = delete;

private:
    ConversionNotice* shown_;
};

}  // namespace twainport
