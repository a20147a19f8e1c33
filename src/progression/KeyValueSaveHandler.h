// The backend the game uses: each record is one string entry of the preference store under its
// storage key. A stored text is accepted only when it is exactly the text the record it reads as
// would write; anything else is replaced by the default record at once.
#pragma once

#include "progression/ISaveHandler.h"

namespace Quorvane::Progression {

class KeyValueSaveHandler : public ISaveHandler {
protected:
    void SaveRecord(const std::string& saveLoc, const std::string& text) override;
    void LoadRecord(IRecordText& record) override;
    bool TryLoadRecord(IRecordText& record, std::string& why) override;
    void RemoveRecord(const std::string& saveLoc) override;
};

} // namespace Quorvane::Progression
