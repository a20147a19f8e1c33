/*
 * Gives the volume levels as JSON text, using their own field list.
 */
#include "progression/VolumeMixerSettings.h"

#include "progression/RecordJson.h"

namespace Quorvane::Core {

std::string VolumeMixerSettings::ToString() const { return Progression::RecordJson::Write(*this); }

} // namespace Quorvane::Core
