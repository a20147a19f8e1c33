// The type tag every component carries: one record per concrete component class, which remembers
// for each class or interface asked about whether the component is one, and where that part of it
// lies. GetComponent and the draw walk ask it instead of running a dynamic_cast (which compares
// type names, string by string, up the class tree) for every component every frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {
int NextCastTargetId();
template <class T> int CastTargetId()
{
    static const int id = NextCastTargetId();
    return id;
}
} // namespace detail

class ComponentType {
public:
    // The record of concrete class T (the class a component was made as).
    template <class T> static const ComponentType* Of()
    {
        static const ComponentType type;
        return &type;
    }

    // `c` as a T, or nullptr; `c` must have been made as this record's class.
    template <class T> T* Cast(Component* c) const
    {
        const auto id = static_cast<std::size_t>(detail::CastTargetId<T>());
        if (id >= _offsets.size()) _offsets.resize(id + 1, Unknown);
        std::ptrdiff_t& off = _offsets[id];
        if (off == Unknown) {
            // The first answer for this pair is the language's own; a class's layout is fixed, so
            // the part found lies at the same distance in every object of it.
            T* t = dynamic_cast<T*>(c);
            off = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : None;
        }
        if (off == None) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }

private:
    ComponentType() = default;
    static constexpr std::ptrdiff_t Unknown = PTRDIFF_MIN, None = PTRDIFF_MIN + 1;
    mutable std::vector<std::ptrdiff_t> _offsets;
};

} // namespace engine
