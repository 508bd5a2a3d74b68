// An effect's artwork images, one to three of them, loaded and locked for the length of one
// handler call and published in the context's private slot, where the frame renderer finds
// them.
#pragma once

#include "foundation/effect_context.h"
#include "foundation/plugin_instance.h"
#include "imaging/artwork.h"

#include <cstddef>
#include <optional>
#include <utility>

// Record: an aggregate of one locked image pointer per artwork id, in the ids' order.
template <typename Record> class ArtworkRecord
{
    static constexpr size_t kImages = sizeof(Record) / sizeof(const PackedImage *);
    static_assert(kImages >= 1 && kImages <= 3, "an artwork record holds one to three images");

public:
    template <typename... Ids>
    explicit ArtworkRecord(EffectContext *context, Ids... ids) : context_(context)
    {
        static_assert(sizeof...(Ids) == kImages, "one artwork id per image of the record");
        size_t i = 0;
        (images_[i++].emplace(g_module, ids), ...);
        record_ = Gather(std::make_index_sequence<kImages>());
        context_->effectData = &record_;
    }
    ~ArtworkRecord() { context_->effectData = nullptr; }
    ArtworkRecord(const ArtworkRecord &) = delete;
    ArtworkRecord &operator=(const ArtworkRecord &) = delete;

    // False when any of the images could not be loaded.
    explicit operator bool() const
    {
        for (const std::optional<LockedArtwork> &image : images_)
            if (!*image)
                return false;
        return true;
    }
    const Record &get() const { return record_; }

private:
    template <size_t... I> Record Gather(std::index_sequence<I...>) const
    {
        return Record{images_[I]->get()...};
    }

    EffectContext *context_;
    std::optional<LockedArtwork> images_[kImages];
    Record record_ = {};
};
