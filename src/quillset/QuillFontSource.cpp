/*
 * Finds font-file bytes for an asset by trying a registered provider, the asset itself and the
 * baked table in turn. Remember and Clear change the one provider map that BytesFor consults.
 */
#include "quillset/QuillFontSource.h"

#include <unordered_map>

#include "quillset/QuillFontBytes.h"

namespace Quillset {

namespace {
// Built on first use, so it does not depend on the order of static initialisation. The keys are
// plain addresses and keep no asset alive.
std::unordered_map<const Tavrel::Platform::FontAsset*, QuillBytesProvider>& Sources() {
    static std::unordered_map<const Tavrel::Platform::FontAsset*, QuillBytesProvider> sources;
    return sources;
}
}  // namespace

QuillBytes QuillFontSource::BytesFor(const Tavrel::Platform::FontAsset* asset) {
    if (!asset) return nullptr;
    if (auto it = Sources().find(asset); it != Sources().end()) {
        try {
            // An empty vector counts as no bytes, so the search goes on.
            if (QuillBytes bytes = it->second(); bytes && !bytes->empty()) return bytes;
        } catch (...) {
            // A provider that fails gives nothing; the asset's own bytes may still serve.
        }
    }
    if (const QuillBytes& own = asset->SourceBytes(); own && !own->empty()) return own;
    return QuillFontBytes::ForName(asset->Name);
}

void QuillFontSource::Remember(const Tavrel::Platform::FontAsset* asset, QuillBytesProvider provider) {
    if (!asset || !provider) return;
    // A later provider for the same asset replaces the earlier one.
    Sources()[asset] = std::move(provider);
}

void QuillFontSource::Clear() { Sources().clear(); }

}  // namespace Quillset
