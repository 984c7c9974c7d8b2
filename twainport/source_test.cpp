/*
 * Finds a source's test state by the shortest route the mode allows: the current state, then the
 * saved one, then a probe of the source itself. HandOut makes a found state current as well as
 * returning it; a first probe is made current and saved, while a repeated one normally reaches
 * only the caller. OpenedForTest brackets the probing, so that what the caller had already opened
 * stays open. GetMaxLayout shares only the size measurement and leaves the test states alone.
 */
#include "twainport/source_test.h"

#include <cstring>
#include <string>

#include "twainport/image_layout.h"
#include "twainport/source_probes.h"

namespace twainport {
namespace {

// What the test opened itself, closed again on every way out.
class OpenedForTest {
public:
    explicit OpenedForTest(TwainConnection& connection) : connection_(connection) {}
    ~OpenedForTest() {
        // The source closes before the manager it was opened through. Each flag is set only after
        // a successful open, so when OpenSource fails, a manager opened here is still closed.
        if (source_) connection_.CloseSource();
        if (manager_) connection_.CloseManager();
    }
    OpenedForTest(const OpenedForTest&) = delete;
    OpenedForTest& operator=(const OpenedForTest&) = delete;

    bool Open(const std::string& source) {
        if (!connection_.managerOpen()) {
            if (!connection_.OpenManager()) return false;
            manager_ = true;
        }
        if (!connection_.sourceOpen()) {
            if (!connection_.OpenSource(source)) return false;
            source_ = true;
        }
        return true;
    }

private:
    TwainConnection& connection_;
    bool manager_ = false;
    bool source_ = false;
};

// Sources whose adjustments are known not to work, by their identity.
bool HasUnusableAdjustments(const TW_IDENTITY& source) {
    const std::string product = ProductNameOf(source);
    const auto field = [](const TW_STR32& text) {
        // The identity strings are fixed arrays; the bound keeps the read inside one that has no
        // terminator.
        return std::string(text, strnlen(text, sizeof(TW_STR32)));
    };
    return field(source.Manufacturer) == "Canon" &&
           field(source.ProductFamily) == "Scanner Family" &&
           (product.find("CanoScan 300") != std::string::npos ||
            product.find("CanoScan 600") != std::string::npos ||
            product.find("CANON IX") != std::string::npos);
}

// The probes of the open source into `state`; the adjustments that the state
// in force before (`before`) marks unsupported are not asked again.
void Probe(TwainConnection& connection, const TwainTestState& before, TwainTestState& state) {
    if (HasUnusableAdjustments(connection.source()))
        state.flags4 |= kNoBrightness | kNoContrast | kNoThreshold;
    state.unsupportedResolutions = ProbeResolutions(connection, state);
    if (state.unsupportedResolutions != 0) state.flags4 |= kResolutionUnsupported;
    state.unsupportedPixelTypes = ProbePixelTypes(connection);
    if (state.unsupportedPixelTypes != 0) state.flags4 |= kPixelTypeUnsupported;
    const PhysicalSize size = MeasurePhysicalSize(connection);
    if (size.result == 1) {
        state.areaRight = size.width;
        state.areaBottom = size.height;
    }
    const struct {
        TW_UINT16 cap;
        TwainRange& range;
        std::uint32_t bit;
    } adjustments[] = {{ICAP_BRIGHTNESS, state.brightness, kNoBrightness},
                       {ICAP_CONTRAST, state.contrast, kNoContrast},
                       {ICAP_THRESHOLD, state.threshold, kNoThreshold}};
    for (const auto& a : adjustments) {
        // A bit carried over leaves its range at zero, since the source is not asked for it.
        state.flags4 |= (before.flags4 & a.bit) != 0
                            ? a.bit
                            : ProbeAdjustment(connection, a.cap, a.range, a.bit);
    }
}

// Enables the source without its user interface and disables it again, as
// some sources need before they answer their capabilities.
bool EnableOnce(TwainConnection& connection) {
    connection.showUi = false;
    if (!connection.Enable()) return false;
    connection.Disable();
    return true;
}

// Makes the state current and hands it out.
int HandOut(const TwainTestState& found, TwainTestState* state, int result) {
    CurrentTestState() = found;
    *state = found;
    return result;
}

}  // namespace

// Once the arguments pass, `*state` is zeroed, so the later failures leave the caller an empty
// state.
int TestTwain(TwainConnection& connection, const SavedTestStates& saved, void* parent,
              const char* source, TwainTestState* state, int mode) {
    if (source == nullptr || *source == '\0' || state == nullptr) return -1;
    const std::string name = source;
    *state = {};
    const bool reprobe = mode == kTestReprobeOpenSource;
    if (!reprobe && !saved.IsRegistered(name)) return kTestNotRegistered;
    const TwainTestState before = CurrentTestState();
    const bool current = SourceNameOf(before) == name;
    if (!reprobe && current) return HandOut(before, state, 1);
    // A repeated probe needs the source to be the current one, so `before` then describes the very
    // source being probed.
    if (reprobe && !current) return -1;
    if (mode == kTestFromSettingsOnly) {
        if (const auto found = saved.Read(name)) return HandOut(*found, state, 1);
        if (!HasDefaultStatePrefix(name)) return -1;
        return HandOut(saved.WriteDefault(name), state, kTestDefaultStateMade);
    }
    // A source already open is probed as it stands, so it must be the named one and not enabled.
    // The parent is set only when something still has to be opened.
    if (connection.managerOpen() && connection.sourceOpen()) {
        if (connection.sourceName() != name || connection.sourceEnabled()) return -1;
    } else {
        connection.parent = parent;
    }
    const std::optional<TwainTestState> own = saved.Read(name);
    // Past this line `own` holds a value only for a repeated probe, so the enable-first flag below
    // counts only there.
    if (!reprobe && own) return HandOut(*own, state, 1);
    OpenedForTest opened(connection);
    if (!opened.Open(name)) return -1;
    // Whether the source must be enabled first is the source's own saved
    // state's to say, not that of whichever source was current.
    if (own && (own->flags0 & kEnableBeforeProbing) != 0 && !EnableOnce(connection)) return -1;
    TwainTestState probed{};
    SetSourceName(probed, name);
    Probe(connection, before, probed);
    // A repeated probe changes neither the current nor the saved state here; it does so only
    // through the READY branch below.
    if (!reprobe) {
        CurrentTestState() = probed;
        saved.Write(name, probed);
    }
    // TakeReady deletes the mark, so a default state is replaced this way once. The fixed flags
    // overwrite the bits the probe gathered, while its ranges, sizes and tables stay.
    if (saved.TakeReady(name)) {
        probed.flags4 = kProbedDefaultFlags;
        CurrentTestState() = probed;
        saved.Write(name, probed);
    }
    *state = probed;
    return 1;
}

int GetMaxLayout(TwainConnection& connection, LayoutRect* out) {
    if (out == nullptr || !connection.sourceOpen()) return 0;
    const PhysicalSize size = MeasurePhysicalSize(connection);
    // A zero side counts as unknown, and `out` is left untouched whenever 0 is returned.
    if (size.result != 1 || size.width == 0 || size.height == 0) return 0;
    *out = {0, 0, size.width, size.height};
    return 1;
}

}  // namespace twainport
