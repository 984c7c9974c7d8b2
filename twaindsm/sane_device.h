// One opened SANE device (sane_open until the object goes, which cancels a
// scan in progress and closes the device): its options by name, and the scan
// itself (start, parameters, read, cancel).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twaindsm {

// What a numeric option allows: a range (step 0: any value in it) or a list.
struct NumberConstraint {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    std::vector<double> list;  // empty: the range applies
};

enum class ScanStatus { Good, Eof, NoDocuments, Cancelled, Failed };

struct ScanParameters {
    enum class Format { Gray, Rgb, Red, Green, Blue } format = Format::Gray;
    bool lastFrame = true;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1;  // -1: not known before the end
    int depth = 8;
};

class SaneDevice {
public:
    // The device opened; null when SANE refuses it.
    static std::unique_ptr<SaneDevice> Open(const std::string& saneName);
    ~SaneDevice();
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;

    bool HasOption(const std::string& name) const { return Find(name).has_value(); }
    // A numeric (integer, fixed or boolean) option's value and what it allows.
    std::optional<double> Number(const std::string& name) const;
    std::optional<NumberConstraint> Constraint(const std::string& name) const;
    // Sets a numeric option; the value the backend took, none when refused.
    std::optional<double> SetNumber(const std::string& name, double value);
    // A string option's value and its list of choices.
    std::optional<std::string> Text(const std::string& name) const;
    std::vector<std::string> Choices(const std::string& name) const;
    bool SetText(const std::string& name, const std::string& value);

    ScanStatus Start();
    std::optional<ScanParameters> Parameters() const;
    // Reads up to `size` bytes of the frame into `buffer`; `read` gets how
    // many came.
    ScanStatus Read(std::uint8_t* buffer, std::size_t size, std::size_t& read);
    void Cancel();

private:
    explicit SaneDevice(void* handle) : handle_(handle) {}
    std::optional<int> Find(const std::string& name) const;

    void* handle_;
};

}  // namespace twaindsm
