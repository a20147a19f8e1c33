/*
 * Holds the one handler that the loads, saves and removals go through; later calls reuse the first
 * object.
 */
#include "progression/SaveManager.h"

#include "progression/KeyValueSaveHandler.h"

namespace Quorvane::Progression {

std::unique_ptr<ISaveHandler> SaveManager::_loadedSaveHandler;

ISaveHandler& SaveManager::SaveHandler()
{
    if (!_loadedSaveHandler) _loadedSaveHandler = std::make_unique<KeyValueSaveHandler>();
    return *_loadedSaveHandler;
}

} // namespace Quorvane::Progression
