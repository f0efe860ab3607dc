/*
 * Holds the registry of game families and looks a kind up in it. GameFamilies builds its list
 * once, on the first call, in a fixed order. FamilyOf returns the first family that has a variant
 * of the kind, and VariantOf searches that family's variants. A kind no family lists falls back to
 * kNoFamily, whose one variant has every option box unused.
 */
#include "basGames.h"

#include <algorithm>

namespace kalv {

// Each family's folder defines its row.
extern const GameFamily kZeroOneFamily, kCricketFamily, kCountUpFamily, kCricketCountUpFamily,
    kRotationFamily, kRoundTheClockFamily, kArrangeManiaFamily, kHalfItFamily, kBullShootFamily;

const std::vector<const GameFamily*>& GameFamilies() {
    static const std::vector<const GameFamily*> families = {
        &kZeroOneFamily,
        &kCricketFamily,
        &kCountUpFamily,
        &kCricketCountUpFamily,
        &kRotationFamily,
        &kRoundTheClockFamily,
        &kArrangeManiaFamily,
        &kHalfItFamily,
        &kBullShootFamily,
    };
    return families;
}

namespace {

// The fallback family: kind 0 and no routines, so IsReady is false. Its single variant lets
// VariantOf return a reference for any kind.
const GameFamily kNoFamily{.variants = {{.strOptionCaption = {kUnusedOption, kUnusedOption, kUnusedOption,
                                                              kUnusedOption, kUnusedOption, kUnusedOption}}}};

}  // namespace

const GameFamily& FamilyOf(GameKind kind) {
    for (const GameFamily* family : GameFamilies()) {
        const auto& v = family->variants;
        if (std::any_of(v.begin(), v.end(), [kind](const GameVariant& variant) { return variant.kind == kind; })) {
            return *family;
        }
    }
    return kNoFamily;
}

const GameVariant& VariantOf(GameKind kind) {
    for (const GameVariant& variant : FamilyOf(kind).variants) {
        if (variant.kind == kind) return variant;
    }
    // Reached only for a nonzero kind that no family lists. In that case FamilyOf gave kNoFamily,
    // and its variant of kind 0 did not match.
    return kNoFamily.variants.front();
}

}  // namespace kalv
