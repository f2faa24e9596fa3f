// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/posix/CairoFontFaces.h"

#include "platform/kit/CFontDesc.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>

namespace {

// The best installed match for a family and style; the caller destroys it.
FcPattern* matchPattern(const std::string& family, std::int32_t style) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBoldFace) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalicFace) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch: the first applies the configured aliases,
    // the second fills in whatever the request leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Owns one face for each family and style asked for. Entries are never dropped before the cache
// itself goes, which is what lets callers borrow the pointers.
class FaceCache {
public:
    ~FaceCache() {
        for (auto& entry : faces) cairo_font_face_destroy(entry.second);
    }

    cairo_font_face_t* face(const std::string& family, std::int32_t style) {
        // Held through the matching as well, so two threads asking for the same new face cannot
        // both make it and leave one without an owner.
        const std::lock_guard lock(mutex);
        auto key = std::make_pair(family, style);
        if (auto found = faces.find(key); found != faces.end()) return found->second;
        cairo_font_face_t* made = nullptr;
        if (FcPattern* match = matchPattern(family, style)) {
            made = cairo_ft_font_face_create_for_pattern(match);
            FcPatternDestroy(match);
        } else {
            // No font at all on the machine: cairo's own choice still draws.
            made = cairo_toy_font_face_create(family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        }
        // Stored under the requested name, not the matched one, so a repeated request skips
        // fontconfig. The fallback face is kept too. The whole style value is part of the key,
        // even bits that matchPattern ignores.
        faces.emplace(std::move(key), made);
        return made;
    }

private:
    std::mutex mutex;
    std::map<std::pair<std::string, std::int32_t>, cairo_font_face_t*> faces;
};

FaceCache& faceCache() {
    static FaceCache cache;
    return cache;
}

}  // namespace

cairo_font_face_t* CairoFontFace(const std::string& family, std::int32_t style) {
    return faceCache().face(family, style);
}

// Runs a new match on each call, past the cache; empty when nothing matches.
std::string MatchedFontFamily(const std::string& family, std::int32_t style) {
    std::string name;
    if (FcPattern* match = matchPattern(family, style)) {
        FcChar8* matchedFamily = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
            // The string belongs to match, so it is copied before match is destroyed.
            name = reinterpret_cast<const char*>(matchedFamily);
        }
        FcPatternDestroy(match);
    }
    return name;
}
