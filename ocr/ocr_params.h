// The parameters that steer a recognition, with their keys in the profile
// (section "Browser") and the rule by which the main frame's settings
// override the language and the half-width choice.
#pragma once

class ProfileStore;

namespace ocr {

struct OcrParams {
    int Language = 0;         // 0 Japanese, 1 English
    int Form = 0;             // region kind: 0 automatic, 1 table, 2 text
    int LetterDirection = 0;  // layout: 0 automatic, 1 and 2 horizontal, 3 and 4 vertical
    int CharAttr = 0;         // the kinds to recognise, CharKind bits (ocr_engine.h)
    int InsertCRMode = 0;     // line breaks: 0 after every line, 1 after every block
    int BlancOutMode = 0;     // blanks: 0 none, 1 kept
    int HankakuOutMode = 0;   // 0 characters as recognised, 1 converted to half-width

    bool operator==(const OcrParams&) const = default;
};

// A main-frame setting of this value hands the choice to the profile's key.
inline constexpr int kOcrChoiceFromProfile = 2;

// The seven parameters from their keys, 0 when missing; CharAttr keeps only
// its six kinds and has all of them when missing (the viewer's default 255
// and the OCR dialog's 63 give the same six).
OcrParams ReadOcrParams(const ProfileStore& profile);
void WriteOcrParams(ProfileStore& profile, const OcrParams& params);

// The main frame's language and string-type settings (KankyoOCRLanguage,
// KankyoOCRStringType) replace Language and HankakuOutMode unless they are
// kOcrChoiceFromProfile.
void ApplyOcrSettings(OcrParams& params, int languageSetting, int stringTypeSetting);

// Sets Language, Form, LetterDirection, CharAttr, InsertCRMode and
// BlancOutMode, in this order, on `target`: the engine or the OCR product.
template <typename Target>
void SetRecognitionParams(Target& target, const OcrParams& params) {
    target.SetLanguage(static_cast<short>(params.Language));
    target.SetForm(static_cast<short>(params.Form));
    target.SetLetterDirection(static_cast<short>(params.LetterDirection));
    target.SetCharAttr(static_cast<short>(params.CharAttr));
    target.SetInsertCRMode(static_cast<short>(params.InsertCRMode));
    target.SetBlancOutMode(static_cast<short>(params.BlancOutMode));
}

// Where the viewer's region OCR puts its text: 0 the attached text, 1 the
// comment ("OcrParamOutputTo", 0 when missing).
int ReadOcrOutputTo(const ProfileStore& profile);
void WriteOcrOutputTo(ProfileStore& profile, int outputTo);

}  // namespace ocr
