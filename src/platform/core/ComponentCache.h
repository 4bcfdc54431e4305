// ComponentCache<T>: what getComponent<T>() on an object answers, kept
// between frames for code that asks every frame (a soldier its clip player
// and body). The answer stays right without being told of changes: a found
// component that is destroyed reads as empty and is looked up again, and a
// component added later goes after it, so getComponent would still answer
// the kept one. An object without a T is asked again each time.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

template <class T>
class ComponentCache {
public:
    T* of(const SceneObject* object) {
        if (!object) return nullptr;
        if (object == object_)
            if (T* kept = found_.get()) return kept;
        object_ = object;
        found_ = object->getComponent<T>();
        return found_.get();
    }

private:
    const SceneObject* object_ = nullptr;
    Ref<T> found_;
};

}  // namespace platform
