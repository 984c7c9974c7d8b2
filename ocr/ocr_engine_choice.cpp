/*
 * Turns a product class and the stored program setting into the options of one run, with higher
 * classes unlocking more.
 */
#include "ocr/ocr_engine_choice.h"

namespace ocr {
namespace {

constexpr int kUsableClass = 4;
constexpr int kDepthClass = 5;
constexpr int kColourClass = 7;
constexpr int kNoProgram = -1;
constexpr int kProductProgram = 1;

}  // namespace

OcrEngineChoice ChooseOcrEngine(int productClass, int programSetting) {
    OcrEngineChoice choice;
    choice.programSetting = programSetting;
    if (productClass < kUsableClass) return choice;
    if (programSetting == kNoProgram) choice.programSetting = kProductProgram;
    // A setting of 0 turns the product off whatever its class, so class 7 still gets 50 pages.
    choice.useProduct = choice.programSetting != 0;
    choice.keepDepth = choice.useProduct && productClass >= kDepthClass;
    choice.keepColour = choice.useProduct && productClass >= kColourClass;
    choice.pageLimit = choice.useProduct && productClass >= kColourClass ? 100 : 50;
    return choice;
}

}  // namespace ocr
