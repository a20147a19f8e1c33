// The one way the game stores and loads its records. Every load reads the store and every save
// writes it; nothing is cached here.
#pragma once
#include <memory>
#include <string>

#include "progression/ISaveHandler.h"

namespace Quorvane::Progression {

class SaveManager {
public:
    // The stored record of type T, or its default (which is then stored).
    template <class T>
    static T LoadFromSave()
    {
        return SaveHandler().template Load<T>();
    }

    template <class T>
    static void Save(const T& save)
    {
        SaveHandler().Save(save);
    }

    // The stored record of type T when one is stored as exactly its own text; nothing is written.
    template <class T>
    static bool TryLoadFromSave(T& record, std::string& why)
    {
        return SaveHandler().template TryLoad<T>(record, why);
    }

    template <class T>
    static void Remove()
    {
        SaveHandler().Remove(T::Default().SaveLoc());
    }

private:
    // Made on first use (a KeyValueSaveHandler) and kept for the life of the process.
    static ISaveHandler& SaveHandler();
    static std::unique_ptr<ISaveHandler> _loadedSaveHandler;
};

} // namespace Quorvane::Progression
