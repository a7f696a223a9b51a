#pragma once

#include "platform/ui/WatchedField.h"

#include <cstddef>

namespace engine {

class Component;
class UiSystem;

// Something whose fields feed layouts. Its fields are LayoutFields: each write tells the
// interface layer, which, at the end of the frame's updates, compares the owner's stamp with the
// one it last saw and rebuilds the layout the owner feeds when they differ. Owners nobody wrote
// to cost nothing per frame.
class LayoutFieldWatch {
public:
    virtual ~LayoutFieldWatch() = default;
    // A write told again before the layer took the first in changes nothing: the owner waits in
    // the layer's queue once.
    static constexpr bool kWritesRepeatAsOne = true;
    // A hash of the values the layout reads.
    virtual std::size_t layoutStamp() const = 0;
    // Called when one of the fields was written (or may have been: handed out for editing or to
    // reflection). Cheap, and a no-op while the owner is not watched.
    void layoutFieldWritten();
    // Called by the layer at the end of the frame's updates for an owner written to since; the
    // stamp is compared after it.
    virtual void layoutFieldsNoticed() {}
    // The stamp now: the one the layer took last while nothing was written since (the owner is
    // watched and no write waits to be noticed), else worked out afresh.
    std::size_t currentStamp() const { return watcher_ && !queued_ ? watchedStamp_ : layoutStamp(); }

private:
    friend class UiSystem;
    UiSystem* watcher_ = nullptr;
    Component* owner_ = nullptr;
    std::size_t watchedStamp_ = 0;
    bool queued_ = false;
};

// A field that feeds layouts.
template <class T> using LayoutField = WatchedField<T, LayoutFieldWatch, &LayoutFieldWatch::layoutFieldWritten>;

} // namespace engine
