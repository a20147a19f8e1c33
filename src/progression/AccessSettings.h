// How the player needs the game shown: the text size and reduced motion, each stored under a key of
// its own beside "Settings", so the settings record keeps the text it has always had.
#pragma once
#include <cstdint>

#include "progression/ASerializable.h"

namespace Quorvane::Progression {

class TextSizeSetting : public ASerializable<TextSizeSetting> {
public:
    static constexpr std::int32_t Normal = 0;
    static constexpr std::int32_t Large = 1;
    static constexpr std::int32_t Largest = 2;

    std::int32_t Size = Normal;

    // The size to show: a stored number outside the offered ones (a hand edit) shows Normal.
    std::int32_t Effective() const { return Size >= Normal && Size <= Largest ? Size : Normal; }
    // How many times its own size every text is drawn at.
    float Scale() const
    {
        static constexpr float Scales[] = {1.f, 1.2f, 1.4f};
        return Scales[Effective()];
    }
    static const char* Name(std::int32_t size)
    {
        static constexpr const char* Names[] = {"Normal", "Large", "Largest"};
        return size >= Normal && size <= Largest ? Names[size] : Names[Normal];
    }

    std::string GetSaveLoc() const override { return StorageKey; }
    const TextSizeSetting& GetSerializableObject() const override { return *this; }
    bool operator==(const TextSizeSetting&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Size", self.Size);
    }

    static constexpr const char* StorageKey = "TextSize";
};

class ReducedMotionSetting : public ASerializable<ReducedMotionSetting> {
public:
    bool On = false;

    std::string GetSaveLoc() const override { return StorageKey; }
    const ReducedMotionSetting& GetSerializableObject() const override { return *this; }
    bool operator==(const ReducedMotionSetting&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("On", self.On);
    }

    static constexpr const char* StorageKey = "ReducedMotion";
};

} // namespace Quorvane::Progression
