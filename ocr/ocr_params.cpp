/*
 * Moves the parameter record between the profile store and memory, one integer per key.
 * ApplyOcrSettings works on a record already read and changes memory only, so an override reaches
 * the profile only if the caller writes that record.
 */
#include "ocr/ocr_params.h"

#include <string_view>

#include "app/core/profile_store.h"
#include "ocr/ocr_engine.h"

namespace ocr {
namespace {

// Reader and writer share these keys: renaming one makes values stored under the old name read as
// missing.
constexpr std::string_view kLanguage = "OcrParamLanguage";
constexpr std::string_view kForm = "OcrParamForm";
constexpr std::string_view kLetterDirection = "OcrParamLetterDirection";
constexpr std::string_view kCharAttr = "OcrParamCharAttr";
constexpr std::string_view kInsertCRMode = "OcrParamInsertCRMode";
constexpr std::string_view kBlancOutMode = "OcrParamBlancOutMode";
constexpr std::string_view kHankakuOutMode = "OcrParamHankakuOutMode";
constexpr std::string_view kOutputTo = "OcrParamOutputTo";

}  // namespace

OcrParams ReadOcrParams(const ProfileStore& profile) {
    return {
        .Language = profile.GetInt(kLanguage, 0),
        .Form = profile.GetInt(kForm, 0),
        .LetterDirection = profile.GetInt(kLetterDirection, 0),
        .CharAttr = profile.GetInt(kCharAttr, kAllKinds) & kAllKinds,
        .InsertCRMode = profile.GetInt(kInsertCRMode, 0),
        .BlancOutMode = profile.GetInt(kBlancOutMode, 0),
        .HankakuOutMode = profile.GetInt(kHankakuOutMode, 0),
    };
}

void WriteOcrParams(ProfileStore& profile, const OcrParams& params) {
    profile.WriteInt(kLanguage, params.Language);
    profile.WriteInt(kForm, params.Form);
    profile.WriteInt(kLetterDirection, params.LetterDirection);
    // Written unmasked, since ReadOcrParams masks on the way back.
    profile.WriteInt(kCharAttr, params.CharAttr);
    profile.WriteInt(kInsertCRMode, params.InsertCRMode);
    profile.WriteInt(kBlancOutMode, params.BlancOutMode);
    profile.WriteInt(kHankakuOutMode, params.HankakuOutMode);
}

void ApplyOcrSettings(OcrParams& params, int languageSetting, int stringTypeSetting) {
    // With languageSetting 2 the Language already in the record stays; with 1 it becomes English.
    if (languageSetting != kOcrChoiceFromProfile) params.Language = languageSetting;
    if (stringTypeSetting != kOcrChoiceFromProfile) params.HankakuOutMode = stringTypeSetting;
}

int ReadOcrOutputTo(const ProfileStore& profile) {
    return profile.GetInt(kOutputTo, 0);
}

void WriteOcrOutputTo(ProfileStore& profile, int outputTo) {
    profile.WriteInt(kOutputTo, outputTo);
}

}  // namespace ocr
