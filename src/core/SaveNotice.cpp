/*
 * Polls the store's health every frame, matches the strip and its text to it, and asks for another
 * write each time RetrySeconds of failure have built up.
 */
#include "core/SaveNotice.h"

#include "engine/core/Time.h"
#include "engine/services/PrefsStore.h"

namespace Quorvane::Core {

using engine::PrefsStore;

void SaveNotice::Update()
{
    const PrefsStore::Health health = PrefsStore::CurrentHealth();
    const bool failing = health != PrefsStore::Health::Ok;
    if (failing) {
        // Real time: a paused or slowed game still retries.
        _sinceRetry += engine::Time::UnscaledDeltaTime();
        if (_sinceRetry >= RetrySeconds) {
            _sinceRetry = 0.f;
            PrefsStore::Retry();
        }
    } else {
        // Each new failure then waits the full interval before its first retry.
        _sinceRetry = 0.f;
    }
    _links.Text->text = health == PrefsStore::Health::DeviceFull ? DeviceFullText : FailingText;
    if (_links.Strip->activeSelf() != failing) _links.Strip->SetActive(failing);
}

bool SaveNotice::Showing() const { return _links.Strip->activeSelf(); }

} // namespace Quorvane::Core
